#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "gameplay/match/notifications/Activable.h"

namespace Corvel {

class GameplayMinimapIconsController;
class GameplayMinimapPositionController;
class Image;
class RawImage;

/// The minimap in a lower corner of a match's screen.
class GameplayMinimapView final : public Activable {
public:
    /// Covers `parent`.
    static Ref<GameplayMinimapView> Build(Node& parent);

    void Activate() override;
    void Deactivate() override;
    /// The team arena rings its map in the local team's colour.
    void TintFrame(const Color& color);
    /// The framed map itself, in its corner of the screen that the view covers.
    const Handle<Node>& Panel() const { return _panel; }

private:
    Handle<Node> _panel;
    Handle<RawImage> _picture;
    Handle<Image> _frame;
    /// Marks the part of a country that lies apart from its arena.
    Handle<Node> _gazaParent;
    Handle<GameplayMinimapPositionController> _positionController;
    Handle<GameplayMinimapIconsController> _iconsController;
};

} // namespace Corvel
