/*
 * Builds the arena's node tree in one go: the view with its two colliders, the views that draw the
 * land, decals and border, and a child that carries the path graph. The view's handles are filled
 * before `Wake` returns it, since methods such as `GetPathfinder` dereference them unchecked.
 */
#include "gameplay/territory/arena/PlaygroundView.h"

#include "engine/navigation/Pathfinder.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/arena/borders/PlaygroundBorderView.h"
#include "gameplay/territory/arena/IslandView.h"
#include "gameplay/vfx/scene/VandorDecalsView.h"

namespace Corvel {

Ref<PlaygroundView> PlaygroundView::Build(Node& parent) {
    Draft root(parent, "Playground View");
    root->SetTag(GameTags::Playground);
    root->SetLayer(GameLayers::Playground);

    auto& view = root->Add<PlaygroundView>();
    view._polygonCollider = root->Add<PolygonCollider>();
    view._edgeCollider = root->Add<EdgeCollider>();
    view._edgeCollider->SetEdgeRadius(WallEdgeRadius);
    view._island = IslandView::Build(root);
    view._vandorDecalsView = VandorDecalsView::Build(*root);
    view._playgroundBorderView = PlaygroundBorderView::Build(*root);

    view._pathfinder = root->CreateChild("AStar").Add<Pathfinder>();
    // The mask takes bits, not layer numbers, so each layer is converted first.
    view._pathfinder->Graph().ObstacleMask = LayerBit(GameLayers::Playground) | LayerBit(GameLayers::AstarObstacle);
    return root.Wake(view);
}

} // namespace Corvel
