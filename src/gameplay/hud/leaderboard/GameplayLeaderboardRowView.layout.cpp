/*
 * Builds the nodes of a leaderboard row and stores the handles that the row's other methods
 * update. Build makes the root and the content, then the stripe, then the picture, and last the
 * effects, which hang on the earlier parts. The style decides which parts exist: a name only for
 * Sporty, a ring only for Classic and Highlight, and effects for all but Classic. Handles of parts
 * left out stay empty, so code that uses them has to check first.
 */
#include "gameplay/hud/leaderboard/GameplayLeaderboardRowView.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Color.h"
#include "engine/particles/ParticleImage.h"
#include "engine/text/Label.h"
#include "gameplay/hud/HudEffects.h"
#include "gameplay/hud/leaderboard/RankBadge.h"
#include "gameplay/hud/leaderboard/RankUpHighlightVfx.h"
#include "gameplay/territory/zonemanager/BotSpawnSearch.h"
#include "ui/kit/Kit.h"
#include "ui/playerhud/NameTagClearance.h"

namespace Corvel {

using namespace Kit;

namespace {

// With a pitch of 88 between rows this leaves a gap of 16.
constexpr float RowHeight = 72.f;
/// The stripe ends inside the screen, its round end whole.
constexpr float EdgeMargin = 24.f;
constexpr float PictureX = 104.f;
/// Two lines of a name fill the row at this size.
constexpr float NameFloor = 32.f;

// The full width, from which Shorten takes its part. Classic and Highlight share the default.
float WidthOf(LeaderboardRowStyle style) {
    switch (style) {
    case LeaderboardRowStyle::Sporty:
        return 540.f;
    case LeaderboardRowStyle::Light:
        return 290.f;
    default:
        return 330.f;
    }
}

} // namespace

Ref<GameplayLeaderboardRowView> GameplayLeaderboardRowView::Build(Node& parent, LeaderboardRowStyle style) {
    // The root has no size of its own: it is a point in the corner from which the content hangs,
    // and it stays in place when the content is hidden or shortened.
    const auto root = FadeGroup(parent, "Row").Size(0.f).On(Anchor::TopRight);
    auto& row = root.Add<GameplayLeaderboardRowView>();
    row._width = WidthOf(style);
    row._content = Kit::Group(root, "Content").Size(row._width, RowHeight).At(Anchor::TopRight, EdgeMargin).Hidden();
    row.BuildStripe(style);
    row.BuildPicture(style);
    // Has to follow BuildPicture, which sets the `_playerBackground` that the shockwave is
    // attached to.
    if (style != LeaderboardRowStyle::Classic) {
        row._rankUpVfx = RankUpHighlightVfx::Build(*row._content);
        row._firstPlaceParticle = HudEffects::Shockwave(row._playerBackground->Owner(), Theme::Gold, 130.f);
    }
    return row;
}

// The gloss and the edge are laid over the face as separate boxes. Only the face is returned, so a
// caller that recolours it leaves those two as they are.
Handle<Image> GameplayLeaderboardRowView::BuildFace(Node& content, bool glossy) {
    const auto face = Box(content, Theme::Glass, RoundedBox::Round).Fill();
    if (glossy) {
        Box(content, Colors::White.WithAlpha(0.22f), RoundedBox::Round).Fill({22.f, 44.f, 22.f, 9.f});
        Frame(content, Theme::Ink.WithAlpha(0.3f), RoundedBox::Round, 5.f).Fill();
    }
    return face;
}

void GameplayLeaderboardRowView::BuildStripe(LeaderboardRowStyle style) {
    _background = BuildFace(*_content, style != LeaderboardRowStyle::Light);
    // The rows stand under the top edge, where the tags of players near it pass: each row's stripe stays readable.
    _background->Owner().Add<NameTagClearance>();
    // The rim reaches 7 outside the stripe, with a white line inside the dark one. Fill shows it
    // for the local player only.
    const auto rim = Frame(*_content, Theme::Ink, RoundedBox::Round, 6.f).Fill(-7.f);
    Frame(rim, Colors::White, RoundedBox::Round, 6.f).Fill(5.f);
    _localPlayerBackground = rim;

    _rank = Title(*_content, {}, 46.f).Named("Rank").Size(56.f, RowHeight).On(Anchor::Left, 42.f);
    // The medal takes almost the same place as the rank number, so only one of them may show at a
    // time; it starts hidden until SetRank decides.
    _medal = RankBadge::Build(*_content, 58.f);
    Place(_medal->Owner()).On(Anchor::Left, 38.f).Hidden();
    _percent = Title(*_content, {}, 46.f)
                   .Named("Percent")
                   .Size(150.f, RowHeight)
                   .At(Anchor::Right, style == LeaderboardRowStyle::Light ? 36.f : 16.f)
                   .Align(Anchor::Right);
    if (style == LeaderboardRowStyle::Sporty) {
        // The name keeps clear of the rank and picture on its left and of the share on its right.
        const Insets room{.left = 146.f, .right = 186.f};
        _name = Title(*_content, {}, 38.f).Named("Name").Fill(room).Align(Anchor::Left);
        // Players' names are shown as typed: a tag inside one must not style the label.
        _name->SetRichText(false);
        _name->SetAlignsWithInterface(true);
        // A long name of several words takes two lines; one that would still not fit ends in an ellipsis.
        _name->SetWrapping(true);
        // The lower bound is also the size at which Fill measures whether a name has to be
        // shortened.
        _name->SetAutoSize(NameFloor, 38.f);
        // Must match the insets above, as names are cut to this room: 540 - 146 - 186 leaves 208.
        _nameRoom = {WidthOf(style) - room.left - room.right, RowHeight};
    }
}

void GameplayLeaderboardRowView::BuildPicture(LeaderboardRowStyle style) {
    const bool hasRing = style == LeaderboardRowStyle::Classic || style == LeaderboardRowStyle::Highlight;
    // The picture itself is 48 in either case; the larger disc makes space for the ring around it.
    const float size = hasRing ? 82.f : 62.f;
    const auto frame = Disc(*_content, Colors::White, size).On(Anchor::Left, hasRing ? PictureX + 8.f : PictureX);
    _playerBackground = frame;
    Disc(frame, Colors::White, size - 6.f);
    if (hasRing) {
        _radialFill = Ring(frame, size - 6.f).fill;
        // Turning this group carries the dot along the ring, so Fill sets only one angle and never
        // computes a position.
        const auto hand = Kit::Group(frame, "Hand");
        Disc(hand, Theme::Ink, 9.f).On(Anchor::Right, -9.f);
        _radialFillGlow = hand;
    }
    _playerPic = Icon(frame, "", 48.f);
    _crown = Icon(frame, "crown", 48.f).On(Anchor::TopLeft, 6.f, 2.f).Tilt(25.f);
    // Shares the picture's frame with the crown above; SetRank chooses which of the two shows.
    _crownProgression = Icon(frame, "CR", 34.f).On(Anchor::BottomRight, -6.f, 8.f).Hidden();
}

} // namespace Corvel
