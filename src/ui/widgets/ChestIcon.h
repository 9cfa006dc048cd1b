#pragma once

#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <optional>

namespace Corvel {

class Canvas;

/// Flies the chest on its node to the middle of the screen and grows it, before the chest is opened.
class ChestIcon final : public Component {
public:
    static constexpr float DefaultTransitionDuration = 0.5f;

    /// Empty for the middle of the screen.
    Handle<Node> ZoomInTarget;

    /// `onComplete` runs once, also when the icon is hidden on the way.
    void PrepareForChestOpening(float duration, Action onComplete);
    /// Puts it back.
    void ResetState();

private:
    struct Pose {
        Vector3 LocalPosition;
        Vector2 Size;
        Quaternion Rotation;
    };

    void OnDisable() override { _animation.Kill(); }
    void LiftOverEverything();

    std::optional<Pose> _initial;
    Handle<Canvas> _tempCanvas;
    Tween _animation;
};

} // namespace Corvel
