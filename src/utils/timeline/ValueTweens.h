#pragma once

#include "engine/animation/Gradient.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Node.h"
#include "utils/timeline/ShearImage.h"
#include "utils/timeline/TweenBase.h"

#include <functional>
#include <optional>
#include <vector>

namespace Corvel {

class Sprite;
class SpriteRenderer;
class TweenAnimation;

/// A timeline tween that takes one property of its target from `startValue` to `endValue`, and beyond them when its
/// curve overshoots. It does nothing once the target is gone.
template <class Target, class TValue>
class TargetedTween : public TweenBase {
public:
    using Value = TValue;

    TargetedTween(Handle<Target> target, Value startValue, Value endValue, TweenTiming timing)
        : TweenBase(std::move(timing)), target(std::move(target)), startValue(startValue), endValue(endValue) {}

    void SetFactor(float factor) override {
        if (target) {
            SetProperty(Lerp(factor));
        }
    }

    Handle<Target> target;
    Value startValue;
    Value endValue;

protected:
    virtual Value Property() const = 0;
    virtual void SetProperty(Value value) = 0;
    virtual Value Lerp(float factor) const { return startValue + (endValue - startValue) * factor; }
};

template <class Target>
using FloatTween = TargetedTween<Target, float>;

/// A skipped axis keeps whatever value the target has on it.
template <class Target, class Vector>
class VectorTween : public TargetedTween<Target, Vector> {
public:
    using TargetedTween<Target, Vector>::TargetedTween;

    bool skipX = false;
    bool skipY = false;
    bool skipZ = false;

protected:
    Vector Lerp(float factor) const override {
        const glm::vec<Vector::length(), bool> skipped(glm::bvec3(skipX, skipY, skipZ));
        return glm::mix(TargetedTween<Target, Vector>::Lerp(factor), this->Property(), skipped);
    }
};

template <class Target>
using Vector2Tween = VectorTween<Target, Vector2>;
template <class Target>
using Vector3Tween = VectorTween<Target, Vector3>;

template <class Target>
class ColorTween : public TargetedTween<Target, Color> {
public:
    using TargetedTween<Target, Color>::TargetedTween;

    /// Stands in for the start and end values.
    std::optional<Gradient> gradient;

protected:
    Color Lerp(float factor) const override {
        return gradient ? gradient->Evaluate(factor) : TargetedTween<Target, Color>::Lerp(factor);
    }
};

/// The tween of a property that its target has a getter and a setter for.
template <class Base, auto Get, auto Set>
class PropertyTween final : public Base {
public:
    using Base::Base;

private:
    typename Base::Value Property() const override { return std::invoke(Get, *this->target); }
    void SetProperty(typename Base::Value value) override { std::invoke(Set, *this->target, value); }
};

using TweenCanvasGroupFade = PropertyTween<FloatTween<CanvasGroup>, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha>;
using TweenColorProperty = PropertyTween<ColorTween<Graphic>, &Graphic::GetColor, &Graphic::SetColor>;
using ShearImageTween = PropertyTween<Vector2Tween<ShearImage>, &ShearImage::Shear, &ShearImage::SetShear>;
using TweenAnchoredPosition =
    PropertyTween<Vector2Tween<RectTransform>, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition>;
using TweenSizeDelta =
    PropertyTween<Vector2Tween<RectTransform>, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta>;
using TweenLocalPosition = PropertyTween<Vector3Tween<Node>, &Node::LocalPosition, &Node::SetLocalPosition>;
using TweenLocalRotation = PropertyTween<Vector3Tween<Node>, &Node::LocalEulerAngles, &Node::SetLocalEulerAngles>;
using TweenLocalScale =
    PropertyTween<Vector3Tween<Node>, &Node::LocalScale, static_cast<void (Node::*)(Vector3)>(&Node::SetLocalScale)>;
using TweenWorldPosition = PropertyTween<Vector3Tween<Node>, &Node::Position, &Node::SetPosition>;
using TweenWorldRotation = PropertyTween<Vector3Tween<Node>, &Node::EulerAngles, &Node::SetEulerAngles>;

/// Takes a node from the whole pose of one node to that of another. Nothing moves while either is missing.
class TweenTransform final : public FloatTween<Node> {
public:
    TweenTransform(Handle<Node> target, Handle<Node> from, Handle<Node> to, TweenTiming timing);

    Handle<Node> from;
    Handle<Node> to;

private:
    float Property() const override { return _progress; }
    void SetProperty(float progress) override;

    float _progress = 0.f;
};

struct FrameData {
    Ref<Sprite> sprite{};
    float relativeDuration = 1.f;
};

/// Shows its frames one after another.
class TweenSpriteSwap final : public FloatTween<SpriteRenderer> {
public:
    TweenSpriteSwap(Handle<SpriteRenderer> target, std::vector<FrameData> frames, TweenTiming timing);

    std::vector<FrameData> frames;

private:
    float Property() const override { return _innerProgress; }
    void SetProperty(float progress) override;

    float _innerProgress = 0.f;
};

/// Runs through another timeline, from its start to its end, in the time that this would take at its own speed.
class ChildAnimationTween final : public TweenBase {
public:
    explicit ChildAnimationTween(Handle<TweenAnimation> childAnimation, TweenTiming timing = {});

    float Duration() const override;
    void SetDuration(float duration) override;
    void SetFactor(float factor) override;

private:
    Handle<TweenAnimation> _childAnimation;
};

} // namespace Corvel
