/*
 * Shows the main reward track and plays its claim. The view keeps its own progress and goal,
 * because the controller moves to the next entry as soon as a reward is earned, while the bar has
 * yet to catch up. Each arriving card calls PlayProgressGain, and an earned reward starts
 * ClaimAsync, which waits for the bar to fill, turns it away and lets SetNextReward bring in the
 * new entry. Refresh is the point where the view's numbers are set from the controller's again.
 */
#include "meta/missions/daily/MissionsV2MainRewardView.h"

#include "appservices/audio/AudioManager.h"
#include "core/services/ServiceController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/art/Art.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "meta/missions/MissionsV2Manager.h"
#include "meta/missions/daily/MainRewardController.h"
#include "meta/missions/daily/MissionsV2IconsHolder.h"
#include "ui/components/UIFeedback.h"
#include "ui/widgets/PersistentConfettiView.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr float ClaimPause = 0.3f;
constexpr float ClaimTurnSeconds = 0.3f;
constexpr float ClaimSettle = 0.2f;
constexpr float NextRewardBob = 0.5f;

} // namespace

void MissionsV2MainRewardView::SetData(const Handle<MainRewardController>& mainReward) {
    // Subscribes only when the controller changes, so repeated calls with the same one do not make
    // a reward play twice. The refresh runs either way.
    if (mainReward != _mainReward) {
        if (_mainReward) {
            _mainReward->RewardEarned.UnsubscribeAll(this);
        }
        _mainReward = mainReward;
        if (_mainReward) {
            _mainReward->RewardEarned.Subscribe(this, &MissionsV2MainRewardView::OnRewardEarned);
        }
    }
    Refresh();
}

void MissionsV2MainRewardView::OnClosed() {
    if (_mainReward) {
        _mainReward->RewardEarned.UnsubscribeAll(this);
    }
    _mainReward = nullptr;
}

void MissionsV2MainRewardView::OnDispose() {
    OnClosed();
}

void MissionsV2MainRewardView::SetEnabled(bool enabled, bool animated) {
    // Stops a fade-out still under way, whose completion would otherwise deactivate a view that
    // has just been enabled again.
    _fade.Kill();
    if (!animated) {
        Owner().SetActive(enabled);
        _canvasGroup->SetAlpha(enabled ? 1.f : 0.f);
        return;
    }
    // Fading in needs the node active from the start; fading out keeps it active until the fade
    // completes.
    if (enabled) {
        Owner().SetActive(true);
    }
    _fade = Tween::Fade(*_canvasGroup, enabled ? 1.f : 0.f, FadeSeconds)
                .Ease(Ease::OutCubic)
                .OnComplete(this, [this, enabled] { Owner().SetActive(enabled); });
}

void MissionsV2MainRewardView::Refresh() {
    if (!_mainReward) {
        return;
    }
    _canClaim = false;
    _progress = _mainReward->Progress();
    // At least 1, since the goal divides the fill: an entry that requires 0 shows as 0/1.
    _goal = std::max(_mainReward->Goal(), 1);
    _slider.Kill();
    ShowProgress();
    _progressSlider->SetFillAmount(static_cast<float>(_progress) / static_cast<float>(_goal));
    SetRewardVisuals(_mainReward->Reward());
}

void MissionsV2MainRewardView::ShowProgress() {
    _progressText->SetText(fmt::format("{}/{}", _progress, _goal));
}

// The reward flies from the pedestal. The controller passes this element along when it raises
// RewardEarned, so it has to be set before the claim that earns the reward.
void MissionsV2MainRewardView::RefreshRewardPosition() {
    if (_mainReward) {
        _mainReward->SetRewardPosition(RectTransform::Of(_pedestalImage->Owner()));
    }
}

void MissionsV2MainRewardView::PlayProgressGain() {
    // During a claim the bar is turning away, so gains are not drawn; the refresh at the end takes
    // the true count from the controller.
    if (!_mainReward || _isClaiming) {
        return;
    }
    ++_progress;
    ShowProgress();
    // With two quick gains the first tween never completes, but the second one checks the latest
    // count itself. At a goal of 3, going from 2/3 to 3/3 allows the claim only once the 0.3
    // second fill is done.
    _slider.Kill();
    _slider = Tween::Fill(*_progressSlider, static_cast<float>(_progress) / static_cast<float>(_goal), GainSeconds)
                  .Ease(Ease::OutCubic)
                  .OnComplete(this, [this] {
                      if (_progress >= _goal) {
                          _canClaim = true;
                      }
                  });
}

