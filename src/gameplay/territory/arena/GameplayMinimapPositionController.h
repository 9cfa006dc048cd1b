#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class RectTransform;

/// Puts the minimap on the side of the screen that the player chose.
class GameplayMinimapPositionController final : public Component {
public:
    /// `left` and `right` only mark the two places.
    GameplayMinimapPositionController(RectTransform& container, RectTransform& left, RectTransform& right);

    /// Call when the minimap is shown.
    void Enable();

private:
    Handle<RectTransform> _minimapContainer;
    Handle<RectTransform> _minimapPositionLeft;
    Handle<RectTransform> _minimapPositionRight;
};

} // namespace Corvel
