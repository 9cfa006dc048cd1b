/*
 * Builds the tracks of a clip, each with a path, a property name, a mode, curves and a function
 * that finds the property on a node. Making a track touches no node: the Bind functions run once
 * `bind` is called with one, and they answer with a getter, a setter and the object that these
 * depend on. The tracks for X, Y and Z of one property carry the same name and differ in the
 * channel that holds their curve.
 */
#include "engine/animation/AnimationTrack.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/tween/NodeProperties.h"
#include "engine/tween/SurfaceProperties.h"

#include <memory>
#include <utility>

namespace Corvel::Animate {
namespace {

using Binding = std::optional<BoundProperty>;

// For a rectangle, the subject is the RectTransform and `nodeValue` stays None, since x and y go
// through the anchored position instead of the node's local one.
Binding BindPosition(Node& node) {
    const Handle<RectTransform> rect = node.Get<RectTransform>();
    if (!rect) {
        return BoundProperty{node, NodeProperties::LocalPosition(node), NodeValue::Position};
    }
    const auto get = [rect] { return Vector3(rect->AnchoredPosition(), rect->Owner().LocalPosition().z); };
    const auto set = [rect](Vector3 position) {
        rect->SetAnchoredPosition(ToVector2(position));
        // Read only after the anchored position is set, so that the x and y that the node has by
        // then are kept and only z is replaced.
        rect->Owner().SetLocalPosition(ToVector3(ToVector2(rect->Owner().LocalPosition()), position.z));
    };
    return BoundProperty{rect, TweenProperty::Of<Vector3>(get, set)};
}

// Getter and setter share one remembered triple, which begins as the node's angles at binding. A
// turn made by other code later does not show in what is read.
Binding BindRotation(Node& node) {
    // Remembered, because angles that are read back from a rotation may be another three than were written.
    const auto angles = std::make_shared<Vector3>(node.LocalEulerAngles());
    const auto set = [&node, angles](Vector3 degrees) {
        *angles = degrees;
        node.SetLocalEulerAngles(degrees);
    };
    return BoundProperty{node, TweenProperty::Of<Vector3>([angles] { return *angles; }, set), NodeValue::EulerAngles};
}

Binding BindScale(Node& node) {
    return BoundProperty{node, NodeProperties::LocalScale(node), NodeValue::Scale};
}

Binding BindActive(Node& node) {
    // Exactly 0.5 counts as off. The node is held by reference, so these functions may run only
    // while it lives; hence it is the subject.
    return BoundProperty{node, TweenProperty::Of<float>([&node] { return node.ActiveSelf() ? 1.f : 0.f; },
                                                        [&node](float active) { node.SetActive(active > 0.5f); })};
}

// A graphic wins over a sprite when the node has both.
Binding BindTint(Node& node) {
    if (const Handle<Graphic> graphic = node.Get<Graphic>()) {
        return BoundProperty{graphic, SurfaceProperties::Tint(*graphic)};
    }
    if (const Handle<SpriteRenderer> sprite = node.Get<SpriteRenderer>()) {
        return BoundProperty{sprite, SurfaceProperties::Tint(*sprite)};
    }
    return std::nullopt;
}

Binding BindAlpha(Node& node) {
    if (const Handle<CanvasGroup> group = node.Get<CanvasGroup>()) {
        return BoundProperty{group, SurfaceProperties::Alpha(*group)};
    }
    Binding tint = BindTint(node);
    if (tint) {
        // Narrows the colour to its alpha; the subject stays the graphic or the sprite.
        tint->property = tint->property.Channel(TweenValue::Alpha);
    }
    return tint;
}

// `channel` must be from 0 to 3, as the array does not check it. The other channels keep their
// empty curves.
AnimationTrack WithCurve(AnimationTrack track, int channel, AnimationCurve curve) {
    track.channels[channel] = std::move(curve);
    return track;
}

AnimationTrack PositionTrack(std::string path) {
    return {std::move(path), "position", TrackMode::Offset, BindPosition, {}};
}

AnimationTrack RotationTrack(std::string path) {
    return {std::move(path), "rotation", TrackMode::Offset, BindRotation, {}};
}

AnimationTrack ScaleTrack(std::string path) {
    return {std::move(path), "scale", TrackMode::Factor, BindScale, {}};
}

} // namespace

AnimationTrack MoveX(std::string path, AnimationCurve offset) {
    return WithCurve(PositionTrack(std::move(path)), TweenValue::X, std::move(offset));
}

AnimationTrack MoveY(std::string path, AnimationCurve offset) {
    return WithCurve(PositionTrack(std::move(path)), TweenValue::Y, std::move(offset));
}

AnimationTrack MoveZ(std::string path, AnimationCurve offset) {
    return WithCurve(PositionTrack(std::move(path)), TweenValue::Z, std::move(offset));
}

AnimationTrack RotateX(std::string path, AnimationCurve degrees) {
    return WithCurve(RotationTrack(std::move(path)), TweenValue::X, std::move(degrees));
}

AnimationTrack RotateY(std::string path, AnimationCurve degrees) {
    return WithCurve(RotationTrack(std::move(path)), TweenValue::Y, std::move(degrees));
}

AnimationTrack RotateZ(std::string path, AnimationCurve degrees) {
    return WithCurve(RotationTrack(std::move(path)), TweenValue::Z, std::move(degrees));
}

AnimationTrack ScaleX(std::string path, AnimationCurve factor) {
    return WithCurve(ScaleTrack(std::move(path)), TweenValue::X, std::move(factor));
}

AnimationTrack ScaleY(std::string path, AnimationCurve factor) {
    return WithCurve(ScaleTrack(std::move(path)), TweenValue::Y, std::move(factor));
}

AnimationTrack ScaleZ(std::string path, AnimationCurve factor) {
    return WithCurve(ScaleTrack(std::move(path)), TweenValue::Z, std::move(factor));
}

AnimationTrack Scale(std::string path, AnimationCurve factor) {
    AnimationTrack track = ScaleTrack(std::move(path));
    // Braces evaluate from left to right, so both copies are made before the curve is moved from.
    track.channels = {factor, factor, std::move(factor)};
    return track;
}

AnimationTrack Active(std::string path, std::vector<Keyframe> keys) {
    return {std::move(path), "node", TrackMode::Absolute, BindActive, {AnimationCurve::Steps(std::move(keys))}};
}

AnimationTrack Alpha(std::string path, AnimationCurve alpha) {
    return {std::move(path), "alpha", TrackMode::Absolute, BindAlpha, {std::move(alpha)}};
}

} // namespace Corvel::Animate