// Both arguments go unused: the view still shows the entry being paid, and the new one is read
// from the controller after the animation.
void MissionsV2MainRewardView::OnRewardEarned(CurrencyAmount, const Handle<RectTransform>&) {
    ClaimAsync(LifetimeToken()).Forget();
}

Task<> MissionsV2MainRewardView::ClaimAsync(CancellationToken token) {
    // The event can come before the last card has landed, so the claim holds until
    // PlayProgressGain has filled the bar.
    co_await WaitUntil([this] { return _canClaim; }, token);
    _isClaiming = true;
    PersistentConfettiView::TryPlay();
    co_await Delay(ClaimPause, token);
    Tween::Fade(*_rewardIconGroup, 0.f, ClaimTurnSeconds).Ease(Ease::OutCubic);
    // At 90 degrees around the vertical axis the bar is edge-on and cannot be seen, which hides
    // the change of its contents.
    Tween::LocalRotate(*_progressBarContainer, Vector3{0.f, 90.f, 0.f}, ClaimTurnSeconds).Ease(Ease::InSine);
    // Waits 0.5 seconds: 0.3 for the turn and 0.2 to settle.
    co_await Delay(ClaimTurnSeconds + ClaimSettle, token);
    const auto manager = ServiceController::TryGet<MissionsV2Manager>();
    // The next reward stays back while a chest is pending. Without a manager there is nothing to
    // wait for.
    co_await WaitUntil([manager] { return !manager || !manager->IsChestPending(); }, token);
    _isClaiming = false;
    SetNextReward();
}

void MissionsV2MainRewardView::SetNextReward() {
    Refresh();
    // Tweens still running on these two would overwrite the rotation and alpha set just below.
    Tween::KillAll(*_progressBarContainer);
    Tween::KillAll(*_rewardIconGroup);
    _progressBarContainer->SetLocalRotation(Quaternion());
    _rewardIconGroup->SetAlpha(1.f);
    AudioManager::TryPlay("Chest_Appear");
    Tween::DelayedCall(this, NextRewardBob, [this] {
        Tween::PunchScale(*_progressBarContainer, Vector3(0.08f), 0.4f);
        UIFeedback::Play(HapticGroups::Impact);
    });
    Tween::PunchScale(_rewardIconGroup->Owner(), Vector3(0.2f), 0.5f);
}

// The first match wins. A chest must also match by type, which is its quantity, while other
// currencies match at any amount: 250 coins find the entry with quantity 0. A chest type without
// an entry gets the fallback.
const RewardBackgroundSet& MissionsV2MainRewardView::BackgroundFor(const CurrencyAmount& reward) const {
    for (const auto& set : RewardBackgrounds) {
        if (set.RewardType.Currency != reward.Currency) {
            continue;
        }
        if (!reward.IsChest() || set.RewardType.Quantity == reward.Quantity) {
            return set;
        }
    }
    return FallbackRewardBackground;
}

void MissionsV2MainRewardView::SetRewardVisuals(const CurrencyAmount& reward) {
    const auto& set = BackgroundFor(reward);
    // An empty name keeps the sprite that is already there, so a set may change the colours alone.
    if (!set.Background.empty()) {
        _backgroundImage->SetSprite(Art::Get(set.Background));
    }
    _backgroundImage->SetColor(set.BackgroundColor);
    if (!set.Pattern.empty()) {
        _patternImage->SetSprite(Art::Get(set.Pattern));
    }
    _pedestalImage->SetColor(set.PedestalColor);
    _pedestalOutlineImage->SetColor(set.PedestalOutlineColor);
    const bool chest = reward.IsChest();
    _chestIcon->Owner().SetActive(chest);
    _icon->Owner().SetActive(!chest);
    _quantity->Owner().SetActive(!chest && reward.Quantity > 0);
    if (chest) {
        // Without the icon service the chest takes its picture from the general currency sprites.
        const auto icons = ServiceController::TryGet<MissionsV2IconsHolder>();
        _chestIcon->SetSprite(icons ? icons->GetChestSprite(reward)
                                    : CurrencySpriteHelper::GetSpriteForQuantity(reward.Currency, reward.Quantity));
        return;
    }
    _icon->SetSprite(CurrencySpriteHelper::GetSpriteForQuantity(reward.Currency, reward.Quantity));
    _quantity->SetText(std::to_string(reward.Quantity));
}

} // namespace Corvel
