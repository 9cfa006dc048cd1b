/*
 * Gives the minimap's icon controller a thin handle on one marker, through which it moves, turns,
 * tints and shows it.
 */
#pragma once

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Corvel {

/// A player's marker on the minimap.
class GameplayMinimapIconView final : public Component {
public:
    GameplayMinimapIconView(CanvasGroup& group, Image& colorableImage)
        : _canvasGroup(group), _colorableImage(colorableImage) {}

    void SetColor(const Color& color) const { _colorableImage->SetColor(color); }
    void SetLocalPosition(Vector2 position) const { Owner().SetLocalPosition({position, 0.f}); }
    void SetRotationZ(float degrees) const { Owner().SetLocalEulerAngles({0.f, 0.f, degrees}); }
    // Visibility goes through the group's alpha, so the node stays active and the marker's parts
    // fade together, without the cost of switching nodes on and off.
    void SetVisibleState(bool visible) const { _canvasGroup->SetAlpha(visible ? 1.f : 0.f); }

private:
    Handle<CanvasGroup> _canvasGroup;
    Handle<Image> _colorableImage;
};

} // namespace Corvel
