#pragma once

#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/OwnedCall.h"
#include "utils/timeline/TweenBase.h"

#include <concepts>
#include <memory>
#include <string_view>
#include <vector>

namespace Corvel {

enum class LoopType { None, Loop, PingPong };

struct TimelineOptions {
    bool playOnAwake = false;
    LoopType loop = LoopType::None;
    bool ignoreTimeScale = false;
    float speed = 1.f;
    /// The least length; the timeline always lasts to the end of its last tween.
    float duration = 0.f;
};

/// A timeline of tweens with fixed start and end values, which a template sets up once and a view then plays forward
/// and backward. It is enabled exactly while it runs.
///
///     auto& show = node.Add<TweenAnimation>();
///     show.Add(TweenLocalScale(panel, Vector3(0.f), Vector3(1.f), {.duration = 0.3f, .ease = Ease::OutBack}));
class TweenAnimation final : public Component {
public:
    Event<> OnPlayForwardFinished;
    Event<> OnPlayBackwardFinished;

    explicit TweenAnimation(const TimelineOptions& options = {}) : _options(options), _duration(options.duration) {}

    template <std::derived_from<TweenBase> T>
    T& Add(T tween) {
        return static_cast<T&>(Adopt(std::make_unique<T>(std::move(tween))));
    }
    /// Makes `dependantTween` start when `mainTween` ends. Refuses a link that would close a circle.
    bool SetTweenLink(TweenBase& mainTween, TweenBase& dependantTween);

    /// These answer null when there is none.
    TweenBase* GetTweenById(std::string_view guid) const;
    TweenBase* GetTweenByIndex(int index) const;
    template <class T = TweenBase>
    T* GetTweenByNameOverride(std::string_view overrideName) const {
        return dynamic_cast<T*>(FindByName(overrideName));
    }

    /// From the start. Not animated, it jumps to the end.
    TweenAnimation& Play(bool animated = true);
    TweenAnimation& Play(const Object* owner, Action onComplete) {
        return WithOnComplete(owner, std::move(onComplete)).Play();
    }
    /// From the end. Not animated, it jumps to the start.
    TweenAnimation& PlayBackward(bool animated = true);
    TweenAnimation& PlayBackward(const Object* owner, Action onComplete) {
        return WithOnComplete(owner, std::move(onComplete)).PlayBackward();
    }
    void SetInitialState() { PlayBackward(/*animated=*/false); }
    void SetFinalState() { Play(/*animated=*/false); }
    /// Halts, and shows the start.
    void Stop();
    void Pause() { SetEnabled(false); }
    void Resume();

    /// Waits this long, once, before its time moves.
    TweenAnimation& SetDelay(float delay);
    /// Runs at the next end of a cycle, and is then forgotten.
    TweenAnimation& WithOnComplete(const Object* owner, Action onComplete);

    /// Shows a moment, reached by a step of `deltaTime`, without moving the timeline's own time.
    void SetTime(float time, float deltaTime = 0.f);
    /// Shows a moment and goes on from there.
    void Scrub(float time);

    TimelineOptions& Options() { return _options; }
    float Duration() const { return _duration; }
    void SetDuration(float duration) { _duration = duration; }
    bool IsInStartState() const;
    bool IsInEndState() const;

    void EnsureDuration();
    void RecalculateDelays();

private:
    enum class Order { EarliestEndFirst, LatestEndFirst };

    void OnWake() override;
    void OnUpdate() override;

    TweenBase& Adopt(std::unique_ptr<TweenBase> tween);
    TweenBase* FindByName(std::string_view overrideName) const;
    std::ptrdiff_t IndexOf(const TweenBase& tween) const;
    float GetLinkedDelay(TweenBase& tween) const;
    template <class Visit>
    void VisitInOrder(Order order, const Visit& visit);
    void JumpTo(float time, float deltaTime, Order order);
    void FinishCycle();

    std::vector<std::unique_ptr<TweenBase>> _tweens;
    std::vector<TweenBase*> _reorderBuffer;
    TimelineOptions _options;
    OwnedCall _onComplete;
    float _duration;
    float _animationDelay = 0.f;
    float _currentTime = 0.f;
    float _direction = 1.f;
    bool _hasPlayed = false;
};

} // namespace Corvel
