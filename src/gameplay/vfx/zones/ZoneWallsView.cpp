/*
 * Adds the walls' own parts to the shared edge strip: a shade material, the two sweep keywords,
 * the circle's origin and radius, and vertical vertices.
 */
#include "gameplay/vfx/zones/ZoneWallsView.h"

#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/vfx/zones/SweepShader.h"

namespace Corvel {

Ref<ZoneWallsView> ZoneWallsView::Build(Node& parent) {
    Draft root(parent, "Walls");
    auto& view = root->Add<ZoneWallsView>(GroundDepth::ZoneShade);
    // The parts come first, because the queue and the keywords are set on the material that they
    // bring.
    view.BuildParts("ZoneWallsViewMesh", Material::Create("zone-shade"));
    view.SetRenderQueue(GroundQueue::ZoneWalls);
    return root.Wake(view);
}

void ZoneWallsView::SetZoneTransitionState(bool on) {
    OwnMaterial().SetKeyword(SweepShader::TransitionKeyword, on);
}

void ZoneWallsView::SetZoneCreationState(bool on) {
    OwnMaterial().SetKeyword(SweepShader::CreationKeyword, on);
}

void ZoneWallsView::SetOrigin(Vector2 origin) {
    // Call this before SetRadius, since it starts the circle anew from zero.
    SweepShader::StartAt(OwnMaterial(), origin);
}

void ZoneWallsView::SetRadius(float radius) {
    OwnMaterial().SetFloat(SweepShader::Radius, radius);
}

void ZoneWallsView::ComputeVertices(PointSpan points, float height, Vertices& vertices) const {
    // Only the shape is decided here; the base class chooses the moment and writes the indices.
    SmoothZoneBorderMeshBuilder::ComputeVerticalWallVertices(points, height, vertices);
}

} // namespace Corvel
