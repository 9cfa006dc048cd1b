#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/async/Task.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace Corvel {

class AbstractHapticController;
class AudioManager;
class ParticleImage;
class RectTransform;

/// Trophy particles that fly from where the trophies were won to their counter, which counts up as they land. Each
/// flight takes the next of its emitters, so that the bonus trophies can fly beside the others.
class TrophiesFlyAnimation final : public AsyncBehaviour {
public:
    static constexpr const char* Collecting = "Collecting";
    static constexpr int EmitterCount = 2;

    /// The particles fly over `parent`; `trophyIcon` is the counter's icon, which pulses while they land.
    static Ref<TrophiesFlyAnimation> Build(Node& parent, Node& trophyIcon);

    int MaxParticles = 30;

    void SetCounterValuesToAnimate(int fromValue, int toValue);
    /// Receives each value of the counter.
    void SetCounterTick(std::function<void(int)> onCounterTick) { _pendingCounterTick = std::move(onCounterTick); }
    /// Completes when the flight's last particle has landed.
    Task<> PlayAsync(Handle<RectTransform> from, Handle<RectTransform> to, int fromValue, int toValue,
                     CancellationToken token);
    void PlayBonusTrophiesAnimation();

    // The emitters' events, also for tests.
    void OnParticleFinished();
    void OnFirstParticleArrived();
    void OnLastParticleArrived(int emitter);

private:
    void OnWake() override;
    void OnDispose() override;
    bool IsAllParticlesFinished(int except) const;
    void CancelAll();
    void Tick(int value) const;

    std::vector<Handle<ParticleImage>> _trophyParticles;
    Handle<Node> _trophyIcon;
    Handle<ParticleImage> _trophyIconParticle;
    Handle<Node> _bonusTrophies;
    CachedService<AudioManager> _audio;
    CachedService<AbstractHapticController> _haptics;
    int _pendingToValue = 0;
    std::function<void(int)> _pendingCounterTick;
    int _lastEmittedValue = 0;
    std::vector<CompletionSource<>> _completions;
    std::vector<bool> _flying;
    int _currentParticlesIndex = 0;
    int _pendingParticlesCount = 0;
    Tween _vibration;
    Tween _iconPulse;
    Tween _bonusTween;
};

} // namespace Corvel
