#pragma once

#include "engine/animation/AnimatorController.h"

#include <memory>
#include <span>
#include <vector>

namespace Corvel {

/// Where one layer of an animator stands.
struct AnimatorLayer {
    /// The index of its state, or -1 for a layer without states.
    int state = -1;
    /// Seconds of the clip played so far, over all its loops.
    double time = 0.0;
    /// How far the pose of the state before has given way, 0..1, and the seconds that this takes.
    float blend = 1.f;
    float blendSeconds = 0.f;
    /// Changes each time a state is entered.
    int entries = 0;
};

/// The state machine of an animator: parameters, time, transitions and events. It touches no node.
class AnimatorMachine {
public:
    explicit AnimatorMachine(std::shared_ptr<const AnimatorController> controller);

    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
    std::span<const AnimatorLayer> Layers() const { return _layers; }

    float Get(AnimatorId parameter, float unset = 0.f) const;
    void Set(AnimatorId parameter, float value);

    /// Back to the first states and the default parameters.
    void Reset();
    /// Returns false when there is no such state.
    bool Enter(AnimatorId state, float normalizedTime, float blendSeconds);
    /// Adds the events that the clips pass to `reached`; they point into the controller.
    void Advance(float seconds, std::vector<const AnimationEvent*>& reached);

    float NormalizedTime(const AnimatorLayer& layer) const;
    /// The moment of the layer's clip that shows now.
    float ClipTime(const AnimatorLayer& layer) const;

private:
    /// A transition with its states looked up; `from` is -1 for any state.
    struct Route {
        int from;
        int to;
        std::span<const AnimatorCondition> when;
        float after;
    };

    int IndexOf(AnimatorId state) const;
    void AddRoute(const std::string& from, const std::string& to, std::span<const AnimatorCondition> when, float after);
    void EnterState(int state, float normalizedTime, float blendSeconds);
    void Play(AnimatorLayer& layer, float seconds, std::vector<const AnimationEvent*>& reached) const;
    /// For a route that leaves the layer's state.
    bool IsOpen(const Route& route, const AnimatorLayer& layer) const;
    void TakeOpenRoute(const AnimatorLayer& layer);

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<float> _clipLengths;
    std::vector<Route> _routes;
    /// For each state, the routes that may leave it, in the order of `_routes`: those of `_leaving` from
    /// `_leavingStart[state]` to `_leavingStart[state + 1]`.
    std::vector<std::size_t> _leaving;
    std::vector<std::size_t> _leavingStart;
    std::vector<AnimatorLayer> _layers;
    std::vector<AnimatorParameter> _parameters;
};

} // namespace Corvel
