/*
 * Adds a root node with a canvas to any engine fixture, and helpers that place rectangles and
 * images on it by plain coordinates.
 */
#pragma once

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"

namespace Corvel {

/// A canvas over the whole 540 x 960 screen, whose units are screen pixels.
template <class Base>
class CanvasFixture : public Base {
protected:
    static RectTransform& AddRect(Node& parent, const Rect& area, std::string name = "Rect") {
        RectTransform& rect = RectTransform::Create(parent, std::move(name));
        // With both anchors at zero the offsets do not depend on the parent's size, so the area's
        // corners can be used as they are.
        rect.SetAnchors({}, {});
        rect.SetOffsets(area.Min(), area.Max());
        return rect;
    }

    static Image& AddImage(Node& parent, const Rect& area, Color color = Colors::White, std::string name = "Image") {
        auto& image = AddRect(parent, area, std::move(name)).Owner().template Add<Image>();
        image.SetColor(color);
        return image;
    }

    Node& _root = Node::Create("Canvas");
    // Members are set up in order and after Base, so the engine fixture and _root are ready by
    // now.
    Canvas& _canvas = _root.Add<Canvas>();
};

} // namespace Corvel
