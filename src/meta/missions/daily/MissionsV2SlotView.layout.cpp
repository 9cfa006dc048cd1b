#include "meta/missions/daily/MissionsV2SlotView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Template.h"
#include "meta/missions/daily/MissionsV2RewardView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float IconDisc = 160.f;
constexpr float RewardFrameWidth = 190.f;
constexpr float StepSize = 76.f;
constexpr float UpdateSize = 110.f;
/// How far the reroll button reaches past its row's right edge; the panel's rim is 30 past it.
constexpr float UpdateOverhang = 12.f;

/// The icon in its round well, shared by the default and the claim panels.
Widget<Image> MissionIcon(Node& row, const Color& well) {
    const auto disc = Disc(row, well, IconDisc);
    return Icon(disc, {}, 112.f).On(Anchor::Center);
}

} // namespace

Ref<MissionsV2SlotView> MissionsV2SlotView::Build(Node& parent, std::string name) {
    auto row = Group(parent, std::move(name)).Height(Height).Wide();
    auto& view = row.Add<MissionsV2SlotView>();
    view.StepColors = {AchievementStepColor{Color::Hex(0xED965A), Color::Hex(0xB0612C)},
                       AchievementStepColor{Color::Hex(0xBAD7FF), Color::Hex(0x6F8DB8)},
                       AchievementStepColor{Color::Hex(0xFFD901), Color::Hex(0xC99A00)}};

    const auto container = Group(row, "Content").Fill();
    view._missionContainer = container;
    view._canvasGroup = container.Add<CanvasGroup>();

    // The default panel: the mission, its progress and its reward.
    const auto panel = Group(container, "Default").Fill();
    view._defaultPanelContainer = panel;
    const auto card = Card(panel).Fill();
    const auto state = Row(card, 26.f).Named("State").Fill().Pad(Insets::Sides(26.f, 20.f)).Align(Anchor::Left);
    view._defaultState = state;
    const auto iconGroup = Group(state, "Icon").Size(IconDisc);
    view._iconImage = MissionIcon(iconGroup, Theme::Tray);
    const auto step = Group(iconGroup, "Step").Size(StepSize).At(Anchor::BottomRight, -10.f, -8.f);
    view._stepContainerGroup = step;
    view._stepOutline = Disc(step, Colors::White, StepSize).On(Anchor::Center);
    view._stepBackground = Disc(step, Colors::White, StepSize - 12.f).On(Anchor::Center);
    view._stepShiny = Glow(step, Colors::White, StepSize * 1.6f).On(Anchor::Center);
    view._stepShiny->SetAlpha(0.f);
    view._stepText = Title(step, {}, 44.f).On(Anchor::Center);

    // A long mission takes a second line rather than shrink past reading, and its hanging letters keep clear of the bar
    // under it.
    const auto details = Column(state, Theme::Gap).Grow().Align(Anchor::Left);
    view._missionText = Text(details, {}, 44.f).Align(Anchor::Left);
    view._missionText->SetWrapping(true);
    view._missionText->SetWrapsBelow(Theme::LeastText);
    view._missionText->SetBalancedLines(true);
    const auto meter = Bar(details, Tones::Go, Ground::Panel, 58.f);
    view._missionProgress = meter.fill;
    view._progressText = meter.label;

    const auto frame = Tray(state).Size(RewardFrameWidth, 170.f);
    view._rewardFrame = frame;
    view._rewardView = MissionsV2RewardView::Build(frame, 150.f);
    Place(view._rewardView->Owner()).On(Anchor::Center);
    const auto check = Symbol(state, "check", 130.f).Named("Checkmark");
    view._checkmarkImage = check;
    view._checkmarkShiny = Glow(check, Tones::Go.face, 220.f).On(Anchor::Center);
    view._checkmarkShiny->SetAlpha(0.f);

    // The replace prompt, in the default state's place.
    auto replace = Row(card, 20.f).Named("Replace").Fill().Pad(Insets::Sides(30.f, 20.f)).Align(Anchor::Center);
    view._replaceState = replace;
    Text(replace, "Missions/ReplacePrompt", 44.f).Grow().Align(Anchor::Left)->SetWrapping(true);
    const auto keep = TextButton(replace, "Keep", "Missions/Keep", Tones::Neutral, ButtonSize::Small);
    view._keepButton = keep->Owner().Get<UIButtonView>();
    const auto swap =
        TextButton(replace, "ReplaceVideo", "Missions/Replace", Tones::Reward, ButtonSize::Small).WithIcon("video");
    view._replaceButton = swap->Owner().Get<UIButtonView>();
    replace.Hidden();

    // Over the row's corner, but within the panel that holds the rows.
    const auto update = SymbolButton(panel, "Update", "refresh", Tones::Reward, UpdateSize)
                            .At(Anchor::TopRight, -UpdateOverhang, -30.f);
    view._updateButton = update.GetNode();
    view._updateButtonView = update->Owner().Get<UIButtonView>();
    view._updateButtonCanvas = update.Add<CanvasGroup>();
    Icon(update, "video", 44.f).At(Anchor::BottomRight, -10.f, -10.f);

    // The claim panel, shown in place of the default one once there is something to claim.
    auto claim = Card(container, Tones::Go).Named("Claim").Fill();
    view._claimPanelContainer = claim;
    view._claimPanelFade = claim.Add<CanvasGroup>();
    const auto claimRow = Row(claim, 26.f).Fill().Pad(Insets::Sides(26.f, 20.f)).Align(Anchor::Left);
    view._claimIconImage = MissionIcon(claimRow, Colors::White.WithAlpha(0.85f));
    view._claimMissionText = Title(claimRow, {}, 44.f).Grow().Align(Anchor::Left);
    view._claimMissionText->SetWrapping(true);
    const auto button = TextButton(claimRow, "ClaimButton", "Missions/Claim", Tones::Reward).Size(300.f, 160.f);
    view._claimButton = button;
    view._claimButtonView = button->Owner().Get<UIButtonView>();
    view._claimRewardView = MissionsV2RewardView::Build(button.content, 140.f);
    view._claimRewardView->Owner().SetSiblingIndex(0);
    claim.Hidden();
    return view;
}

} // namespace Corvel
