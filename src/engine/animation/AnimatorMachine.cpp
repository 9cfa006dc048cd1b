/*
 * Runs an animator's layers through their states: it moves time and blends on, collects the events
 * passed and follows the routes that open. Names are resolved beforehand into a Plan of slots and
 * indices, shared by the machines of one controller, while parameter values and layers belong to
 * each machine. Advance plays a layer first and then looks for a way out of its state. Write
 * stamps changes with a rising counter, and a search that finds nothing open notes the count, so
 * that later updates can skip searching until a relevant parameter has changed.
 */
#include "engine/animation/AnimatorMachine.h"

#include "engine/runtime/Log.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace Corvel {
namespace {

// Stands both for a layer that is in no state and for a route that may leave from any state of its
// layer.
constexpr int NoState = -1;
/// A state without a clip lasts this long, so that its end can be reached.
constexpr float ShortestClip = 0.0001f;

bool IsTrigger(const AnimatorCondition& condition) {
    return condition.test == AnimatorCondition::Test::Trigger;
}

/// Whether the play from `from` to `to` passes the event. A loop that is lapped in one step reports it once.
bool Passes(const AnimationEvent& event, bool loop, double length, double from, double to) {
    // The step covers `from` up to but not including `to`, so an event on the border of two steps
    // is reported by the later one. The clip's end has no later step and is therefore included:
    // with length 1, a step from 0.9 to 1.0 reports an event at 1.0, and the step after it reports
    // nothing.
    if (!loop) {
        return from < length && from <= event.time && (event.time < to || to >= length);
    }
    // The first lap in which the event is not before `from`. With length 2, an event at 0.5 and a
    // step from 3 to 5, this is ceil(1.25) = 2, so the event falls at 4.5 and is passed; a step
    // from 3 to 4 would miss it.
    const double laps = std::max(std::ceil((from - event.time) / length), 0.0);
    return event.time + laps * length < to;
}

} // namespace

// The order matters. Routes are tried in the order they are added: first those of the states' own
// `when`, then the transitions, then `next`. Leaving routes can be indexed only when all routes
// exist, and `routeReads` can be sized only when all slots are known.
AnimatorMachine::Plan::Plan(std::shared_ptr<const AnimatorController> played) : controller(std::move(played)) {
    for (const AnimatorState& state : controller->states) {
        AddState(state);
    }
    AddTransitions();
    IndexLeavingRoutes();
    routeReads.assign(parameters.size(), false);
    for (const Route& route : routes) {
        for (const std::size_t slot : route.slots) {
            routeReads[slot] = true;
        }
    }
    // Each call appends to `leavingReads`, so the states must be taken in order for a state's
    // index to find its own entry.
    for (int state = 0; state < std::ssize(controller->states); ++state) {
        SummariseLeaving(state);
    }
}

void AnimatorMachine::Plan::AddState(const AnimatorState& state) {
    // The minimum length also keeps ClipTime and Passes from dividing by zero.
    StatePlan& plan = states.emplace_back(StatePlan{.events = state.clip.events,
                                                    .clipLength = std::max(state.clip.Length(), ShortestClip),
                                                    .speed = state.speed,
                                                    .loop = state.clip.loop,
                                                    .isScrubbed = state.scrub.has_value(),
                                                    .layer = state.layer,
                                                    .blend = state.blend});
    plan.speedSlot = SlotOf(state.speedParameter);
    plan.offsetSlot = SlotOf(state.offsetParameter);
    if (state.scrub) {
        plan.scrubSlot = SlotOf(state.scrub->parameter);
        plan.scrubFrom = state.scrub->from;
        plan.scrubTo = state.scrub->to;
    }
    // Counts up to the highest layer in use: states on layers 0 and 2 make three layers.
    layerCount = std::max(layerCount, static_cast<std::size_t>(state.layer) + 1);
    if (!state.when.empty()) {
        AddRoute({}, state.name, state.when, 0.f);
    }
}

void AnimatorMachine::Plan::AddTransitions() {
    for (const AnimatorTransition& transition : controller->transitions) {
        // An `after` above 0 is kept even without conditions, so 0.5 leaves halfway through the
        // clip instead of at its end.
        const bool waitsForEnd = transition.when.empty() && transition.after == 0.f;
        AddRoute(transition.from, transition.to, transition.when, waitsForEnd ? 1.f : transition.after);
    }
    for (const AnimatorState& state : controller->states) {
        if (!state.next.empty()) {
            AddRoute(state.name, state.next, {}, 1.f);
        }
    }
}

