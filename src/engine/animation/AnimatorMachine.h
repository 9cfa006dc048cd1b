#pragma once

#include "engine/animation/AnimatorController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Corvel {

/// Where one layer of an animator stands.
struct AnimatorLayer {
    /// `closedAt` while the routes that leave the state have not been found closed since it was entered.
    static constexpr std::uint64_t RoutesUnclosed = ~std::uint64_t{0};

    /// Seconds of the clip played so far, over all its loops. It stands still in a state whose time shows nowhere.
    double time = 0.0;
    /// The routes that leave the state were all found closed when the machine's count of changes was this, which
    /// the count never reaches otherwise. Entering a state forgets it. Kept here, beside what the machine reads of
    /// the layer in every update; one word for both the flag and the count keeps a layer to 32 bytes, so that two
    /// share a cache line.
    std::uint64_t closedAt = RoutesUnclosed;
    /// The index of its state, or -1 for a layer without states.
    int state = -1;
    /// How far the pose of the state before has given way, 0..1, and the seconds that this takes.
    float blend = 1.f;
    float blendSeconds = 0.f;
    /// Changes each time a state is entered.
    int entries = 0;

    bool RoutesClosed() const { return closedAt != RoutesUnclosed; }
};
static_assert(sizeof(AnimatorLayer) == 32);

/// The state machine of an animator: parameters, time, transitions and events. It touches no node.
class AnimatorMachine {
public:
    explicit AnimatorMachine(std::shared_ptr<const AnimatorController> controller);

    const std::shared_ptr<const AnimatorController>& Controller() const { return _plan->controller; }
    std::span<const AnimatorLayer> Layers() const { return _layers; }
    /// Changes each time a state is entered on any layer.
    std::uint64_t Entries() const { return _entries; }

    float Get(AnimatorId parameter, float unset = 0.f) const;
    void Set(AnimatorId parameter, float value);

    /// Back to the first states and the default parameters.
    void Reset();
    /// Returns false when there is no such state.
    bool Enter(AnimatorId state, float normalizedTime, float blendSeconds);
    /// Adds the events that the clips pass to `reached`; they point into the controller.
    void Advance(float seconds, std::vector<const AnimationEvent*>& reached);

    /// The moment of the layer's clip that shows now.
    float ClipTime(const AnimatorLayer& layer) const;
    /// Every layer is blended into a state whose time shows nowhere, and no route out can open until a parameter is
    /// set or a state is entered: advancing it would change nothing.
    bool StandsStill() const;

private:
    /// A transition with its states looked up; `from` is -1 for any state.
    struct Route {
        int from;
        int to;
        std::span<const AnimatorCondition> when;
        /// The place in `_parameters` of each condition's parameter.
        std::vector<std::size_t> slots;
        float after;
    };
    /// One that was never set reads as the caller's fallback.
    struct Parameter {
        AnimatorId id;
        float value = 0.f;
        bool isSet = false;
        /// The machine's count of changes when this one last changed.
        std::uint64_t changedAt = 0;
    };
    static constexpr std::size_t NoSlot = static_cast<std::size_t>(-1);

    /// What an update reads of one state, in one place: the controller's states are large, and the machine looks at
    /// its own states' in every update.
    struct StatePlan {
        std::span<const AnimationEvent> events;
        /// The clip's, at least `ShortestClip`.
        float clipLength = 0.f;
        float speed = 1.f;
        float scrubFrom = 0.f;
        float scrubTo = 1.f;
        /// The places of the parameters that it reads as it plays, or `NoSlot`.
        std::size_t speedSlot = NoSlot;
        std::size_t offsetSlot = NoSlot;
        std::size_t scrubSlot = NoSlot;
        /// The routes that may leave it: those of `Plan::leaving` from `leavingStart` to `leavingEnd`.
        std::uint32_t leavingStart = 0;
        std::uint32_t leavingEnd = 0;
        bool loop = false;
        bool isScrubbed = false;
        /// A route that leaves it waits for a share of its clip.
        bool leavesInTime = false;
        /// Its time shows nowhere, since it has no events, no route that waits for its clip, and no tracks unless a
        /// parameter scrubs them.
        bool isTimeless = false;
        int layer = 0;
        float blend = 0.f;
    };

    /// What a controller's states and transitions come to, worked out once and shared by every machine that plays it.
    /// The controller must not change while it is played, as its transitions' conditions are read in place.
    struct Plan {
        explicit Plan(std::shared_ptr<const AnimatorController> played);

        int IndexOf(AnimatorId state) const;
        /// The place of a parameter that the controller names, or `NoSlot`.
        std::size_t Find(AnimatorId parameter) const;
        std::size_t SlotOf(AnimatorId parameter);
        std::size_t SlotOf(const std::optional<AnimatorId>& parameter);
        void AddRoute(const std::string& from, const std::string& to, std::span<const AnimatorCondition> when,
                      float after);
        /// Its parameters, its clip's length and its layer, and the route into it when it has conditions of its own.
        void AddState(const AnimatorState& state);
        /// The transitions, then each state's route on to its `next` at the end of its clip.
        void AddTransitions();
        void IndexLeavingRoutes();
        /// Fills in the state's `leavesInTime`, `isTimeless` and `leavingReads`.
        void SummariseLeaving(int state);

        std::shared_ptr<const AnimatorController> controller;
        /// The parameters that the controller names, in the places where each machine starts its own.
        std::vector<AnimatorId> parameters;
        std::size_t layerCount = 0;
        /// By the controller's states.
        std::vector<StatePlan> states;
        std::vector<Route> routes;
        /// For each state, the routes that may leave it, in the order of `routes`.
        std::vector<std::size_t> leaving;
        /// For each state, the parameters that the routes that leave it read.
        std::vector<std::vector<std::size_t>> leavingReads;
        /// For each parameter of `parameters`, whether some route reads it.
        std::vector<bool> routeReads;
    };

    /// The plan that the live machines of this controller share, or a new one.
    static std::shared_ptr<const Plan> PlanOf(std::shared_ptr<const AnimatorController> controller);

    int IndexOf(AnimatorId state) const { return _plan->IndexOf(state); }
    /// The place of the parameter, or `NoSlot`. Those that the controller names are looked up in the shared plan, whose
    /// names stay in the cache, so that only the one asked for is read of this machine's own.
    std::size_t Find(AnimatorId parameter) const;
    /// Adds the parameter if it is new.
    std::size_t SlotOf(AnimatorId parameter);
    float Read(std::size_t slot, float unset) const;
    void EnterState(int state, float normalizedTime, float blendSeconds);
    void Play(AnimatorLayer& layer, float seconds, std::vector<const AnimationEvent*>& reached) const;
    /// For a route that leaves the layer's state.
    bool IsOpen(const Route& route, const AnimatorLayer& layer) const;
    /// A layer whose routes were all closed stays so until its state, a parameter that they read or, for a route that
    /// waits for its clip, the time moves on.
    void TakeOpenRoute(AnimatorLayer& layer);
    bool MayHaveOpened(const AnimatorLayer& layer) const;
    void Write(std::size_t slot, float value);

    // What every update reads comes first, so that it shares a cache line with as little else as may be.
    std::vector<AnimatorLayer> _layers;
    std::shared_ptr<const Plan> _plan;
    std::uint64_t _entries = 0;
    /// The count of changes when a parameter that some route reads last changed.
    std::uint64_t _routeReadChangedAt = 0;
    std::uint64_t _changes = 0;
    /// Those that the controller names come first and stay in place, so that routes and states find theirs at once.
    std::vector<Parameter> _parameters;
};

} // namespace Corvel
