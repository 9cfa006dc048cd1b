/*
 * Turns a zone's outline into a strip mesh that this view's renderer and its multiplier overlay
 * share. Build copies the outline and its bounds, then Rebuild waits two frames under the main
 * token and BuildMesh writes the mesh from those copies. A subclass supplies the vertices, while
 * the indices, bounds and visibility are handled here. BuildParts has to run before anything else,
 * because the other methods reach through the renderer and the overlay without testing them.
 */
#include "gameplay/vfx/zones/ZoneEdgeView.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/territory/zones/look/ZoneOverlayView.h"
#include "gameplay/vfx/zones/SweepShader.h"
#include "qa/performance/ProfilerMarkerHelper.h"

namespace Corvel {
namespace {

constexpr int BuildDelayFrames = 2;
// Two points enclose no area, so BuildMesh empties the mesh below this count.
constexpr std::size_t MinPoints = 3;

} // namespace

void ZoneEdgeView::BuildParts(std::string meshName, Ref<Material> material) {
    const auto mesh = MakeRef<Mesh>(std::move(meshName));
    mesh->SetLayout({{VertexAttribute::Position, VertexFormat::Float3}, {VertexAttribute::Uv0, VertexFormat::Float2}});
    _meshRenderer = Owner().Add<MeshRenderer>();
    _meshRenderer->SetMesh(mesh);
    _meshRenderer->SetMaterial(std::move(material));
    _multiplierOverlay = ZoneOverlayView::Build(*_meshRenderer);
    _multiplierOverlay->SetMesh(mesh);
    // Hidden until BuildMesh has something to show.
    SetRendererEnabled(false);
}

Material& ZoneEdgeView::OwnMaterial() const {
    return *_meshRenderer->GetMaterial();
}

void ZoneEdgeView::Build(PointSpan points, const Bounds& bounds) {
    _points.assign(points.begin(), points.end());
    // The build runs frames later, when the caller's bounds may be gone, so they are kept beside
    // the points.
    _lastBounds = bounds;
    Rebuild();
}

void ZoneEdgeView::Rebuild() {
    DelayedBuildAsync(InitMainTokenSource()).Forget();
}

void ZoneEdgeView::ForceClear() {
    ClearMainTokenSource();
    _points.clear();
    // With no points left this takes the early return, which clears the mesh but leaves the
    // renderer's enabled state alone. ResetForReuse therefore hides it as well.
    BuildMesh();
}

void ZoneEdgeView::ResetForReuse() {
    ForceClear();
    SetRendererEnabled(false);
}

Task<> ZoneEdgeView::DelayedBuildAsync(CancellationToken token) {
    co_await DelayFrame(BuildDelayFrames, std::move(token));
    BuildMesh();
}

void ZoneEdgeView::BuildMesh() {
    const auto scope = ProfilerMarkerHelper::Auto("ZoneEdgeView.BuildMesh");
    Mesh& mesh = *_meshRenderer->GetMesh();
    if (_points.size() < MinPoints) {
        mesh.Clear();
        return;
    }
    // Both buffers are members, so that their storage serves the next build.
    ComputeVertices(_points, _height, _vertices);
    SmoothZoneBorderMeshBuilder::WriteIndices(static_cast<std::uint32_t>(_points.size()), _indices);
    mesh.SetVertices(_vertices);
    mesh.SetIndices(_indices);

    // The given bounds cover the outline alone. A copy shifted by the height is merged in, so that
    // the box also holds the other edge: a flat outline at z 0 with a height of 0.5 gives z 0 to
    // 0.5.
    const Vector3 rise = Axis::Forward * _height;
    Bounds bounds = _lastBounds;
    bounds.Encapsulate(Bounds{_lastBounds.min + rise, _lastBounds.max + rise});
    mesh.SetBounds(bounds);
    OwnMaterial().SetVector(SweepShader::InflateOrigin, Vector4(Owner().InverseTransformPoint(bounds.Center()), 0.f));
    SetRendererEnabled(true);
}

void ZoneEdgeView::SetColor(Color color) {
    OwnMaterial().SetMainColor(color);
}

void ZoneEdgeView::SetInflation(float inflate) {
    OwnMaterial().SetFloat(SweepShader::Inflate, inflate);
}

void ZoneEdgeView::SetRenderQueue(int renderQueue, int materialIndex) {
    // An index without a material is passed over.
    if (const Ref<Material>& material = _meshRenderer->GetMaterial(materialIndex)) {
        material->SetQueue(renderQueue);
    }
}

void ZoneEdgeView::SetRendererEnabled(bool enabled) {
    _meshRenderer->SetEnabled(enabled);
    // The overlay draws the same mesh, so it has to follow the strip's visibility.
    _multiplierOverlay->SetSourceVisible(enabled);
}

void ZoneEdgeView::ShowMultiplierOverlay(Vector2 origin, const Ref<Texture>& texture) {
    _multiplierOverlay->Show(origin, "_EdgeTex", texture);
}

void ZoneEdgeView::SetMultiplierOverlayWave(float radius, float alpha) {
    _multiplierOverlay->SetWave(radius, alpha);
}

void ZoneEdgeView::HideMultiplierOverlay() {
    _multiplierOverlay->Hide();
}

} // namespace Corvel
