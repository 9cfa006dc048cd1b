#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "engine/tween/Tween.h"
#include "ui/framework/UIRenderSuspender.h"

#include <deque>
#include <functional>

namespace Corvel {

class ChaptersLevelPanelView;
class CurrencyTransition;
class Node;
class ParticleEmitter;

/// Over the home screen in the chapter: the level panel, and the season currency's flight into it whenever some is
/// earned. Its parts are loaded after start-up; what is asked of it before then waits, in order.
class ChaptersOverlayView final : public AsyncBehaviour, public IService {
public:
    static constexpr int MaxParticles = 50;
    static constexpr float StopHitDelay = 0.15f;

    static Ref<ChaptersOverlayView> Build(Node& parent);

    void OnServiceInitialize() override;

    Handle<ChaptersLevelPanelView> LevelPanelView() const { return _levelPanelView; }
    bool IsLoaded() const { return _loaded; }
    /// While set, refreshes of the panel are ignored.
    bool ProgressTransitionPending = false;

    void SetData(int count);
    void SetLevelPanelEnabled(bool enabled, bool instant);
    void RefreshLevelPanel();
    void PlayProgressTransition(int count, bool animatePanel);
    Task<> WaitForFirstParticleAsync(CancellationToken token);
    Task<> WaitForLastParticleAsync(CancellationToken token);
    Task<> PrepareStadiumParticles(CancellationToken token);
    void PlayStadiumParticles();
    /// Follows the target sideways for a while, as a screen slides away.
    void StickWithTransform(Node& target, float duration);
    void SuspendRendering();
    void ResumeRendering();
    Task<> AnimateLevelPanelAsync();

private:
    void OnDispose() override;

    Task<> InstantiateChildren(CancellationToken token);
    void QueueAfterLoadedIfEnabled(std::function<void()> action);
    void Subscribe();
    void OnParticleStart();
    void OnAnyParticleFinish();
    void OnParticleFinish();
    void PrepareParticleAwaiters();
    Task<> PlayProgressTransitionAsync(int count, bool animatePanel);
    Task<> WaitUntilLoadedAsync(CancellationToken token);
    void ResetPosition();

    Handle<ChaptersLevelPanelView> _levelPanelView;
    Handle<CurrencyTransition> _currencyTransition;
    Handle<ParticleEmitter> _stadiumEntranceParticles;
    std::optional<CompletionSource<>> _firstParticleTcs;
    std::optional<CompletionSource<>> _lastParticleTcs;
    Tween _stickTween;
    Tween _stopHitCall;
    UIRenderSuspender _renderSuspender;
    bool _renderSuspenderInitialized = false;
    bool _loaded = false;
    std::deque<std::function<void()>> _onLoadingComplete;
};

} // namespace Corvel
