/*
 * Builds a line with its caps, and the cap mesh and cut material that lines share. `Build` sets
 * the handles of the renderer and the caps first, since `ApplyShape` scales the caps and `Clear`
 * gives the renderer its mesh. It wakes the component last, as waking subscribes to that renderer.
 * A line starts hidden and with two strips; `Init` settles whether it has a highlight.
 */
#include "gameplay/vfx/trails/ProceduralLineRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "gameplay/GroundRendering.h"

namespace Corvel {
namespace {

/// Half a disc one unit wide, toward +x. It only touches its strip, so that the translucent paint is not laid twice.
Ref<Mesh> CreateCapMesh() {
    constexpr std::uint32_t Segments = 10;
    std::vector<MeshVertex> vertices{{.uv = {0.f, 0.5f}}};
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = 0; i <= Segments; ++i) {
        const float degrees = Math::Lerp(90.f, -90.f, static_cast<float>(i) / Segments);
        vertices.push_back({.position = ToVector3(FromHeading(degrees) * 0.5f), .uv = {0.f, 1.f}});
        if (i > 0) {
            // Vertex 0 is the centre, so rim point i sits at index i + 1. Eleven rim points make
            // ten triangles of 18 degrees each.
            indices.insert(indices.end(), {0, i, i + 1});
        }
    }
    const auto mesh = MakeRef<Mesh>("TrailCap");
    mesh->Set(vertices, indices);
    return mesh;
}

// Leaves no colour: with the colour mask at 0 and depth passing without a write, what it draws is
// a stencil value, put in place of whatever was there.
Ref<Material> CreateCutMaterial() {
    const Ref<Material> material = Material::Create("unlit");
    material->SetQueue(GroundQueue::TrailCut);
    material->SetInt(ShaderProperty::ColorMask, 0);
    material->SetDepth(CompareFunction::Always, /*write=*/false);
    material->SetStencil(GroundStencil::Covered, CompareFunction::Always, StencilOperation::Replace);
    return material;
}

struct TrailAssets {
    Ref<Mesh> Cap = CreateCapMesh();
    Ref<Material> Cut = CreateCutMaterial();
};

} // namespace

ProceduralLineRenderer::Caps ProceduralLineRenderer::BuildCaps(Node& parent, const Ref<Material>& material) {
    const Ref<Mesh>& cap = Engine::UntilShutdown<TrailAssets>().Cap;
    return {MeshRenderer::Build(parent, cap, material), MeshRenderer::Build(parent, cap, material)};
}

Ref<ProceduralLineRenderer> ProceduralLineRenderer::Build(Node& parent) {
    const Ref<Material>& main = Material::Shared("trail");
    const Ref<Material>& cut = Engine::UntilShutdown<TrailAssets>().Cut;

    Draft root(parent, "ProceduralLineRenderer");
    auto& line = root->Add<ProceduralLineRenderer>();
    line._meshRenderer = root->Add<MeshRenderer>();
    // The order is that of `MainStrip` and `CutStrip`.
    line._meshRenderer->SetMaterials({main, cut});
    line._mainCaps = BuildCaps(root, main);
    line._cutCaps = BuildCaps(root, cut);
    line.ApplyShape();
    line.Clear();
    return root.Wake(line);
}

} // namespace Corvel
