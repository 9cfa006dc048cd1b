/*
 * Routes gameplay texts to pooled views. ShowText sends each one along one of four ways: into the
 * world, as a zone toast, at once, or through a capped queue that ProcessQueue empties with
 * shrinking gaps. FlyingTextTriggered tells listeners of a text, in several cases even when
 * nothing is drawn, so gains can still be counted. Zone toasts are ranked by tier, and a larger
 * one replaces a smaller one that is still running.
 */
#include "gameplay/hud/texts/FlyingTextController.h"

#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/async/Waits.h"
#include "engine/math/Color.h"
#include "engine/math/Scalar.h"
#include "engine/particles/ParticleImage.h"
#include "features/Feature.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/HudEffects.h"
#include "gameplay/hud/config/ClosedLoopsMessagesConfig.h"
#include "gameplay/hud/config/GameplayToastsReductionConfig.h"
#include "gameplay/hud/config/ZoneToastAbsoluteSurfaceConfig.h"
#include "gameplay/hud/counters/GameplayKillCountView.h"
#include "gameplay/hud/texts/GamePlayTextEffectController.h"
#include "gameplay/hud/texts/GameplayFlyingTextView.h"

#include <algorithm>

namespace Corvel {

namespace {

// Turns a gain in percent into the surface units of the thresholds: a gain of 10 counts as 50.8.
constexpr float SurfaceUnitsPerPercent = 5.08f;
constexpr int PrewarmSimpleTextsCount = 6;
constexpr int PrewarmFancyTextsCount = 2;
constexpr int PrewarmKillToastVfxCount = 2;
constexpr std::size_t MaxQueueSize = 10;
/// The gap between texts shrinks as the queue grows from the one length to the other.
constexpr float Interval = 0.35f;
constexpr float LowClutterThreshold = 2.f;
constexpr float HighClutterThreshold = 6.f;
constexpr float HighClutterAcceleration = 0.1f;

const Feature<ClosedLoopsMessagesConfig>& LoopMessages() {
    return FeatureManager::Configuration().ClosedLoopsMessages;
}

const Feature<GameplayToastsReductionConfig>& Reduction() {
    return FeatureManager::Configuration().GameplayToastsReduction;
}

// Goes from the largest threshold down, so the first hit is the highest tier. Tier 0 means the
// surface is below the small threshold and earns no toast. Any configuration with these three
// fields fits.
template <class Thresholds>
int TierAmong(const Thresholds& thresholds, float surface) {
    if (surface >= thresholds.SurfaceThresholdLarge) {
        return 3;
    }
    if (surface >= thresholds.SurfaceThresholdMedium) {
        return 2;
    }
    return surface >= thresholds.SurfaceThresholdSmall ? 1 : 0;
}

bool IsAnnouncementShowing() {
    const auto effects = ServiceController::TryGet<GamePlayTextEffectController>();
    return effects && effects->IsShowing();
}

} // namespace

void FlyingTextController::OnServiceInitialize() {
    EventBus::GameStartedAllModes.Subscribe(this, [this](GameMode mode) { _gameMode = mode; });
    Prewarm(LifetimeToken()).Forget();
}

void FlyingTextController::OnDispose() {
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    for (const auto& root : _worldRoots) {
        Destroy(root);
    }
}

// Creates one object per frame to spread the cost of building. The loops count what the pools
// already hold, so views made on demand in the meantime are not made twice.
Task<> FlyingTextController::Prewarm(CancellationToken token) {
    while (std::ssize(_pool) < PrewarmSimpleTextsCount) {
        AddView(_pool);
        co_await NextFrame(token);
    }
    while (Reduction().IsEnabled() && !Reduction().Config().ShouldRemoveKillToast &&
           std::ssize(_killToastVfxPool) < PrewarmKillToastVfxCount) {
        AddKillToastVfx();
        co_await NextFrame(token);
    }
    while (LoopMessages().IsEnabled() && std::ssize(_poolFancy) < PrewarmFancyTextsCount) {
        AddView(_poolFancy);
        co_await NextFrame(token);
    }
}

GameplayFlyingTextView& FlyingTextController::AddView(Pool& pool) {
    // The pool's address decides the parent and the fancy look, so callers must pass the member
    // pools themselves; a copy would get a plain view under the owner.
    Node& parent = &pool == &_poolWorld ? *_worldRoots.front() : Owner();
    return *pool.emplace_back(GameplayFlyingTextView::Build(parent, *this, /*isFancy=*/&pool == &_poolFancy));
}

GameplayFlyingTextView& FlyingTextController::FreeView(Pool& pool) {
    const auto free = std::ranges::find_if(pool, [](const auto& view) { return !view->IsRunning(); });
    // A pool grows when all its views are busy, so a text is never refused for want of a view.
    return free == pool.end() ? AddView(pool) : **free;
}

void FlyingTextController::StopAll(const Pool& pool) {
    for (const auto& view : pool) {
        if (view) {
            view->Stop();
        }
    }
}

void FlyingTextController::ForceHideAll(bool includeZoneToasts) {
    // The routine is stopped before the queue is cleared, since it may be waiting on a text it has
    // already taken out and would still show it.
    _queueRoutine.Stop();
    _queue.clear();
    StopAll(_pool);
    StopAll(_poolWorld);
    if (includeZoneToasts) {
        InterruptFancy();
    }
}

void FlyingTextController::ShowText(FlyingTextData data) {
    if (!Owner().ActiveInHierarchy() || std::ranges::count(IgnoreTypes, data.Type) > 0) {
        return;
    }
    // World texts leave here, ahead of the origin, mode and reduction rules below, none of which
    // apply to them.
    if (data.UseWorldPosition) {
        TriggerWorldText(data);
        return;
    }
    // Filled in before the data is copied into the queue or a coroutine, so every later step sees
    // the same origin.
    if (!data.Origin) {
        data.Origin = Origin();
    }
    const bool isGain = data.Type == GameplayFlyingTextType::PercentageGain;
    // With closed-loop messages on, the main mode shows a gain as its zone toast, and the team battle drops it.
    if (isGain && LoopMessages().IsEnabled() && IsDefaultGameMode()) {
        TriggerFancyNextFrame(data, LifetimeToken()).Forget();
        return;
    }
    if (isGain && LoopMessages().IsEnabled() && _gameMode == GameMode::TeamBattle) {
        return;
    }
    if (IsRemovedByReduction(data.Type)) {
        // The text is suppressed, but a gain is still announced to listeners; removed XP and kill
        // texts are not.
        if (isGain) {
            FlyingTextTriggered.Raise(data);
        }
    } else if (data.SkipQueue) {
        TriggerPlainText(data);
    } else if (!IsAnnouncementShowing() || !IsToastsRepositioning()) {
        // While an announcement shows and toasts are being repositioned, a text that would have to
        // queue is dropped.
        EnqueueWithCap(data);
    }
}

bool FlyingTextController::IsRemovedByReduction(GameplayFlyingTextType type) const {
    using enum GameplayFlyingTextType;
    return IsToastsReductionActive() &&
           (type == PercentageGain || type == XP || (type == Kill && Reduction().Config().ShouldRemoveKillToast));
}

void FlyingTextController::EnqueueWithCap(const FlyingTextData& data) {
    // The oldest texts make way for the new one. With 10 waiting, the first goes and the new one
    // becomes the tenth; a gain dropped this way still raises its event.
    while (_queue.size() >= MaxQueueSize) {
        const FlyingTextData dropped = _queue.front();
        _queue.pop_front();
        if (dropped.Type == GameplayFlyingTextType::PercentageGain) {
            FlyingTextTriggered.Raise(dropped);
        }
    }
    _queue.push_back(data);
    // A routine in one of its waits is still pending and will find the new text by itself; a
    // second one would show texts side by side.
    if (!_queueRoutine.IsPending()) {
        _queueRoutine = StartRoutine(ProcessQueue());
    }
}

Task<> FlyingTextController::ProcessQueue() {
    while (!_queue.empty()) {
        const FlyingTextData data = _queue.front();
        _queue.pop_front();
        co_await Wait::Seconds(data.Delay);
        TriggerPlainText(data);
        // Counts the texts still waiting. Up to 2 leave the full gap of 0.35 s, 4 give a clutter
        // of 0.5 and 0.35 * 0.55 = 0.1925 s, and 6 or more give 0.035 s.
        const float clutter =
            Math::InverseLerp(LowClutterThreshold, HighClutterThreshold, static_cast<float>(_queue.size()));
        co_await Wait::Seconds(Interval * Math::Lerp(1.f, HighClutterAcceleration, clutter));
    }
}

void FlyingTextController::TriggerPlainText(const FlyingTextData& data) {
    // Without an origin there is no place to draw the text, yet the event is still raised.
    if (data.Origin) {
        FreeView(_pool).PlayPlain(data, data.Origin->Position());
    }
    FlyingTextTriggered.Raise(data);
}

// The frame's wait lets a kill that the same loop made announce itself first.
Task<> FlyingTextController::TriggerFancyNextFrame(FlyingTextData data, CancellationToken token) {
    co_await NextFrame(token);
    // A kill toast on screen leaves three ways: show the zone toast after a set delay, drop it but
    // raise its event when both would share the top, or wait until the kill toast is over.
    if (GameplayKillCountView::KillToastOngoing()) {
        if (LoopMessages().Config().PlayToastWithKillToast) {
            co_await Delay(_animation.DelayIfKillToast, token);
        } else if (IsZoneToastTopPosition()) {
            FlyingTextTriggered.Raise(data);
            co_return;
        } else {
            co_await Wait::While(GameplayKillCountView::KillToastOngoing, token);
        }
    }
    // Checked again because the owner may have been switched off during the waits above.
    if (Owner().ActiveInHierarchy()) {
        TriggerZoneToast(data);
    }
}

int FlyingTextController::TierOf(const FlyingTextData& data) {
    const auto& absolute = FeatureManager::Configuration().ZoneToastAbsoluteSurface;
    // The absolute configuration measures the captured area itself; otherwise the gain in percent
    // is converted to surface units first.
    return absolute.IsEnabled() ? TierAmong(absolute.Config(), data.SurfaceArea)
                                : TierAmong(LoopMessages().Config(), data.Value * SurfaceUnitsPerPercent);
}

void FlyingTextController::TriggerZoneToast(const FlyingTextData& data) {
    // Tier 0 skips the toast but still reaches the event at the end.
    if (const int tier = TierOf(data); tier > 0) {
        // The latest tier is not reset when a toast ends, so it counts only while a fancy view is
        // running. With tier 2 on show, another tier 2 is turned away, and a tier 3 interrupts it.
        if (tier <= _latestFancyTier &&
            std::ranges::any_of(_poolFancy, [](const auto& view) { return view->IsRunning(); })) {
            return;
        }
        InterruptFancy();
        _latestFancyTier = tier;
        FreeView(_poolFancy).PlayZoneToast(tier, data.Color);
    }
    FlyingTextTriggered.Raise(data);
}

std::optional<std::string> FlyingTextController::TryGetGenZKillText(int killCount) const {
    return IsDefaultGameMode() ? _wording.TryGetGenZKillText(killCount) : std::nullopt;
}

const KillToastAnimationModel* FlyingTextController::TryGetKillToastAnimation() const {
    // Null means that no kill toast animation applies, either because the reduction is off or
    // because it removes kill toasts altogether.
    return IsToastsReductionActive() && !Reduction().Config().ShouldRemoveKillToast ? &_killToastAnimation : nullptr;
}

ParticleImage& FlyingTextController::AddKillToastVfx() {
    return *_killToastVfxPool.emplace_back(HudEffects::Sparks(Owner(), Colors::White, 150.f));
}

void FlyingTextController::PlayKillToastVfx(Vector3 worldPosition) {
    const auto free = std::ranges::find_if(_killToastVfxPool, [](const auto& effect) { return !effect->IsAlive(); });
    ParticleImage& effect = free == _killToastVfxPool.end() ? AddKillToastVfx() : **free;
    // The effects are children of the owner, so the world point is brought into its local space
    // first and the offset is added in local units.
    effect.Owner().SetLocalPosition(Owner().InverseTransformPoint(worldPosition) +
                                    Vector3(_killToastAnimation.VfxOffset, 0.f));
    effect.Play();
}

} // namespace Corvel
