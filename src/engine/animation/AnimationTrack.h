#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Gradient.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenValue.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Corvel {

/// How a track's keys relate to the value that the property had before the animator first touched it.
enum class TrackMode { Offset, Factor, Absolute };

/// Which of a node's own local values a property stands for.
enum class NodeValue : std::uint8_t { None, Position, EulerAngles, Scale };

/// A property found on a node, and the object that it lives and dies with.
struct BoundProperty {
    Handle<Object> subject;
    TweenProperty property;
    /// Set when `subject` is the node and `property` one of its local values, which an animator then reads and writes
    /// on the node itself: a pose of a crowd writes them in every frame. Euler angles read back what was last written.
    NodeValue nodeValue = NodeValue::None;
};

/// The curves of one property of one node. Make them with the functions of `Animate`.
struct AnimationTrack {
    static constexpr int ChannelCount = 4;

    /// From the animator's node, as "Body/Hat"; empty for that node itself.
    std::string path;
    /// Tracks with the same path and property name share one value.
    std::string propertyName;
    TrackMode mode = TrackMode::Absolute;
    /// Answers nothing when the node lacks the property.
    std::function<std::optional<BoundProperty>(Node&)> bind;
    /// A channel whose curve is empty is left alone.
    std::array<AnimationCurve, ChannelCount> channels;
};

/// Moves, turns and scales are relative to the node's pose at rest, so one clip fits any layout or character.
namespace Animate {

/// Added to the local position, or to the anchored position of a rectangle.
AnimationTrack MoveX(std::string path, AnimationCurve offset);
AnimationTrack MoveY(std::string path, AnimationCurve offset);
AnimationTrack MoveZ(std::string path, AnimationCurve offset);
AnimationTrack RotateX(std::string path, AnimationCurve degrees);
AnimationTrack RotateY(std::string path, AnimationCurve degrees);
AnimationTrack RotateZ(std::string path, AnimationCurve degrees);
AnimationTrack Scale(std::string path, AnimationCurve factor);
AnimationTrack ScaleX(std::string path, AnimationCurve factor);
AnimationTrack ScaleY(std::string path, AnimationCurve factor);
AnimationTrack ScaleZ(std::string path, AnimationCurve factor);

/// Each key switches the node on (1) or off (0).
AnimationTrack Active(std::string path, std::vector<Keyframe> keys);
/// Of the node's canvas group; without one, of its graphic or its sprite.
AnimationTrack Alpha(std::string path, AnimationCurve alpha);

/// Any number of any component: `Animate::Float<Light>("Lamp", "Intensity", &Light::Intensity, &Light::SetIntensity,
/// ...)`.
template <class T, class Get, class Set>
AnimationTrack Float(std::string path, std::string name, Get get, Set set, AnimationCurve value) {
    const auto bind = [get, set](Node& node) -> std::optional<BoundProperty> {
        const Handle<T> component = node.Get<T>();
        if (!component) {
            return std::nullopt;
        }
        return BoundProperty{component, TweenProperty::Member(*component, get, set)};
    };
    return {std::move(path), std::move(name), TrackMode::Absolute, bind, {std::move(value)}};
}

} // namespace Animate

} // namespace Corvel
