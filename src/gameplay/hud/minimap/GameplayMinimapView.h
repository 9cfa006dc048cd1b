#pragma once

#include "engine/scene/Node.h"
#include "gameplay/match/notifications/Activable.h"

namespace Corvel {

class GameplayMinimapIconsController;
class GameplayMinimapPositionController;
class RawImage;

/// The minimap in a lower corner of a match's screen.
class GameplayMinimapView final : public Activable {
public:
    /// Covers `parent`.
    static Ref<GameplayMinimapView> Build(Node& parent);

    void Activate() override;
    void Deactivate() override;

private:
    Handle<RawImage> _picture;
    /// Marks the part of a country that lies apart from its arena.
    Handle<Node> _gazaParent;
    Handle<GameplayMinimapPositionController> _positionController;
    Handle<GameplayMinimapIconsController> _iconsController;
};

} // namespace Corvel
