#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/data/NameHash.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// The name of a parameter or a state, hashed; a `constexpr` one costs nothing at run time.
class AnimatorId {
public:
    constexpr AnimatorId(std::string_view name) : _hash(HashName(name)) {}
    constexpr AnimatorId(const char* name) : AnimatorId(std::string_view(name)) {}
    constexpr AnimatorId(const std::string& name) : AnimatorId(std::string_view(name)) {}

    constexpr bool operator==(const AnimatorId&) const = default;

private:
    std::uint64_t _hash;
};

/// Flags, whole numbers and triggers are kept as floats too. One that was never set is 0.
struct AnimatorParameter {
    AnimatorId id;
    float value = 0.f;
};

/// A test of one parameter. Make them with the functions of `When`.
struct AnimatorCondition {
    enum class Test { Trigger, Equal, NotEqual };

    bool Holds(float parameterValue) const;

    AnimatorId parameter;
    Test test;
    float value = 0.f;
};

namespace When {
/// The trigger is used up by the change of state that it allows.
AnimatorCondition Trigger(AnimatorId parameter);
AnimatorCondition On(AnimatorId flag);
AnimatorCondition Off(AnimatorId flag);
AnimatorCondition Equal(AnimatorId parameter, int value);
AnimatorCondition NotEqual(AnimatorId parameter, int value);
} // namespace When

/// Shows a clip at a point that a parameter picks, instead of playing it: `from` is its start and `to` its end.
struct AnimatorScrub {
    AnimatorId parameter;
    float from = 0.f;
    float to = 1.f;
};

struct AnimatorState {
    std::string name{};
    /// The state is entered from any other of its layer when all of these hold; by a trigger, also from itself.
    std::vector<AnimatorCondition> when{};
    /// The state that follows when the clip ends.
    std::string next{};
    /// The seconds over which the pose before it gives way to this one.
    float blend = 0.f;
    /// Layers run side by side, and what they do to the pose adds up. Each begins in its first state.
    int layer = 0;
    float speed = 1.f;
    /// Multiplies `speed`; counts as 1 until it is set.
    std::optional<AnimatorId> speedParameter{};
    /// Shifts a looping clip by a share of its length, so that a crowd does not move in step.
    std::optional<AnimatorId> offsetParameter{};
    std::optional<AnimatorScrub> scrub{};
    AnimationClip clip{};
};

/// A way from one state to another. Without conditions it is taken when the clip ends.
struct AnimatorTransition {
    std::string from{};
    std::string to{};
    std::vector<AnimatorCondition> when{};
    /// Not before this share of the clip has played.
    float after = 0.f;
};

/// The states of an animator and the ways between them. Animators share one, and never change it.
struct AnimatorController {
    /// Puts `clip` in the place of every clip of that name; a clip without a name goes by its state's.
    void ReplaceClip(std::string_view clipName, const AnimationClip& clip);

    std::vector<AnimatorState> states{};
    std::vector<AnimatorTransition> transitions{};
    /// Only those that do not start at 0.
    std::vector<AnimatorParameter> defaults{};
};

} // namespace Corvel
