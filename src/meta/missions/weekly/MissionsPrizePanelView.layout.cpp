#include "meta/missions/weekly/MissionsPrizePanelView.h"

#include "engine/scene/Template.h"
#include "meta/missions/daily/MissionsV2RewardView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float PanelHeight = 250.f;
constexpr float ArrowHeight = 36.f;
constexpr float RewardSize = 190.f;

} // namespace

Ref<MissionsPrizePanelView> MissionsPrizePanelView::Build(Node& parent) {
    auto slot = Column(parent, 0.f).Named("DayPrize").Height(PanelHeight + ArrowHeight).Wide();
    auto& view = slot.Add<MissionsPrizePanelView>();

    // The arrow under the strip, on the panel's top edge.
    const auto lane = Group(slot, "ArrowLane").Height(ArrowHeight).Wide();
    const auto arrowImage = Symbol(lane, "arrow-up", 56.f).Named("Arrow").On(Anchor::Center);
    view._arrowImage = arrowImage;
    auto& arrow = arrowImage.GetNode().Add<MissionsPrizePanelArrowView>();
    arrow._rect = arrowImage.GetRect();
    arrow._parentRect = lane.GetRect();
    view._arrow = arrow;

    auto panel = Card(slot, Tones::Special).Named("Panel").Height(PanelHeight).Wide();
    view._panel = &panel.GetNode();
    view._background = panel.GetNode().Get<Kit::Plate>();
    const auto row = Row(panel, 28.f).Fill().Pad(Insets::Sides(30.f, 20.f)).Align(Anchor::Left);
    const auto well = Group(row, "Prize").Size(RewardSize);
    view._glow = Glow(well, Colors::White, RewardSize * 1.3f).On(Anchor::Center);
    const auto disc = Disc(well, Colors::White.WithAlpha(0.85f), RewardSize).On(Anchor::Center);
    view._rewardRect = disc.GetRect();
    view._rewardView = MissionsV2RewardView::Build(disc, 150.f);
    Place(view._rewardView->Owner()).On(Anchor::Center);
    const auto details = Column(row, 14.f).Grow().Align(Anchor::Left);
    view._title = Title(details, {}, 44.f).Align(Anchor::Left);
    view._title->SetWrapping(true);
    view._completeTitle = Title(details, {}, 48.f).Named("CompleteTitle").Align(Anchor::Left);
    view._completeTitle->SetWrapping(true);
    const auto meter = Bar(details, Tones::Reward, Ground::Panel, 56.f);
    view._progress = meter.GetNode();
    view._progressFill = meter.fill;
    view._progressText = meter.label;
    const auto claim = TextButton(row, "ClaimDay", "Missions/Claim", Tones::Reward, ButtonSize::Small);
    view._claimButton = claim->Owner().Get<UIButtonView>();
    view._claimPlate = claim.plate.GetNode().Get<Kit::Plate>();
    view._claimBubble = Badge(claim).GetNode();
    view._claimedMark = Symbol(row, "check", 110.f).Named("Claimed").GetNode();
    return view;
}

} // namespace Corvel
