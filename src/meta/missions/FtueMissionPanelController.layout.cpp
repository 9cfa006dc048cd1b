/*
 * Builds the panel's node tree from kit parts and stores in the controller the handles that its
 * animations and updates use. The outer group carries the fade of the whole panel, and the inner
 * one only that of the mission, so the card stays in place during a swap. Each handle is set
 * before the panel is returned.
 */
#include "meta/missions/FtueMissionPanelController.h"

#include "economy/display/RewardView.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float PanelWidth = 820.f;
constexpr float PanelHeight = 200.f;
/// Clear of the play button under it.
constexpr float PanelLift = 45.f;
constexpr float RewardSide = 170.f;

} // namespace

Ref<FtueMissionPanelController> FtueMissionPanelController::Build(Node& parent) {
    Draft root(parent, "FirstWeek");
    auto& panel = root->Add<FtueMissionPanelController>();
    const auto body = FadeGroup(root, "Panel").Size(PanelWidth, PanelHeight).On(Anchor::Center, 0.f, PanelLift);
    panel._transform = body.GetNode();
    panel._canvas = body;
    const auto card = Card(body).Fill();
    const auto content = FadeGroup(card, "Content").Fill();
    panel._content = content;

    // The right margin is 170 + 50 = 220, which keeps the text clear of the reward and leaves it
    // 820 - 36 - 220 = 564 of the width.
    const auto text =
        Column(content, 14.f).Fill({.left = 36.f, .bottom = 24.f, .right = RewardSide + 50.f, .top = 24.f});
    panel._missionDescription = Text(text, {}, Theme::BodyText).Height(70.f).Wide().Align(Anchor::Left);
    const auto gauge = Bar(text, Tones::Go, Ground::Panel, 64.f).Wide();
    panel._progressGauge = gauge.fill;
    panel._progressLabel = gauge.label;

    const auto reward = Group(content, "Reward").Size(RewardSide).At(Anchor::Right, 30.f, 0.f);
    panel._currencyOrigin = reward;
    Tray(reward).Fill();
    const auto glow = Glow(reward, Theme::Gold, RewardSide * 1.3f).On(Anchor::Center);
    panel._classicChestGlow = glow.GetNode();
    const auto currency = RewardView::Build(reward);
    Place(currency->Owner()).On(Anchor::Center);
    currency->Owner().SetLocalScale({0.7f, 0.7f, 1.f});
    panel._currencyRewardView = currency;
    panel._chestRewardView = Icon(reward, {}, 150.f).On(Anchor::Center);
    // At 160 against the icon's 150, the disc shows as a rim of 5 around it. It starts hidden
    // because no skin is loaded yet.
    panel._skinOutline = Disc(reward, Tones::Reward.face, 160.f).On(Anchor::Center).Hidden();
    panel._skinRewardView = Icon(reward, {}, 150.f).On(Anchor::Center);
    const auto lock = Group(reward, "LockSlot").Size(80.f).At(Anchor::TopRight, -18.f, -18.f);
    // The slot holds the corner position and only this inner group moves, so ResetLock can bring
    // the lock home with a plain {0, 0}.
    const auto lockMover = Group(lock, "Lock").Fill();
    panel._lockTransform = lockMover;
    Disc(lockMover, Tones::Locked.shade, 80.f).On(Anchor::Center);
    panel._rewardLock = Icon(lockMover, "lock", 56.f).On(Anchor::Center);
    return root.Wake(panel);
}

} // namespace Corvel
