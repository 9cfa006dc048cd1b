/*
 * Builds and fills one leaderboard row: tile, rank badge, picture, crown, "you" word and share.
 * Build creates the parts once; Fill then binds a player's picture, colours and share, and SetRank
 * switches between badge states, crown and word. The share is a single rich-text label whose
 * gradient takes its colours from the player's skin.
 */
#include "gameplay/hud/reskin/ReskinLeaderboardRowView.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/math/Color.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Locale.h"
#include "engine/text/Label.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/config/GameplayReskinConfig.h"
#include "gameplay/hud/leaderboard/RankBadge.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/BotSpawnSearch.h"
#include "meta/world/WorldV3PlayerModel.h"
#include "skins/model/SkinModel.h"
#include "ui/kit/Kit.h"
#include "ui/playerhud/NameTagClearance.h"
#include "ui/texts/LegibleColor.h"

#include <fmt/format.h>

namespace Corvel {

using namespace Kit;

namespace {

// Part of the way the gradient's first colour is moved towards white: a channel at 0.5 becomes
// 0.65.
constexpr float Highlight = 0.3f;
constexpr float Shade = 0.2f;
// Digits the share may show in all, whole part and decimals together.
constexpr std::size_t MostDigits = 3;
/// The decimals and the sign, in percent of the whole number's size.
constexpr int SmallPart = 74;

} // namespace

Ref<ReskinLeaderboardRowView> ReskinLeaderboardRowView::Build(Node& parent) {
    const auto root = FadeGroup(parent, "Row").Size(0.f).On(Anchor::TopRight);
    auto& row = root.Add<ReskinLeaderboardRowView>();
    const auto tile = Box(root, Tones::Night.face, 22.f).Size(310.f, 76.f).At(Anchor::TopRight, Theme::Gap);
    row._backgroundImage = tile;
    row._playerGlow = Frame(tile, Theme::Gold, 25.f, 6.f).Fill(-3.f);
    row._badge = RankBadge::Build(tile, 58.f);
    Place(row._badge->Owner()).On(Anchor::Left, 36.f);
    const auto picture = Disc(tile, Colors::White, 60.f).On(Anchor::Left, 102.f);
    row._playerPic = Icon(picture, "", 48.f);
    row._crown = Icon(tile, "crown", 56.f).On(Anchor::TopLeft, 8.f, 2.f).Tilt(25.f);
    row._youText = Title(tile, "Hud/You", 38.f).Size(100.f, 50.f).On(Anchor::Left, -50.f).Tint(Theme::Gold);
    // The rows stand under the top edge, where the tags of players near it pass: each tile and its word stay readable.
    tile.GetNode().Add<NameTagClearance>();
    row._youText->Add<NameTagClearance>();

    // One text, so that the number reads whole from either side: two labels side by side turn round from the right.
    row._percent = Text(tile, {}, 54.f)
                       .Named("Percent")
                       .Fill({.left = 140.f, .right = 14.f})
                       .Align(Anchor::Right)
                       .Tint(Colors::White);
    // ShowColors fetches this effect and dereferences it, so it has to exist before the first
    // Fill. The white pair is only a start value.
    row._percent->Owner().Add<GradientEffect>(Colors::White, Colors::White);
    return row;
}

// Decimals fill whatever the whole part leaves of the three digits. Whole 7 and hundredths 25 give
// 7.25, whole 42 and hundredths 57 give 42.5, and three whole digits leave no room for any. Extra
// decimals are cut off, not rounded.
std::string ReskinLeaderboardRowView::FormatPercentage(float percent, bool hasDecimals) {
    const PercentForm& form = Locale::Percent();
    // The whole number large, what follows it smaller.
    const auto written = [&](const std::string& whole, const std::string& rest) {
        // The prefix stands before the size tag and stays large; the tag is not closed, so it
        // shrinks all that follows, the suffix included.
        return fmt::format("{}{}<size={}%>{}", form.Prefix, whole, SmallPart, rest);
    };
    // A winning share is written as a plain 100 before any splitting, whatever decimals the value
    // carries.
    if (IsVictory(percent)) {
        return written("100", form.Suffix);
    }
    const auto [whole, hundredths] = SplitPercent(percent);
    const std::string digits = std::to_string(hasDecimals ? whole : Math::FloorToInt(percent));
    if (!hasDecimals || digits.size() >= MostDigits) {
        return written(digits, form.Suffix);
    }
    // Padding to two places keeps the leading zero: 5 hundredths become "05", so whole 7 shows
    // 7.05 and not 7.5.
    return written(digits, Locale::Symbols().Decimal +
                               fmt::format("{:02}", hundredths).substr(0, MostDigits - digits.size()) + form.Suffix);
}

void ReskinLeaderboardRowView::Fill(const Handle<Player>& player) {
    _playerGlow->SetActive(player->IsLocalPlayer());
    _backgroundImage->SetColor(player->IsLocalPlayer() ? Theme::Ink : Tones::Night.face);
    _playerPic->SetSprite(player->PlayerModel()->profilePicture);
    ShowColors(*player->GetSkinModel());
    // Without a value from TakePlayer the label keeps its last text, while the picture and colours
    // above are already the new player's.
    if (const std::optional<float> percent = TakePlayer(player)) {
        _percent->SetText(
            FormatPercentage(*percent, !FeatureManager::Configuration().GameplayReskin.Config().RemoveDecimals));
    }
}

void ReskinLeaderboardRowView::ShowColors(const SkinModel& skin) const {
    const bool hasOwn = skin.OverrideHudSpecularColor();
    const Color base = hasOwn ? skin.HudSpecularColor() : skin.ZoneColor();
    // Multiplying by 0.8 darkens the colour, and the alpha is then put back to the base's own so
    // that the shade does not also turn more transparent.
    const Color shadow = hasOwn ? (base * (1.f - Shade)).WithAlpha(base.a) : skin.ZoneShadowColor();
    GradientEffect& gradient = *_percent->Owner().Get<GradientEffect>();
    gradient.SetFirstColor(Lerp(LegibleOnInk(base), Colors::White, Highlight));
    gradient.SetSecondColor(LegibleOnInk(shadow));
}

void ReskinLeaderboardRowView::SetRank(int rank) {
    LeaderboardRow::SetRank(rank);
    // Ranks below 1 leave badge, crown and word as they were. At rank 1 the crown shows and the
    // word is off, even for the local player; from rank 2 on the word marks the local player's
    // row.
    if (rank >= 1) {
        _badge->Show(rank);
        _youText->SetActive(rank != 1 && IsLocalPlayerRow());
        _crown->SetActive(rank == 1);
    }
}

} // namespace Corvel
