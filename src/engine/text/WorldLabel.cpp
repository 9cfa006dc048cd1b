/*
 * Builds a child node with a world canvas and a label on it.
 */
#include "engine/text/WorldLabel.h"

#include "engine/canvas/Canvas.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"

namespace Corvel {

Ref<WorldLabel> WorldLabel::Build(Node& parent, Vector2 area) {
    Draft root(parent, "WorldLabel");
    auto& self = root->Add<WorldLabel>();

    Node& text = root->CreateChild("Text");
    // The canvas is measured in points and scaled back: an area 2 units wide becomes 200 points at
    // a scale of 0.01.
    text.SetLocalScale(1.f / PointsPerUnit);
    self._canvas = text.Add<Canvas>(CanvasSpace::World);
    self._canvas->SetReceivesPointer(false);
    self._canvas->GetRectTransform().SetSizeDelta(area * PointsPerUnit);
    self._label = text.Add<Label>();
    return root.Wake(self);
}

} // namespace Corvel
