#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorMachine.h"
#include "engine/animation/AnimatorPose.h"
#include "engine/render/Rendering.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentLoop.h"

#include <utility>

namespace Corvel {

struct Animator::Playback {
    explicit Playback(std::shared_ptr<const AnimatorController> controller) : machine(std::move(controller)) {}

    const AnimatorLayer* Layer(int index) const {
        const auto layers = machine.Layers();
        return index >= 0 && index < std::ssize(layers) && layers[index].state >= 0 ? &layers[index] : nullptr;
    }

    // In the order that an update reads them, so that one at rest touches few cache lines.
    AnimatorMachine machine;
    std::vector<const AnimationEvent*> reached;
    /// Bound at the first update, by when a template has finished building its nodes.
    AnimatorPose pose;
};

std::shared_ptr<const AnimatorController> Animator::Controller() const {
    return _playback ? _playback->machine.Controller() : nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    Rebind();
    SetSettled(false);
    _playback = controller ? std::make_shared<Playback>(std::move(controller)) : nullptr;
}

void Animator::SetController(AnimatorController controller) {
    SetController(std::make_shared<const AnimatorController>(std::move(controller)));
}

void Animator::OnEvent(std::string name, const Object* owner, Action call) {
    _listeners.push_back({std::move(name), {owner, std::move(call)}});
}

void Animator::SetFloat(AnimatorId parameter, float value) {
    SetSettled(false);
    if (_playback) {
        _playback->machine.Set(parameter, value);
    }
}

float Animator::GetFloat(AnimatorId parameter) const {
    return _playback ? _playback->machine.Get(parameter) : 0.f;
}

void Animator::Play(AnimatorId state, float normalizedTime, float blendSeconds) {
    SetSettled(false);
    if (_playback && blendSeconds > 0.f) {
        // The blend starts from the pose of now, which a culled pose may not have worked out.
        _playback->pose.CatchUp(_playback->machine);
    }
    if (!_playback || !_playback->machine.Enter(state, normalizedTime, blendSeconds)) {
        Log::Error("The animator of " + Owner().Path() + " was asked for a state that it does not have.");
    }
}

void Animator::Rebind() {
    SetSettled(false);
    if (const auto playback = _playback) {
        playback->machine.Reset();
        playback->pose.ShowRest();
    }
}

void Animator::Advance(float seconds) {
    // Its time would move on in states that have nothing to show or report for it, and which no route leaves by it.
    if (_isSettled) {
        return;
    }
    const auto playback = _playback;
    if (!playback) {
        return;
    }
    if (!playback->pose.IsBound()) {
        playback->pose = AnimatorPose(Owner(), playback->machine);
    }
    // Taken out for the while, because a listener may advance this animator again.
    auto reached = std::exchange(playback->reached, {});
    playback->machine.Advance(seconds * _speed, reached);
    if (MayBeSeen()) {
        playback->pose.Show(playback->machine);
        // Not if what the pose wrote gave the animator another controller.
        SetSettled(playback == _playback && reached.empty() && playback->pose.ShowsRest() &&
                   playback->machine.StandsStill());
    } else {
        playback->pose.Follow(playback->machine);
    }
    for (const AnimationEvent* event : reached) {
        Announce(*event);
    }
    reached.clear();
    playback->reached = std::move(reached);
}

bool Animator::IsInState(AnimatorId state, int layer) const {
    const AnimatorLayer* found = _playback ? _playback->Layer(layer) : nullptr;
    return found && state == _playback->machine.Controller()->states[found->state].name;
}

bool Animator::MayBeSeen() const {
    if (_cullingDistance <= 0.f) {
        return true;
    }
    return Rendering::MayBeSeen(Owner().Position(), _cullingDistance, Owner().Layer());
}

// Most animators of a crowded arena stand still: they sleep off the late update until they are asked to move.
void Animator::SetSettled(bool settled) {
    if (std::exchange(_isSettled, settled) != settled) {
        ComponentLoop::SetAsleep(*this, Phase::LateUpdate, settled);
    }
}

void Animator::OnLateUpdate() {
    Advance(_unscaledTime ? Time::UnscaledDelta() : Time::Delta());
}

void Animator::OnDisable() {
    SetSettled(false);
    if (_restsWhenDisabled) {
        Rebind();
    } else if (_playback) {
        _playback->machine.Reset();
    }
}

void Animator::Announce(const AnimationEvent& event) {
    EventReached.Raise(event);
    for (std::size_t i = 0; i < _listeners.size(); ++i) {
        if (_listeners[i].name == event.name) {
            _listeners[i].call();
        }
    }
}

} // namespace Corvel
