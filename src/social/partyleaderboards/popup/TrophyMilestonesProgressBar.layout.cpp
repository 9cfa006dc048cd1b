/*
 * Builds the bar's node tree and stores the parts that the bar later writes to. A row over two
 * backgrounds holds the trophy icon, the track, the reward and the claim button with its badge.
 * The bar is woken last, when its handles are filled.
 */
#include "social/partyleaderboards/popup/TrophyMilestonesProgressBar.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/scene/Template.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

RewardItem BuildReward(Node& parent, const char* name) {
    const auto root = Group(parent, name).Fill();
    const auto row = Row(root, 4.f).Fill().Align(Anchor::Center);
    RewardItem item;
    item.Root = root;
    item.Icon = Icon(row, "coin", 72.f);
    item.Label = Title(row, Literal("0"), 44.f).HugWidth();
    // SetReward and the ghost's copy look this effect up on the label and skip the colours if
    // there is none. White is only the start value.
    item.Label->Owner().Add<GradientEffect>(Colors::White, Colors::White);
    return item;
}

} // namespace

Ref<TrophyMilestonesProgressBar> TrophyMilestonesProgressBar::Build(Node& parent) {
    Draft root(parent, "MilestonesProgressBar");
    auto& bar = root->Add<TrophyMilestonesProgressBar>();

    bar._normalBackground = Card(*root, Tones::Night).Named("NormalBackground").Fill();
    // Hidden until SetClaimablePrizesCount gets a count above zero and swaps the two backgrounds.
    bar._claimableBackground = Card(*root, Tones::Special).Named("ClaimableBackground").Fill().Shine().Hidden();

    const auto row = Row(*root, 20.f).Fill(Insets{24.f, 18.f, 24.f, 18.f});
    Icon(row, "trophy", 96.f);
    const auto track = Bar(row, Tones::Reward, Ground::Color, 64.f).Grow().Named("Track");
    bar._progressBar = track.fill;
    bar._progressBarLabel = track.label;

    const auto reward = Group(row, "Reward").Size(150.f, 110.f);
    Card(reward, Tones::Paper).Fill();
    bar._rewardItem = BuildReward(reward, "RewardItem");
    // Built by the same function in the same parent as the real reward, so the copy lies exactly
    // over it.
    bar._rewardGhost = BuildReward(reward, "RewardGhost");
    bar._ghostGroup = bar._rewardGhost.Root->Add<CanvasGroup>();
    bar._rewardGhost.Root->SetActive(false);
    bar._milestoneReachedFx = Glow(reward, Tones::Reward.face, 220.f).Named("MilestoneReached").Hidden();

    const auto claim = TextButton(row, "Claim", "Multiplayer/pa_milestones_claim", Tones::Go).Size(230.f, 110.f);
    // One control under two handles: the first switches whether it can be pressed, the second
    // gives the click event.
    bar._claimButton = claim;
    bar._claimClick = claim;
    const auto badge = Badge(claim, Literal("0")).At(Anchor::TopRight, -18.f, -18.f).Size(64.f);
    bar._notificationRoot = badge;
    bar._notificationText = badge.label;
    return root.Wake(bar);
}

} // namespace Corvel
