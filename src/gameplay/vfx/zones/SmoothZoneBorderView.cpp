/*
 * Builds the bevel's node with a material of its own that is tested against the stencil, and
 * supplies the bevel's geometry to the base class through ComputeVertices. SetStencilRef then
 * picks the value the test compares with.
 */
#include "gameplay/vfx/zones/SmoothZoneBorderView.h"

#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "gameplay/GroundRendering.h"

namespace Corvel {
namespace {

constexpr float BevelDepth = 0.3f;

} // namespace

Ref<SmoothZoneBorderView> SmoothZoneBorderView::Build(Node& parent) {
    const Ref<Material> material = Material::Create("zone-border");
    // Keep leaves the stencil as it was, so drawing the bevel does not change what later draws
    // test against.
    material->SetStencil(GroundStencil::Zone, CompareFunction::Equal, StencilOperation::Keep,
                         GroundStencil::Owner | GroundStencil::Zone | GroundStencil::Covered);

    Draft root(parent, "Border");
    auto& view = root->Add<SmoothZoneBorderView>(GroundDepth::ZoneTop, BevelDepth);
    view.BuildParts("SmoothZoneBorderMesh", material);
    return root.Wake(view);
}

void SmoothZoneBorderView::SetStencilRef(int stencilRef) {
    OwnMaterial().SetInt(ShaderProperty::StencilRef, stencilRef);
}

void SmoothZoneBorderView::ComputeVertices(PointSpan points, float height, Vertices& vertices) const {
    SmoothZoneBorderMeshBuilder::ComputeVerticesAndUvs(points, _depth, height, vertices);
}

} // namespace Corvel
