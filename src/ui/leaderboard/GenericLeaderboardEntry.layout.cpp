/*
 * Builds the row's node tree and keeps the handles that Setup later fills. Build adds the
 * component to a draft, has BuildRow make the parts and only then wakes it, so the handles are set
 * by that time.
 */
#include "ui/leaderboard/GenericLeaderboardEntry.h"

#include "engine/canvas/effects/ShineEffect.h"
#include "engine/scene/Template.h"
#include "online/lobby/PlayerAvatar.h"
#include "ui/animations/UIScalingAnimation.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr Insets RowPadding{20.f, 10.f, 32.f, 0.f};

// Repeats the row's gap and padding, with blank shapes about where rank, avatar, name and score
// lie, and starts hidden until Setup finds no name.
Handle<Node> Skeleton(Node& parent) {
    auto skeleton = Card(parent, {Theme::Tray, Theme::Groove}).Named("Skeleton").Fill().Shine();
    AsRow(skeleton, 20.f, RowPadding);
    Space(skeleton, 90.f);
    Disc(skeleton, Theme::Groove, 92.f);
    Box(skeleton, Theme::Groove, RoundedBox::Round).Size(300.f, 36.f);
    Spacer(skeleton);
    Box(skeleton, Theme::Groove, RoundedBox::Round).Size(110.f, 36.f);
    return skeleton.Hidden();
}

} // namespace

Ref<GenericLeaderboardEntry> GenericLeaderboardEntry::Build(Node& parent) {
    Draft root(parent, "Entry");
    auto& entry = root->Add<GenericLeaderboardEntry>();
    entry.BuildRow();
    return root.Wake(entry);
}

Node& GenericLeaderboardEntry::BuildRow() {
    _canvasGroup = Place(Owner()).Height(Height).Add<CanvasGroup>();
    // A canvas of its own lets SetContentVisible raise this row over its neighbours.
    _canvas = Owner().Add<Canvas>();

    const auto content = Group(Owner(), "Content");
    _rootTransform = content;
    const auto row = Card(content);
    row.Add<ShineEffect>().SetEnabled(false);
    AsRow(row, 20.f, RowPadding);
    _background = row;

    const auto rank = Group(row, "Rank").Size(90.f);
    _rankHighlight = rank.Add<UIScalingAnimation>();
    // Off at first, as only Setup tells whether the row is the player's own.
    _rankHighlight->SetEnabled(false);
    _rankLabel = Text(rank, {}, 54.f);
    // Shares the rank's box with the label; ShowRank fills one and empties the other.
    _medalImage = Icon(rank, {}, 96.f);

    _playerAvatar = PlayerAvatar::Build(row, 96.f);
    _nameLabel = Text(row).Named("Name").Align(Anchor::Left).Grow();
    // Names come from player data, so tags in them must appear as plain text.
    _nameLabel->SetRichText(false);
    _nameLabel->SetAlignsWithInterface(true);
    // A long name takes a second line before it gets small.
    _nameLabel->SetWrapping(true);
    _scoreLabel = Text(row).Named("Score").Align(Anchor::Right).Width(180.f);

    // The outline and the skeleton belong to the content and not to the row, so the row's layout
    // does not line them up with its cells.
    _outlineLocalPlayer = Frame(content, Tones::Reward.shade, 36.f, 6.f).Hidden();
    _skeleton = Skeleton(content);
    return row;
}

} // namespace Corvel
