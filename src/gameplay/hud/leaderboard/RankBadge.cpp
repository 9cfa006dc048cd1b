/*
 * Draws a rank as a number on a coloured disc with a dark rim, and hides itself when there is no
 * rank to show.
 */
#include "gameplay/hud/leaderboard/RankBadge.h"

#include "engine/canvas/Image.h"
#include "engine/math/Color.h"
#include "engine/text/Label.h"
#include "gameplay/hud/HudEffects.h"
#include "ui/effects/UIShinePlayback.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

// In order of rank, so rank 1 is at index 0.
constexpr std::array Medals{Tones::Reward.face, Color::Hex(0xC9D2EA), Color::Hex(0xE8955A)};

} // namespace

Ref<RankBadge> RankBadge::Build(Node& parent, float size) {
    const auto rim = Disc(parent, Theme::Ink, size).Named("Rank");
    auto& badge = rim.Add<RankBadge>();
    // The rest of the size is the rim: at 58 the disc is about 50 wide, which leaves 4 on each
    // side.
    badge._disc = Disc(rim, Colors::White, size * 0.86f);
    HudEffects::AddShine(badge._disc->Owner());
    badge._number = Title(rim, {}, size * 0.62f).Fill(size * 0.1f);
    return badge;
}

void RankBadge::Show(int rank) const {
    Owner().SetActive(rank >= 1);
    if (rank >= 1) {
        // Rank 3 takes the last medal; from 4 on the disc is neutral.
        _disc->SetColor(rank <= std::ssize(Medals) ? Medals[rank - 1] : Tones::Neutral.face);
        _number->SetText(std::to_string(rank));
    }
}

void RankBadge::Shine() const {
    UIShinePlayback::Play(_disc->Owner(), /*reset=*/true);
}

} // namespace Corvel
