/*
 * Flies trophies to a counter and counts it up as they land. A caller sets the tick and the range
 * with SetCounterValuesToAnimate, then awaits PlayAsync, which starts one emitter; that emitter's
 * events move the counter and complete the await. The counter's state is shared by all the
 * emitters, while each has its own completion and flying flag.
 */
#include "social/partyleaderboards/widgets/TrophiesFlyAnimation.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/RectTransform.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Corvel {
namespace {

constexpr float ArrivalVibrationSeconds = 1.f;
constexpr float IconPulseScale = 1.15f;
constexpr float IconPulseSeconds = 0.12f;

} // namespace

// The emitters must be in place before this runs, as both per-emitter lists take their size from
// them.
void TrophiesFlyAnimation::OnWake() {
    _completions.resize(_trophyParticles.size());
    _flying.assign(_trophyParticles.size(), false);
    for (std::size_t i = 0; i < _trophyParticles.size(); ++i) {
        ParticleImage& emitter = *_trophyParticles[i];
        emitter.AnyParticleFinished.Subscribe(this, &TrophiesFlyAnimation::OnParticleFinished);
        emitter.FirstParticleFinished.Subscribe(this, &TrophiesFlyAnimation::OnFirstParticleArrived);
        // Only this event needs to know its emitter, as it frees that slot and completes its
        // flight.
        emitter.LastParticleFinished.Subscribe(this, [this, i] { OnLastParticleArrived(static_cast<int>(i)); });
    }
}

void TrophiesFlyAnimation::SetCounterValuesToAnimate(int fromValue, int toValue) {
    _pendingToValue = toValue;
    _lastEmittedValue = fromValue;
    // From 10 to 50 gives 30 counted landings, which lead to 40; OnLastParticleArrived then jumps
    // to 50.
    _pendingParticlesCount = std::min(toValue - fromValue, MaxParticles);
}

void TrophiesFlyAnimation::Tick(int value) const {
    if (_pendingCounterTick) {
        _pendingCounterTick(value);
    }
}

Task<> TrophiesFlyAnimation::PlayAsync(Handle<RectTransform> from, Handle<RectTransform> to, int fromValue, int toValue,
                                       CancellationToken token) {
    // Nothing flies when the value stays the same, but the counter is still told it.
    if (fromValue == toValue) {
        Tick(fromValue);
        co_return;
    }
    const int count = static_cast<int>(_trophyParticles.size());
    // Advances before use: with two emitters the first flight takes index 1, the next index 0.
    _currentParticlesIndex = (_currentParticlesIndex + 1) % count;
    const int index = _currentParticlesIndex;
    ParticleImage& emitter = *_trophyParticles[static_cast<std::size_t>(index)];
    // Clears what is left of an earlier flight on this emitter before it is used again.
    emitter.StopAndClear();

    CompletionSource<> landed;
    _completions[static_cast<std::size_t>(index)] = landed;
    _flying[static_cast<std::size_t>(index)] = true;

    const Vector3 start = from->Owner().Position();
    // Only x and y come from the start; the emitter keeps its own depth.
    emitter.Owner().SetPosition({start.x, start.y, emitter.Owner().Position().z});
    emitter.SetAttractor(&to->Owner());
    // Kept between 1 and MaxParticles: a gain of 3 asks for 3, a gain of 45 for 30, and a falling
    // value for 1.
    emitter.Effect().rateOverLifetime = static_cast<float>(std::min(std::max(toValue - fromValue, 1), MaxParticles));
    emitter.Play();

    // Cancelling one flight's token ends the others too, since CancelAll clears every emitter.
    const CancellationRegistration cancel = token.Register([this] { CancelAll(); });
    co_await landed.GetTask().WithCancellation(token);
}

void TrophiesFlyAnimation::PlayBonusTrophiesAnimation() {
    Node& bonus = *_bonusTrophies;
    // An earlier run must stop first, or its closing callback could hide the sign in the middle of
    // this one.
    _bonusTween.Kill();
    bonus.SetActive(true);
    bonus.SetLocalScale(0.f);
    _bonusTween = Tween::Sequence()
                      .Append(Tween::Scale(bonus, 1.f, 0.3f).Ease(Ease::OutBack))
                      .AppendInterval(0.6f)
                      .Append(Tween::Scale(bonus, 0.f, 0.2f).Ease(Ease::InBack))
                      .AppendCallback(this, [this] { _bonusTrophies->SetActive(false); });
}

void TrophiesFlyAnimation::OnParticleFinished() {
    --_pendingParticlesCount;
    // Lowered before the test, so with 3 pending the landings leave 2, 1 and 0 and all count. A
    // fourth leaves -1 and only makes the sound.
    if (_pendingParticlesCount >= 0) {
        ++_lastEmittedValue;
        Tick(_lastEmittedValue);
    }
    _audio->Play("Xp_Counter");
}

void TrophiesFlyAnimation::OnFirstParticleArrived() {
    _vibration.Kill();
    _vibration = _haptics->PlayDuration(ArrivalVibrationSeconds);
    _iconPulse.Kill();
    // Loops without end; the last landing of all the flights stops it.
    _iconPulse = Tween::Scale(*_trophyIcon, IconPulseScale, IconPulseSeconds).Loops(-1, LoopMode::Yoyo);
    _trophyIconParticle->Play();
}

void TrophiesFlyAnimation::OnLastParticleArrived(int emitter) {
    _vibration.Kill();
    const auto slot = static_cast<std::size_t>(emitter);
    _flying[slot] = false;
    // The counter, confetti sound and icon wait for the other flights, but this flight's own await
    // completes below either way.
    if (IsAllParticlesFinished(emitter)) {
        // The count ends where it must, also when fewer particles flew than trophies were won.
        Tick(_pendingToValue);
        _audio->Play("ConfettiSmall");
        _iconPulse.Kill();
        // A killed pulse can leave the icon anywhere up to 1.15, so its scale is put back.
        _trophyIcon->SetLocalScale(1.f);
        _trophyIconParticle->Stop();
    }
    _completions[slot].TrySetResult();
}

bool TrophiesFlyAnimation::IsAllParticlesFinished(int except) const {
    for (std::size_t i = 0; i < _flying.size(); ++i) {
        if (static_cast<int>(i) != except && _flying[i]) {
            return false;
        }
    }
    return true;
}

void TrophiesFlyAnimation::CancelAll() {
    for (const auto& emitter : _trophyParticles) {
        emitter->StopAndClear();
    }
    _flying.assign(_flying.size(), false);
    _vibration.Kill();
    // The landings that were cut off can no longer count, so the counter goes straight to its end.
    Tick(_pendingToValue);
    for (auto& completion : _completions) {
        completion.TrySetCancelled();
        // A fresh source, so that the slot no longer holds the cancelled one.
        completion = {};
    }
}

void TrophiesFlyAnimation::OnDispose() {
    for (const auto& emitter : _trophyParticles) {
        // An emitter may already be gone when this is disposed.
        if (!emitter) {
            continue;
        }
        emitter->AnyParticleFinished.UnsubscribeAll(this);
        emitter->FirstParticleFinished.UnsubscribeAll(this);
        emitter->LastParticleFinished.UnsubscribeAll(this);
        emitter->StopAndClear();
    }
    _vibration.Kill();
    _iconPulse.Kill();
    _bonusTween.Kill();
    for (auto& completion : _completions) {
        completion.TrySetCancelled();
    }
    // Dropped so that whatever the callback captured is not reached through this object again.
    _pendingCounterTick = {};
}

} // namespace Corvel
