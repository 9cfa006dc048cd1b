/*
 * Lays out the day prize card as a single row: a round well with the reward, a growing column with
 * title, hint and progress bar, then the claim button and the claimed mark. Build creates the
 * nodes and stores handles to those the view changes later.
 */
#include "meta/missions/weekly/MissionsDayPrizePanelView.h"

#include "engine/scene/Template.h"
#include "meta/missions/daily/MissionsV2RewardView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float PanelHeight = 250.f;
// The reward is built at 150 and centred in this disc of 190, which leaves a rim of 20 around it.
constexpr float RewardSize = 190.f;

} // namespace

Ref<MissionsDayPrizePanelView> MissionsDayPrizePanelView::Build(Node& parent) {
    auto slot = Group(parent, "DayPrize").Height(PanelHeight).Wide();
    auto& view = slot.Add<MissionsDayPrizePanelView>();
    const auto panel = Card(slot, Tones::Special).Named("Panel").Fill();
    view._panel = panel;
    const auto row = Row(panel, 28.f).Fill().Pad(Insets::Sides(30.f, 20.f)).Align(Anchor::Left);
    const auto well = Disc(row, Colors::White.WithAlpha(0.85f), RewardSize);
    // RewardTransform and CursorTarget both hand out the disc, not the reward drawn inside it.
    view._rewardRect = well.GetRect();
    view._cursorTarget = well.GetNode();
    view._rewardView = MissionsV2RewardView::Build(well, 150.f);
    Place(view._rewardView->Owner()).On(Anchor::Center);
    const auto details = Column(row, 14.f).Grow().Align(Anchor::Left);
    view._title = Title(details, {}, 52.f).Align(Anchor::Left);
    view._subtitle = Text(details, "WeeklyMissions/day_prize_hint", 38.f).Align(Anchor::Left);
    const auto meter = Bar(details, Tones::Reward, Ground::Panel, 56.f);
    view._progressFill = meter.fill;
    view._progressText = meter.label;
    const auto claim = TextButton(row, "ClaimDay", "Missions/Claim", Tones::Reward, ButtonSize::Small);
    view._claimButton = claim->Owner().Get<UIButtonView>();
    view._claimedMark = Symbol(row, "check", 110.f).Named("Claimed").GetNode();
    return view;
}

} // namespace Corvel
