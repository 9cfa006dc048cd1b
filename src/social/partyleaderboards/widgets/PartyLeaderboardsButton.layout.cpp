/*
 * Assembles the trophies button from kit pieces: the face with its trophy icon, a hidden face for
 * claimable rewards, the lock, the trophy count, two badges and a bubble. Each part is handed to
 * the component's fields as it is made, and the node is woken last, once they are all filled.
 */
#include "social/partyleaderboards/widgets/PartyLeaderboardsButton.h"

#include "engine/scene/Template.h"
#include "social/partyleaderboards/widgets/TrophiesLabel.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {
// Shared by the trophy and the chest, so that the icon keeps its height when one face gives way to
// the other.
constexpr float IconLift = 30.f;
} // namespace

Ref<PartyLeaderboardsButton> PartyLeaderboardsButton::Build(Node& parent) {
    Draft root(parent, "PartyLeaderboardsButton");
    auto& button = Place(*root).Size(190.f).Add<PartyLeaderboardsButton>();

    const auto face = IconButton(*root, "Trophies", "trophy", Tones::Mint).Fill();
    // The icons stand above the middle, clear of the count on the button's foot.
    Place(face.icon).On(Anchor::Center, 0.f, IconLift);
    button._button = face;
    button._click = face;
    button._normalRoot = face.icon;
    // The chest and its count are children of this group, so hiding or showing the group takes
    // both along.
    const auto claimable = Group(face.plate, "Claimable").Fill().Hidden();
    Icon(claimable, "chest", 110.f).On(Anchor::Center, 0.f, IconLift);
    button._claimableRoot = claimable;
    const auto claimableCount =
        Tag(claimable, Literal("0"), Tones::Reward).Named("ClaimableCount").At(Anchor::TopLeft, -10.f, -10.f);
    button._claimableRewardsLabel = claimableCount.label;
    button._flyTarget = face.icon;

    button._lockIcon = Icon(*root, "lock", 72.f).Named("Lock").At(Anchor::BottomRight, -12.f, -12.f);
    // On the button's foot, where the lock stood: hung below it, the count would stand over the crowd behind the
    // lobby's row of pedestals.
    const auto count =
        Pill(*root, "trophy", Literal("0"), 64.f).Named("Count").Width(170.f).At(Anchor::Bottom, 0.f, 10.f);
    button._trophyCountRoot = count;
    button._trophyCountLabel = count.label;
    button._badgeDot = Badge(*root, Literal("!")).Named("BadgeDot").Size(56.f).At(Anchor::TopRight, -14.f, -14.f);
    // Takes the same corner as the badge dot, at the same size and offset.
    button._milestoneIndicatorRoot = Badge(*root, Literal("!"), Tones::Reward)
                                         .Named("MilestoneIndicator")
                                         .Size(56.f)
                                         .At(Anchor::TopRight, -14.f, -14.f);

    const auto bubble = Tag(*root, {}, Tones::Paper).Named("TrophiesBubble").At(Anchor::Top, 0.f, -70.f);
    // The tag is made without text; this component writes the score into it.
    bubble.label->Owner().Add<TrophiesLabel>(bubble.label);
    button._trophiesBubble = bubble;
    return root.Wake(button);
}

} // namespace Corvel