void AnimatorMachine::Plan::IndexLeavingRoutes() {
    // Most of an animator's routes cannot leave the state that it is in, and it looks for one at every update.
    for (int state = 0; state < std::ssize(states); ++state) {
        states[state].leavingStart = static_cast<std::uint32_t>(leaving.size());
        for (std::size_t index = 0; index < routes.size(); ++index) {
            const Route& route = routes[index];
            // A state may re-enter itself only by a trigger, because taking the route clears the
            // trigger. A flag that stays on would start the state over at each update.
            const bool fromAnywhere = route.from == NoState && states[route.to].layer == states[state].layer &&
                                      (route.to != state || std::ranges::any_of(route.when, IsTrigger));
            if (route.from == state || fromAnywhere) {
                leaving.push_back(index);
            }
        }
        states[state].leavingEnd = static_cast<std::uint32_t>(leaving.size());
    }
}

// A route with `after` above 0 can open by time alone, without a parameter changing. A state is
// timeless when it has no such route, no events, and no tracks unless a parameter scrubs them;
// then skipping its time changes nothing.
void AnimatorMachine::Plan::SummariseLeaving(int state) {
    bool inTime = false;
    std::vector<std::size_t> reads;
    StatePlan& plan = states[state];
    for (std::size_t each = plan.leavingStart; each < plan.leavingEnd; ++each) {
        const Route& route = routes[leaving[each]];
        inTime |= route.after > 0.f;
        reads.insert(reads.end(), route.slots.begin(), route.slots.end());
    }
    plan.leavesInTime = inTime;
    leavingReads.push_back(std::move(reads));
    const AnimatorState& played = controller->states[state];
    plan.isTimeless = !inTime && played.clip.events.empty() && (played.clip.tracks.empty() || played.scrub);
}

// When several states share a name, the first is found.
int AnimatorMachine::Plan::IndexOf(AnimatorId state) const {
    const auto& states = controller->states;
    const auto found = std::ranges::find_if(states, [state](const AnimatorState& each) { return state == each.name; });
    return found == states.end() ? NoState : static_cast<int>(found - states.begin());
}

std::size_t AnimatorMachine::Plan::Find(AnimatorId parameter) const {
    const auto found = std::ranges::find(parameters, parameter);
    return found == parameters.end() ? NoSlot : static_cast<std::size_t>(found - parameters.begin());
}

std::size_t AnimatorMachine::Plan::SlotOf(AnimatorId parameter) {
    if (const std::size_t known = Find(parameter); known != NoSlot) {
        return known;
    }
    parameters.push_back(parameter);
    return parameters.size() - 1;
}

std::size_t AnimatorMachine::Plan::SlotOf(const std::optional<AnimatorId>& parameter) {
    return parameter ? SlotOf(*parameter) : NoSlot;
}

void AnimatorMachine::Plan::AddRoute(const std::string& from, const std::string& to,
                                     std::span<const AnimatorCondition> when, float after) {
    Route route{from.empty() ? NoState : IndexOf(from), IndexOf(to), when, {}, after};
    // An empty `from` is valid and means any state. A route with an unknown name is logged and
    // dropped, and the rest of the plan is still built.
    if (route.to == NoState || (route.from == NoState && !from.empty())) {
        Log::Error("The animator transition from '" + from + "' to '" + to + "' names a state that does not exist.");
        return;
    }
    // `slots[i]` belongs to `when[i]`; IsOpen and TakeOpenRoute rely on the two running in
    // parallel.
    for (const AnimatorCondition& condition : when) {
        route.slots.push_back(SlotOf(condition.parameter));
    }
    routes.push_back(std::move(route));
}

std::shared_ptr<const AnimatorMachine::Plan>
AnimatorMachine::PlanOf(std::shared_ptr<const AnimatorController> controller) {
    // Looked up by address alone: a plan holds its controller, so no other controller takes the address while the
    // plan lives, and a plan that has gone is made again.
    static std::unordered_map<const AnimatorController*, std::weak_ptr<const Plan>> plans;
    std::weak_ptr<const Plan>& known = plans[controller.get()];
    if (std::shared_ptr<const Plan> plan = known.lock()) {
        return plan;
    }
    auto plan = std::make_shared<const Plan>(std::move(controller));
    // Stored before the sweep below, which would otherwise take the new entry for an expired one
    // and erase it.
    known = plan;
    std::erase_if(plans, [](const auto& entry) { return entry.second.expired(); });
    return plan;
}

