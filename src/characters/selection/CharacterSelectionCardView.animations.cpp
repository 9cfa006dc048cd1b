/*
 * Runs the upgrade and shine effects of a selection card. PlayUpgrade starts a coroutine or, while
 * one is running, queues the level for it; the coroutine plays the levels one by one, faster as
 * they pile up. OnPlayShine checks that the card qualifies, then starts a shine delayed by its
 * place on screen. The waits are tied to the card's lifetime token.
 */
#include "characters/selection/CharacterSelectionCardView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "appservices/haptics/HapticGroups.h"
#include "core/services/ServiceController.h"
#include "engine/async/Waits.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/math/Random.h"
#include "engine/particles/ParticleImage.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "skins/model/SkinModel.h"
#include "ui/effects/UIShinePlayback.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

// Both moments are fractions of a step at speed 1 and are divided by the speed, so the number
// changes shortly before the impact at any pace.
constexpr float LevelSwapAt = 0.65f;
constexpr float ImpactAt = 0.75f;
constexpr float UpgradePunch = 0.18f;
constexpr float ArrowHop = 18.f;
constexpr float MaxShineSpread = 3.f;

} // namespace

void CharacterSelectionCardView::PlayUpgrade(int newLevel) {
    if (_isPlayingUpgrade) {
        _queuedUpgrades.push_back(newLevel);
        UpdateUpgradeState(true);
        return;
    }
    RunUpgradeSequence(newLevel, 1.f).Forget();
}

Task<> CharacterSelectionCardView::RunUpgradeSequence(int initialLevel, float speed) {
    const CancellationToken token = _upgradeWatcher.InitTokenSource(LifetimeToken());
    _isPlayingUpgrade = true;
    int level = initialLevel;
    try {
        while (true) {
            PlaySingleUpgrade(level, speed);
            ++_consecutiveUpgradeCount;
            // A step lasts one second at speed 1 and half a second at speed 2.
            co_await Wait::UnscaledSeconds(1.f / speed, token);
            if (_queuedUpgrades.empty()) {
                break;
            }
            level = _queuedUpgrades.front();
            _queuedUpgrades.pop_front();
            // The count was already raised for the step just played, so the second level runs at
            // SpeedUpBase to the power 1 and the third to the power 2, until UpgradeFastSpeed caps
            // it.
            speed = std::min(std::pow(SpeedUpBase, static_cast<float>(_consecutiveUpgradeCount)), UpgradeFastSpeed);
        }
    } catch (const OperationCancelled&) {
        // The coroutine can resume after the card is disposed, when its fields must not be
        // written.
        if (!IsDisposed()) {
            _isPlayingUpgrade = false;
            _consecutiveUpgradeCount = 0;
        }
        throw;
    }
    if (!IsDisposed()) {
        _isPlayingUpgrade = false;
        _consecutiveUpgradeCount = 0;
    }
}

// Shows the level before the new one, then swaps it in during the punch. For level 5 at speed 2
// the text starts at 4, the swap is set for 0.325 seconds and the impact for 0.375.
void CharacterSelectionCardView::PlaySingleUpgrade(int newLevel, float speed) {
    const RarityModel* rarity = Character ? FindRarityModel() : nullptr;
    // An owned hero is never below level 1, also when this step did not raise the shown level.
    UpdateLevelText(rarity, std::max(newLevel - 1, 1));
    UpdateUpgradeState(true);

    // The punch and both delayed calls are tagged with the animator so that they can be ended here
    // together. A punch cut short leaves an odd scale, hence the reset to 1.
    Tween::KillAll(*_upgradeAnimator);
    _upgradeAnimator->SetLocalScale(Vector3(1.f));
    Tween::PunchScale(*_upgradeAnimator, Vector3(UpgradePunch), ImpactAt / speed, 6).Target(*_upgradeAnimator);
    Tween::DelayedCall(
        this, LevelSwapAt / speed, [this, rarity, newLevel] { UpdateLevelText(rarity, newLevel); },
        /*ignoreTimeScale=*/false)
        .Id(*_upgradeAnimator);
    Tween::DelayedCall(
        this, ImpactAt / speed,
        [this] {
            if (_upgradeParticles) {
                _upgradeParticles->Play();
            }
            PlayUpgradeImpactHaptic();
        },
        /*ignoreTimeScale=*/false)
        .Id(*_upgradeAnimator);

    AudioManager::TryPlay("CharUpgrade");
    if (const auto haptics = ServiceController::TryGet<AbstractHapticController>()) {
        haptics->Stop();
        // The rumble is as long as the wait for the impact, where a single pulse takes over.
        haptics->PlayDuration(ImpactAt / speed);
    }
}

void CharacterSelectionCardView::PlayUpgradeImpactHaptic() {
    if (const auto haptics = ServiceController::TryGet<AbstractHapticController>()) {
        haptics->Stop();
        haptics->Play(HapticGroups::Impact);
    }
}

void CharacterSelectionCardView::OnPlayShine(Handle<Camera> uiCamera, Vector2 delayFactor) {
    if (!Owner().ActiveInHierarchy() || !Character || !Character->ViewConfig().Skin ||
        !Character->ViewConfig().Skin->IsCharacterPowerSkin()) {
        return;
    }
    const CancellationToken token = _shineWatcher.InitTokenSource(LifetimeToken());
    PlayShine(std::move(uiCamera), delayFactor, token).Forget();
}

Task<> CharacterSelectionCardView::PlayShine(Handle<Camera> /*uiCamera*/, Vector2 delayFactor,
                                             CancellationToken token) {
    // The canvas knows where it draws the card, whichever camera serves it.
    const Canvas* canvas = Canvas::Above(Owner());
    const Vector2 point = canvas ? canvas->WorldToScreen(Owner().Position()) : Vector2{0.f};
    const auto width = static_cast<float>(std::max(Screen::Width(), 1));
    const auto height = static_cast<float>(Screen::Height());
    // Both distances are divided by the width, so a pixel weighs the same in either direction. On
    // a 1000 by 2000 screen, the point (500, 1500) with factors (0.4, 0.2) waits 0.5 * 0.4 + 0.5 *
    // 0.2 = 0.3 seconds.
    const float delay = point.x / width * delayFactor.x + (height - point.y) / width * delayFactor.y;
    if (delay > 0.f) {
        co_await Wait::UnscaledSeconds(delay, token);
    }
    UIShinePlayback::Play(_uiShiny, /*reset=*/true);
    // A random pause keeps the arrows of neighbouring cards from hopping in step.
    const float spread = Random::Cosmetic().Range(0.f, MaxShineSpread);
    if (spread > 0.f) {
        co_await Wait::UnscaledSeconds(spread, token);
    }
    // Tested after the waits, during which the arrow may have been hidden.
    if (_upgradeArrow && _upgradeArrow->ActiveInHierarchy()) {
        // The arrow hops to say that an upgrade waits.
        Tween::PunchPosition(*_upgradeArrow, {0.f, ArrowHop, 0.f}, 0.5f, 4).Target(*_upgradeArrow);
    }
}

Task<> CharacterSelectionCardView::RefreshFillbarLayoutAtEndOfFrame() {
    co_await Wait::NextFrame(LifetimeToken(), Phase::EndOfFrame);
    // The card may have been switched off while waiting for the end of the frame.
    if (Owner().ActiveInHierarchy() && IsEnabled()) {
        Layout::Flush();
    }
}

} // namespace Corvel
