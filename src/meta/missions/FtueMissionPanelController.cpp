/*
 * Shows the mission card on the home screen and animates it as the first week asks. OnStart hands
 * the panel to the first-week service, which can then set a mission, move the gauge and open the
 * lock. SetupMission passes through UpdateContent, which picks one reward view and, for a classic
 * chest with a known skin, starts LoadRewardIcon. Appear and Disappear share one tween, while the
 * swap, the gauge and the lock have their own, so each can be stopped without touching the others.
 */
#include "meta/missions/FtueMissionPanelController.h"

#include "appservices/haptics/AbstractHapticController.h"
#include "appservices/haptics/HapticGroups.h"
#include "core/services/ServiceController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "economy/display/RewardView.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/FormatText.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/config/FirstWeekConfig.h"
#include "skins/model/SkinModel.h"
#include "ui/components/UIFeedback.h"
#include "ui/sprites/AsyncSpriteLoader.h"

namespace Corvel {

namespace {

constexpr float AppearFadeSeconds = 0.2f;
constexpr float SwapFadeDelay = 0.3f;
// The swap fades out from 0.3 s to 0.6 s and back in from 0.65 s, so the content changes at 0.6 s
// while it is fully transparent.
constexpr float SwapReturnDelay = 0.65f;
// Shorter than LockMoveSeconds, so the lock image is gone before it jumps back to its place.
constexpr float LockFadeSeconds = 0.15f;
constexpr float LockMoveSeconds = 0.2f;
constexpr float LockDropX = 30.f;
constexpr float LockDropY = -30.f;
constexpr float IconFadeSeconds = 0.1f;
constexpr float HiddenAlpha = 0.1f;

} // namespace

void FtueMissionPanelController::OnStart() {
    const auto firstWeek = _firstWeekController.TryGet();
    // Without the service the panel stays hidden. FirstGame (3) still hides it; SecondMenu (4) is
    // the first step that shows it.
    const bool beforePanel =
        !firstWeek || static_cast<uint8_t>(firstWeek->CurrentStep()) < static_cast<uint8_t>(FtueStep::SecondMenu);
    _canvas->SetAlpha(beforePanel ? 0.f : 1.f);
    if (firstWeek) {
        firstWeek->SetPanelView(this);
    }
}

void FtueMissionPanelController::OnDispose() {
    _skinIconHandle.Release();
}

// True also in the middle of a fade once the alpha passes 0.1. Just after Appear has set the alpha
// to 0 it is false, so UpdateProgress then applies its values at once.
bool FtueMissionPanelController::Visible() const {
    return _canvas->Alpha() > HiddenAlpha;
}

void FtueMissionPanelController::Appear() {
    _appear.Kill();
    // Scale and alpha both restart here, because a Disappear that was cut short can leave them at
    // any value in between.
    _transform->SetLocalScale({0.5f, 0.5f, 1.f});
    _canvas->SetAlpha(0.f);
    UIFeedback::Play(HapticGroups::UiSmallImpact, "ScreenSwipe");
    _appear = Tween::Sequence()
                  .Append(Tween::Fade(*_canvas, 1.f, AppearFadeSeconds).Ease(Ease::OutCubic))
                  .Join(Tween::Scale(*_transform, 1.f, ApparitionDuration).Ease(Ease::OutBack))
                  .Link(Owner());
}

// Only fades and shrinks the panel: the node stays active, and Visible turns false once the alpha
// is down to 0.1.
void FtueMissionPanelController::Disappear() {
    _appear.Kill();
    UIFeedback::Play(HapticGroups::UiSmallImpact);
    _appear = Tween::Sequence()
                  .Append(Tween::Fade(*_canvas, 0.f, ApparitionDuration).Ease(Ease::InCubic))
                  .Join(Tween::Scale(*_transform, 0.f, ApparitionDuration).Ease(Ease::InCubic))
                  .Link(Owner());
}

void FtueMissionPanelController::SetupMission(std::function<std::string()> missionDescription, CurrencyAmount reward,
                                              bool animated, Action midAnimCallback) {
    const auto change = [this, missionDescription, reward, midAnimCallback = std::move(midAnimCallback)] {
        UpdateContent(missionDescription, reward);
        if (midAnimCallback) {
            midAnimCallback();
        }
    };
    // Without animation the callback has already run when this method returns. With animation it
    // runs 0.6 s later, inside the swap.
    if (!animated) {
        change();
        ResetLock();
        _rewardLock->SetColor(Colors::White);
        return;
    }
    _ongoingMissionSwap = true;
    _swap.Kill();
    _swap = Tween::Sequence()
                .Insert(SwapFadeDelay, Tween::Fade(*_content, 0.f, UpdateDuration).Ease(Ease::OutSine))
                .InsertCallback(SwapFadeDelay + UpdateDuration, this, change)
                .Insert(SwapReturnDelay, Tween::Fade(*_content, 1.f, UpdateDuration).Ease(Ease::InSine))
                .OnKill(this, [this] { _ongoingMissionSwap = false; })
                .Link(Owner());
}

void FtueMissionPanelController::UpdateContent(std::function<std::string()> description, CurrencyAmount reward) {
    _missionDescription->SetLocalizedText(std::move(description));
    // LoadRewardIcon turns the outline on again, once there is an icon to put in front of it.
    _skinOutline->Owner().SetActive(false);
    // Every branch below sets all three reward views and the glow, since the mission before may
    // have left any of them on.
    if (!reward.IsChest()) {
        _skinRewardView->Owner().SetActive(false);
        _chestRewardView->Owner().SetActive(false);
        _classicChestGlow->SetActive(false);
        _currencyRewardView->Owner().SetActive(true);
        _currencyRewardView->SetReward(reward, /*blueOutline=*/false);
        return;
    }
    _currencyRewardView->Owner().SetActive(false);
    if (reward.GetChestType() != ChestType::Classic) {
        _chestRewardView->Owner().SetActive(true);
        _classicChestGlow->SetActive(false);
        _skinRewardView->Owner().SetActive(false);
        _chestRewardView->SetSprite(CurrencySpriteHelper::GetSpriteForCurrency(reward));
        return;
    }
    Handle<SkinModel> skin;
    // Up to ThirdReward (8) the skin comes from the next classic chest; from AllRewards (9) on it
    // comes from the highlighted mission. With no service, the setting off or no skin found, the
    // handle stays null and the plain chest with its glow is shown.
    if (const auto firstWeek = _firstWeekController.TryGet();
        firstWeek && FirstWeekController::Config().ShowSkinForChests) {
        const bool beforeHighlights =
            static_cast<uint8_t>(firstWeek->CurrentStep()) < static_cast<uint8_t>(FtueStep::AllRewards);
        skin = beforeHighlights ? firstWeek->NextClassicChestReward() : firstWeek->NextHighlightedReward();
    }
    if (skin) {
        _chestRewardView->Owner().SetActive(false);
        _classicChestGlow->SetActive(false);
        _skinRewardView->Owner().SetActive(true);
        // Skin and lock stay transparent until LoadRewardIcon has the new sprite, or the last skin
        // would show during the load.
        _skinRewardView->SetColor(Colors::White.WithAlpha(0.f));
        _rewardLock->SetColor(Colors::White.WithAlpha(0.f));
        LoadRewardIcon(skin).Forget();
        return;
    }
    _chestRewardView->Owner().SetActive(true);
    _classicChestGlow->SetActive(true);
    _skinRewardView->Owner().SetActive(false);
    _chestRewardView->SetSprite(CurrencySpriteHelper::GetSpriteForCurrency(reward));
}

std::string FtueMissionPanelController::ProgressText(int progress, int goal) {
    return FormatText("{0} <size=80%>/</size> {1}", progress, goal);
}

void FtueMissionPanelController::UpdateProgress(int progress, int goal, bool animated) {
    // Progress beyond the goal is cut off: 12 of 10 reads as 10 / 10 with a full gauge, and 3 of 5
    // fills it to 0.6.
    const int shown = std::min(progress, goal);
    const std::string text = ProgressText(shown, goal);
    // A goal of 0 counts as reached.
    const float fraction = goal > 0 ? static_cast<float>(shown) / static_cast<float>(goal) : 1.f;
    if (!Visible() || !animated) {
        _gauge.Kill();
        _progressGauge->SetFillAmount(fraction);
        _progressLabel->SetText(text);
        return;
    }
    // The label already says this, so there is no vibration and no tween for a change the player
    // cannot see.
    if (_progressLabel->Text() == text) {
        return;
    }
    if (const auto haptics = ServiceController::TryGet<AbstractHapticController>()) {
        haptics->PlayDuration(UpdateDuration);
    }
    _gauge.Kill();
    // The number changes only when the gauge has arrived, 0.3 s later.
    _gauge = Tween::Fill(*_progressGauge, fraction, UpdateDuration)
                 .Ease(Ease::Linear)
                 .OnComplete(this, [this, text] { _progressLabel->SetText(text); })
                 .Link(Owner());
}

void FtueMissionPanelController::OpenLock() {
    _lock.Kill();
    _rewardLock->SetSprite(Art::Get("unlock"));
    // Sideways the lock starts fast and slows down, downwards it starts slowly and speeds up, so
    // it falls in an arc, 30 to the right and 30 down. The move down is one of the two longest
    // parts, and its end puts the lock back.
    _lock = Tween::Sequence()
                .Append(Tween::Fade(*_rewardLock, 0.f, LockFadeSeconds).Ease(Ease::InCubic))
                .Join(Tween::AnchoredMoveX(*_lockTransform, LockDropX, LockMoveSeconds).Ease(Ease::OutCubic))
                .Join(Tween::AnchoredMoveY(*_lockTransform, LockDropY, LockMoveSeconds)
                          .Ease(Ease::InCubic)
                          .OnComplete(this, [this] { ResetLock(); }))
                .Link(Owner());
    UIFeedback::Play(HapticGroups::Unlock, "CharacterPowerLockOpen");
}

// Restores place, scale and sprite but not the alpha, which SetupMission without animation and
// LoadRewardIcon set.
void FtueMissionPanelController::ResetLock() {
    _lockTransform->SetAnchoredPosition({0.f, 0.f});
    _lockTransform->Owner().SetLocalScale({1.f, 1.f, 1.f});
    _rewardLock->SetSprite(Art::Get("lock"));
}

Task<> FtueMissionPanelController::LoadRewardIcon(Handle<SkinModel> skin) {
    // The wait is tied to the panel's lifetime token. The old icon's handle is kept until the new
    // one has loaded, and the new one is then held until the next load or OnDispose.
    const AssetHandle<Sprite> handle = co_await AsyncSpriteLoader::Load(skin->Icon(), LifetimeToken());
    _skinIconHandle.Release();
    _skinIconHandle = handle;
    _skinRewardView->SetSprite(handle.Result());
    _skinOutline->Owner().SetActive(true);
    Tween::Fade(*_skinRewardView, 1.f, IconFadeSeconds).Ease(Ease::OutCubic).Link(Owner());
    Tween::Fade(*_rewardLock, 1.f, IconFadeSeconds).Ease(Ease::OutCubic).Link(Owner());
}

} // namespace Corvel