AnimatorMachine::AnimatorMachine(std::shared_ptr<const AnimatorController> controller)
    : _plan(PlanOf(std::move(controller))) {
    _layers.resize(_plan->layerCount);
    // Copied in the plan's order, so that a plan's slot is also an index here. Parameters that
    // only this machine knows are added behind them.
    for (const AnimatorId parameter : _plan->parameters) {
        _parameters.push_back({parameter});
    }
    Reset();
}

// `unset` is returned both for an unknown parameter and for a known one without a value.
float AnimatorMachine::Get(AnimatorId parameter, float unset) const {
    const std::size_t slot = Find(parameter);
    return slot == NoSlot ? unset : Read(slot, unset);
}

void AnimatorMachine::Set(AnimatorId parameter, float value) {
    Write(SlotOf(parameter), value);
}

void AnimatorMachine::Write(std::size_t slot, float value) {
    Parameter& parameter = _parameters[slot];
    // Writing the same value again leaves the stamp alone and so causes no new search. The first
    // write counts as a change even if it is 0.
    if (!parameter.isSet || parameter.value != value) {
        parameter.changedAt = ++_changes;
        // Slots beyond the plan's table are the machine's own, which no route reads.
        if (slot < _plan->routeReads.size() && _plan->routeReads[slot]) {
            _routeReadChangedAt = _changes;
        }
    }
    parameter.value = value;
    parameter.isSet = true;
}

std::size_t AnimatorMachine::Find(AnimatorId parameter) const {
    if (const std::size_t named = _plan->Find(parameter); named != NoSlot) {
        return named;
    }
    const auto own = _parameters.begin() + static_cast<std::ptrdiff_t>(_plan->parameters.size());
    const auto found = std::ranges::find(own, _parameters.end(), parameter, &Parameter::id);
    return found == _parameters.end() ? NoSlot : static_cast<std::size_t>(found - _parameters.begin());
}

std::size_t AnimatorMachine::SlotOf(AnimatorId parameter) {
    if (const std::size_t known = Find(parameter); known != NoSlot) {
        return known;
    }
    _parameters.push_back({parameter});
    return _parameters.size() - 1;
}

float AnimatorMachine::Read(std::size_t slot, float unset) const {
    return _parameters[slot].isSet ? _parameters[slot].value : unset;
}

void AnimatorMachine::Reset() {
    for (Parameter& parameter : _parameters) {
        parameter.value = 0.f;
        parameter.isSet = false;
        // Stamped although the value is gone, so that routes found closed before the reset are
        // looked at again.
        parameter.changedAt = ++_changes;
    }
    _routeReadChangedAt = _changes;
    for (const AnimatorParameter& initial : _plan->controller->defaults) {
        Set(initial.id, initial.value);
    }
    // Backwards, so that each layer ends up in its first state.
    for (int state = static_cast<int>(_plan->controller->states.size()) - 1; state >= 0; --state) {
        // With three states on layers 0, 1 and 0, the order is 2, 1, 0: state 0 replaces state 2
        // on layer 0.
        EnterState(state, 0.f, 0.f);
    }
}

bool AnimatorMachine::Enter(AnimatorId state, float normalizedTime, float blendSeconds) {
    const int index = IndexOf(state);
    if (index != NoState) {
        EnterState(index, normalizedTime, blendSeconds);
    }
    return index != NoState;
}

void AnimatorMachine::Advance(float seconds, std::vector<const AnimationEvent*>& reached) {
    for (AnimatorLayer& layer : _layers) {
        if (layer.state == NoState) {
            continue;
        }
        // Once blended in, a state whose time shows nowhere has nothing to play: a dial, or one without a clip.
        if (layer.blend < 1.f || !_plan->states[layer.state].isTimeless) {
            // Played before the routes are tried, so that a route waiting for the clip's end can
            // open in the very update that reaches it. Time beyond the end is not handed to the
            // next state, which starts at 0.
            Play(layer, seconds, reached);
        }
        TakeOpenRoute(layer);
    }
}

float AnimatorMachine::ClipTime(const AnimatorLayer& layer) const {
    const StatePlan& state = _plan->states[layer.state];
    const float length = state.clipLength;
    if (state.isScrubbed) {
        // With a range from 0 to 10 and a clip of 2 seconds, the value 5 shows second 1. Values
        // outside the range hold the start or the end.
        return length *
               std::clamp((Read(state.scrubSlot, 0.f) - state.scrubFrom) / (state.scrubTo - state.scrubFrom), 0.f, 1.f);
    }
    if (!state.loop) {
        return std::min(static_cast<float>(layer.time), length);
    }
    // Only the fraction of the laps counts: length 2, time 5 and offset 0.25 give 2.75 laps, which
    // shows second 1.5.
    const double laps = layer.time / length + (state.offsetSlot != NoSlot ? Read(state.offsetSlot, 0.f) : 0.f);
    return length * static_cast<float>(laps - std::floor(laps));
}

