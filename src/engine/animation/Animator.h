#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/OwnedCall.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvel {

/// Plays the clips of a controller's states on its node and the nodes below. See docs/motion.md.
/// It runs first in the late update. Disabling it returns it to its first states and default parameters.
class Animator final : public Component {
public:
    /// Raised for every event of a playing clip, after the frame's pose has been written.
    Event<const AnimationEvent&> EventReached;

    static constexpr int LateUpdateOrder = -1000;

    Animator() = default;
    explicit Animator(AnimatorController controller) { SetController(std::move(controller)); }
    explicit Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

    /// Null when it has none.
    std::shared_ptr<const AnimatorController> Controller() const;
    void SetController(std::shared_ptr<const AnimatorController> controller);
    void SetController(AnimatorController controller);

    /// Calls `call` at every clip event of that name, for as long as `owner` lives.
    void OnEvent(std::string name, const Object* owner, Action call);

    void SetFloat(AnimatorId parameter, float value);
    void SetInteger(AnimatorId parameter, int value) { SetFloat(parameter, static_cast<float>(value)); }
    void SetBool(AnimatorId parameter, bool value) { SetFloat(parameter, value ? 1.f : 0.f); }
    /// It stays set until a change of state uses it up.
    void SetTrigger(AnimatorId parameter) { SetBool(parameter, true); }
    void ResetTrigger(AnimatorId parameter) { SetBool(parameter, false); }
    float GetFloat(AnimatorId parameter) const;
    bool GetBool(AnimatorId parameter) const { return GetFloat(parameter) != 0.f; }

    /// Enters a state, on its own layer, at a share of its clip. The pose shows at the next update or `Advance`.
    void Play(AnimatorId state, float normalizedTime = 0.f, float blendSeconds = 0.f);
    /// Back to the first states, the default parameters and the pose at rest.
    void Rebind();
    /// Moves on at once; `Advance(0)` shows the present pose.
    void Advance(float seconds);

    bool IsInState(AnimatorId state, int layer = 0) const;
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }
    /// Off at first: the nodes keep the pose that they had when the animator was disabled.
    void SetRestsWhenDisabled(bool rests) { _restsWhenDisabled = rests; }
    /// While no camera could see anything within that distance of its node, the clips play on, change state and
    /// raise their events, but the nodes are posed only once a camera could see them. Off at 0. For an animator whose
    /// nodes only show, and that nothing else moves.
    void SetCullingDistance(float distance) { _cullingDistance = distance; }
    float CullingDistance() const { return _cullingDistance; }

private:
    struct Playback;
    struct Listener {
        std::string name;
        OwnedCall call;
    };

    int UpdateOrder() const override { return LateUpdateOrder; }
    void OnLateUpdate() override;
    void OnDisable() override;
    void Announce(const AnimationEvent& event);
    bool MayBeSeen() const;
    void SetSettled(bool settled);

    // What an update reads, together.
    /// The last update left the machine standing still and the pose at rest, so that the next ones have nothing to do
    /// until a parameter is set, a state is played or the animator starts over.
    bool _isSettled = false;
    bool _unscaledTime = false;
    bool _restsWhenDisabled = false;
    float _speed = 1.f;
    float _cullingDistance = 0.f;
    /// Shared, since whatever a pose or an event sets off may replace the controller.
    std::shared_ptr<Playback> _playback;
    std::vector<Listener> _listeners;
};

} // namespace Corvel
