/*
 * Runs the overlay that shows the level panel and flies currency drops into it. Start-up queues
 * the particle subscriptions and then loads two templates; calls that arrive earlier are queued
 * and replayed in order once both are in. SetData starts a flight and renews two completion
 * sources, one resolved by the first landing and one by the last. PlayProgressTransition builds on
 * these: it shows the panel, starts the drops, waits for the first to land and then animates the
 * bar, holding ProgressTransitionPending so that refreshes don't get in between.
 */
#include "meta/chapters/ui/ChaptersOverlayView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/assets/AssetLoadExtensions.h"
#include "core/logging/VandorLogger.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "meta/chapters/ChaptersAssets.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/ui/ChaptersLevelPanelView.h"
#include "meta/chapters/ui/CurrencyTransition.h"
#include "utils/extensions/Transforms.h"

#include <algorithm>

namespace Corvel {

void ChaptersOverlayView::OnServiceInitialize() {
    if (!ChaptersController::Enabled()) {
        return;
    }
    // Queued before loading starts, so the listeners are attached before any later request in the
    // queue can start a flight.
    QueueAfterLoadedIfEnabled([this] { Subscribe(); });
    InstantiateChildren(LifetimeToken()).Forget();
}

void ChaptersOverlayView::QueueAfterLoadedIfEnabled(std::function<void()> action) {
    // With chapters disabled the action is dropped, not kept for later.
    if (ChaptersController::Enabled()) {
        _onLoadingComplete.push_back(std::move(action));
    }
}

Task<> ChaptersOverlayView::InstantiateChildren(CancellationToken token) {
    try {
        const auto panel =
            co_await AssetLoadExtensions::SafeLoadAsync<TemplateAsset>(ChaptersAssets::LevelPanelKey, token);
        // The panel has to exist before the transition, because its currency icon becomes the
        // attractor for the drops.
        _levelPanelView = panel.Result()->Instantiate<ChaptersLevelPanelView>(Owner());
        const auto transition =
            co_await AssetLoadExtensions::SafeLoadAsync<TemplateAsset>(ChaptersAssets::CurrencyTransitionKey, token);
        Node& instance = transition.Result()->Instantiate(Owner());
        // Without this component the handle stays empty, and SetData then treats each count as
        // having nothing to fly.
        if (const Handle<CurrencyTransition> found = instance.Get<CurrencyTransition>()) {
            _currencyTransition = found;
            _currencyTransition->Particles->SetAttractor(&_levelPanelView->CurrencyIconTransform()->Owner());
        }
    } catch (const std::exception& error) {
        VandorLogger::LogException(error, LogCategory::UI, this);
        co_return;
    }
    // Set before the queue is drained: the queued calls test this flag again and would otherwise
    // put themselves back at the end for ever.
    _loaded = true;
    while (!_onLoadingComplete.empty()) {
        // Moved out and popped before the call, so the action may add to the queue while it runs.
        const std::function<void()> action = std::move(_onLoadingComplete.front());
        _onLoadingComplete.pop_front();
        action();
    }
}

void ChaptersOverlayView::Subscribe() {
    if (!_currencyTransition) {
        return;
    }
    ParticleEmitter& particles = *_currencyTransition->Particles;
    particles.FirstParticleFinished.Subscribe(this, &ChaptersOverlayView::OnParticleStart);
    particles.AnyParticleFinished.Subscribe(this, &ChaptersOverlayView::OnAnyParticleFinish);
    particles.LastParticleFinished.Subscribe(this, &ChaptersOverlayView::OnParticleFinish);
}

// Bound to FirstParticleFinished, so it runs when the first drop lands, not when it is emitted.
// Resolving the source lets PlayProgressTransitionAsync go on to the bar.
void ChaptersOverlayView::OnParticleStart() {
    _levelPanelView->StartHit();
    if (_firstParticleTcs) {
        _firstParticleTcs->TrySetResult();
    }
}

void ChaptersOverlayView::OnAnyParticleFinish() {
    AudioManager::TryPlay("Xp_Counter");
    AbstractHapticController::TryPlay(HapticGroups::Impact);
}

void ChaptersOverlayView::OnParticleFinish() {
    // A stop still waiting from an earlier flight is replaced, so the sparks end 0.15 seconds
    // after the latest last landing.
    _stopHitCall.Kill();
    _stopHitCall = DelayCall(StopHitDelay, [this] { _levelPanelView->StopHit(); });
    if (_lastParticleTcs) {
        _lastParticleTcs->TrySetResult();
    }
}

// Releases whoever still waits on the previous flight before its sources are replaced; otherwise
// those waits would lose the source that completes them.
void ChaptersOverlayView::PrepareParticleAwaiters() {
    if (_firstParticleTcs) {
        _firstParticleTcs->TrySetResult();
    }
    if (_lastParticleTcs) {
        _lastParticleTcs->TrySetResult();
    }
    _firstParticleTcs.emplace();
    _lastParticleTcs.emplace();
}

void ChaptersOverlayView::ResetPosition() {
    // The tween has to go first, or its next step would move the overlay sideways again.
    _stickTween.Kill();
    Owner().SetLocalPosition(Vector3(0.f));
}

void ChaptersOverlayView::SetData(int count) {
    if (!_loaded) {
        QueueAfterLoadedIfEnabled([this, count] { SetData(count); });
        return;
    }
    // The new sources must be in place before the emitter restarts, so that this flight's landings
    // resolve them.
    PrepareParticleAwaiters();
    if (!_currencyTransition || count <= 0) {
        if (_currencyTransition) {
            _currencyTransition->TransitionContainer->SetActive(false);
        }
        // Nothing will land, so both sources are resolved here and the waits return at once.
        _firstParticleTcs->TrySetResult();
        _lastParticleTcs->TrySetResult();
        return;
    }
    ResetPosition();
    _currencyTransition->TransitionContainer->SetActive(true);
    // The label shows the full count while the drops are capped at MaxParticles: 7 gives 7 drops,
    // 120 gives the text 120 and 50 drops.
    _currencyTransition->Count->SetText(std::to_string(count));
    _currencyTransition->PlayTween();
    ParticleEmitter& particles = *_currencyTransition->Particles;
    // One drop for each unit, spread over the emission, so that each landing ticks on its own.
    particles.Effect().rateOverLifetime = static_cast<float>(std::clamp(count, 0, MaxParticles));
    particles.Restart();
}

void ChaptersOverlayView::SetLevelPanelEnabled(bool enabled, bool instant) {
    if (!_loaded) {
        QueueAfterLoadedIfEnabled([this, enabled, instant] { SetLevelPanelEnabled(enabled, instant); });
        return;
    }
    // Undoes any sideways shift left by StickWithTransform, which doesn't move the overlay back
    // when it ends.
    ResetPosition();
    _levelPanelView->SetEnabled(enabled, instant);
}

void ChaptersOverlayView::RefreshLevelPanel() {
    // A refresh asked for during a transition is dropped, not postponed. One queued while loading
    // comes through this test again when it runs.
    if (ProgressTransitionPending) {
        return;
    }
    if (!_loaded) {
        QueueAfterLoadedIfEnabled([this] { RefreshLevelPanel(); });
        return;
    }
    _levelPanelView->RefreshAsync().Forget();
}

void ChaptersOverlayView::PlayProgressTransition(int count, bool animatePanel) {
    if (!ChaptersController::Enabled()) {
        return;
    }
    // Raised before the loading test, so refreshes are already ignored while the transition itself
    // waits in the queue.
    ProgressTransitionPending = true;
    if (!_loaded) {
        QueueAfterLoadedIfEnabled([this, count, animatePanel] { PlayProgressTransition(count, animatePanel); });
        return;
    }
    PlayProgressTransitionAsync(count, animatePanel).Forget();
}

Task<> ChaptersOverlayView::PlayProgressTransitionAsync(int count, bool animatePanel) {
    const CancellationToken token = LifetimeToken();
    co_await WaitUntilLoadedAsync(token);
    SetLevelPanelEnabled(true, /*instant=*/false);
    // Must come before the wait below, since it creates the source for this flight; an older one
    // may already be resolved.
    SetData(count);
    if (count < 1) {
        // No drop to fly: the panel is free to refresh at once.
        ProgressTransitionPending = false;
        co_return;
    }
    // Waits for the first landing only, so the bar can move while the other drops are still in the
    // air.
    co_await WaitForFirstParticleAsync(token);
    if (animatePanel) {
        co_await AnimateLevelPanelAsync();
    }
    ProgressTransitionPending = false;
}

Task<> ChaptersOverlayView::WaitUntilLoadedAsync(CancellationToken token) {
    if (!_loaded) {
        co_await WaitUntil([this] { return _loaded; }, token);
    }
}

Task<> ChaptersOverlayView::WaitForFirstParticleAsync(CancellationToken token) {
    if (!ChaptersController::Enabled()) {
        co_return;
    }
    // Sources are created by SetData, which does its work only after loading. If no flight has
    // been prepared by then, this returns at once.
    co_await WaitUntilLoadedAsync(token);
    if (_firstParticleTcs) {
        co_await _firstParticleTcs->GetTask().WithCancellation(token);
    }
}

Task<> ChaptersOverlayView::WaitForLastParticleAsync(CancellationToken token) {
    // Unlike the wait for the first drop, this doesn't wait for loading: with no flight prepared
    // it returns immediately.
    if (!ChaptersController::Enabled() || !_lastParticleTcs) {
        co_return;
    }
    co_await _lastParticleTcs->GetTask().WithCancellation(token);
}

Task<> ChaptersOverlayView::PrepareStadiumParticles(CancellationToken token) {
    if (!ChaptersController::Enabled()) {
        co_return;
    }
    const auto asset =
        co_await AssetLoadExtensions::SafeLoadAsync<TemplateAsset>(ChaptersAssets::StadiumEntranceKey, token);
    Node& instance = asset.Result()->Instantiate(Owner());
    _stadiumEntranceParticles = instance.Get<ParticleEmitter>();
}

void ChaptersOverlayView::PlayStadiumParticles() {
    // Does nothing until PrepareStadiumParticles has finished loading.
    if (_stadiumEntranceParticles) {
        _stadiumEntranceParticles->Restart();
    }
}

void ChaptersOverlayView::StickWithTransform(Node& target, float duration) {
    _stickTween.Kill();
    // Held as a handle, so the tween can notice that the target is gone and leave the overlay
    // where it is.
    const Handle<Node> followed = &target;
    _stickTween = Tween::Progress(this, duration,
                                  [this, followed](float) {
                                      if (!followed) {
                                          return;
                                      }
                                      Transforms::SetX(Owner(), followed->Position().x);
                                  })
                      .Unscaled()
                      .Link(Owner());
}

void ChaptersOverlayView::SuspendRendering() {
    // Set up on first use; ResumeRendering relies on the flag to do nothing when rendering was
    // never suspended.
    if (!_renderSuspenderInitialized) {
        _renderSuspender.Initialize(Owner());
        _renderSuspenderInitialized = true;
    }
    _renderSuspender.Suspend(this);
}

void ChaptersOverlayView::ResumeRendering() {
    if (_renderSuspenderInitialized) {
        _renderSuspender.Resume();
    }
}

Task<> ChaptersOverlayView::AnimateLevelPanelAsync() {
    if (_levelPanelView) {
        co_await _levelPanelView->SetValueAsync(/*instant=*/false);
    }
}

void ChaptersOverlayView::OnDispose() {
    ResumeRendering();
    // Both callbacks capture this object and must not run after it is disposed.
    _stickTween.Kill();
    _stopHitCall.Kill();
    if (_currencyTransition && _currencyTransition->Particles) {
        ParticleEmitter& particles = *_currencyTransition->Particles;
        particles.FirstParticleFinished.UnsubscribeAll(this);
        particles.AnyParticleFinished.UnsubscribeAll(this);
        particles.LastParticleFinished.UnsubscribeAll(this);
    }
    // Resolved so that code still waiting on a flight is released rather than left hanging.
    if (_firstParticleTcs) {
        _firstParticleTcs->TrySetResult();
    }
    if (_lastParticleTcs) {
        _lastParticleTcs->TrySetResult();
    }
}

} // namespace Corvel