bool AnimatorMachine::StandsStill() const {
    return std::ranges::all_of(_layers, [this](const AnimatorLayer& layer) {
        return layer.state == NoState ||
               (_plan->states[layer.state].isTimeless && layer.blend >= 1.f && !MayHaveOpened(layer));
    });
}

// Replaces the whole layer, so `closedAt` returns to its default too, while `entries` counts on.
// Without blend seconds the blend starts at 1, which keeps Play from dividing by zero.
void AnimatorMachine::EnterState(int state, float normalizedTime, float blendSeconds) {
    AnimatorLayer& layer = _layers[_plan->states[state].layer];
    layer = {.time = static_cast<double>(normalizedTime) * _plan->states[state].clipLength,
             .state = state,
             .blend = blendSeconds > 0.f ? 0.f : 1.f,
             .blendSeconds = blendSeconds,
             .entries = layer.entries + 1};
    ++_entries;
}

void AnimatorMachine::Play(AnimatorLayer& layer, float seconds, std::vector<const AnimationEvent*>& reached) const {
    const StatePlan& state = _plan->states[layer.state];
    const float speed = state.speed * (state.speedSlot != NoSlot ? Read(state.speedSlot, 1.f) : 1.f);
    const double from = layer.time;
    // Time does not run backwards; a negative speed holds it still.
    layer.time += std::max(seconds * speed, 0.f);
    if (layer.blend < 1.f) {
        // Goes by `seconds` without the state's speed, so a slow state blends in as fast as a
        // quick one: 0.05 of 0.2 seconds adds 0.25.
        layer.blend = std::min(layer.blend + seconds / layer.blendSeconds, 1.f);
    }
    for (const AnimationEvent& event : state.events) {
        if (Passes(event, state.loop, state.clipLength, from, layer.time)) {
            reached.push_back(&event);
        }
    }
}

bool AnimatorMachine::IsOpen(const Route& route, const AnimatorLayer& layer) const {
    // `layer.time` is not wrapped by loops, so once this share has been played it stays reached. A
    // share of 0.5 of a 2 second clip means 1 second.
    if (layer.time < static_cast<double>(route.after) * _plan->states[layer.state].clipLength) {
        return false;
    }
    for (std::size_t i = 0; i < route.when.size(); ++i) {
        if (!route.when[i].Holds(Read(route.slots[i], 0.f))) {
            return false;
        }
    }
    return true;
}

bool AnimatorMachine::MayHaveOpened(const AnimatorLayer& layer) const {
    const auto state = static_cast<std::size_t>(layer.state);
    if (!layer.RoutesClosed() || _plan->states[state].leavesInTime) {
        return true;
    }
    // One comparison settles the usual case, in which no parameter read by any route has changed
    // since the search. Only then are this state's own slots checked: closed at 7, a change
    // stamped 8 calls for a new search.
    if (_routeReadChangedAt <= layer.closedAt) {
        return false;
    }
    return std::ranges::any_of(_plan->leavingReads[state],
                               [&](std::size_t slot) { return _parameters[slot].changedAt > layer.closedAt; });
}

void AnimatorMachine::TakeOpenRoute(AnimatorLayer& layer) {
    if (!MayHaveOpened(layer)) {
        return;
    }
    const StatePlan& state = _plan->states[layer.state];
    const std::span leaving =
        std::span(_plan->leaving).subspan(state.leavingStart, state.leavingEnd - state.leavingStart);
    // The first open route wins, in the order in which the plan added them.
    const auto open =
        std::ranges::find_if(leaving, [&](std::size_t each) { return IsOpen(_plan->routes[each], layer); });
    if (open == leaving.end()) {
        layer.closedAt = _changes;
        return;
    }
    const Route& route = _plan->routes[*open];
    for (std::size_t i = 0; i < route.when.size(); ++i) {
        if (IsTrigger(route.when[i])) {
            // Cleared at once, so a layer later in the same Advance no longer sees the trigger.
            // Flags and numbers keep their values.
            Write(route.slots[i], 0.f);
        }
    }
    EnterState(route.to, 0.f, _plan->states[route.to].blend);
}

} // namespace Corvel
