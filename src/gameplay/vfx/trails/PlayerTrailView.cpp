/*
 * Wraps the ProceduralLineRenderer that draws a player's trail, turning 3D positions into the 2D
 * points it takes. Build creates the line, Setup gives it its player and highlight, and InitTrail
 * starts a new path that AppendPoint extends. Most calls expect the line to be there; clearing and
 * showing also cope with one that is gone.
 */
#include "gameplay/vfx/trails/PlayerTrailView.h"

#include "core/services/ServiceController.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/arena/borders/GameplayBordersController.h"
#include "gameplay/vfx/trails/ProceduralLineRenderer.h"

namespace Corvel {

Ref<PlayerTrailView> PlayerTrailView::Build(Node& parent) {
    Draft root(parent, "PlayerTrailView");
    auto& view = root->Add<PlayerTrailView>();
    view._line = ProceduralLineRenderer::Build(root);
    return root.Wake(view);
}

void PlayerTrailView::Setup(int playerId, const Ref<Material>& highlightMaterial) {
    SetVisible(true);
    // Without a borders controller no overrides are set and the rest of the setup goes on.
    if (const auto borders = ServiceController::TryGet<GameplayBordersController>()) {
        _line->SetTrailOverrides(borders->MainTrailZ(), borders->CutTrailWidth(), borders->CutTrailZ());
    }
    // The line is told only whether there is a highlight; the material itself follows on the
    // overlay strip, and is passed on even when null.
    _line->Init(playerId, static_cast<bool>(highlightMaterial));
    _line->SetMaterial(TrailMesh::OverlayStrip, highlightMaterial);
}

// Clearing first drops the previous path, and the two points then give the new one its first
// segment.
void PlayerTrailView::InitTrail(Vector3 start, Vector3 current) {
    ClearTrail();
    AppendPoint(start);
    AppendPoint(current);
}

void PlayerTrailView::AppendPoint(Vector3 position) {
    _line->Append(ToVector2(position));
}

void PlayerTrailView::UpdateLeadingPoint(Vector3 position) {
    _line->UpdateLeadingPoint(ToVector2(position));
}

void PlayerTrailView::ClearTrail() {
    // When a scene ends, its container of trails may go before the players.
    if (_line) {
        _line->Clear();
    }
}

int PlayerTrailView::PointCount() const {
    return _line->PointCount();
}

Vector3 PlayerTrailView::GetPosition(int index) const {
    return _line->GetPosition(index);
}

void PlayerTrailView::SetTrailColor(Ref<IVfxColorProvider> colorProvider) {
    _line->SetColorProvider(std::move(colorProvider));
}

void PlayerTrailView::SetKeepMaterialAlpha(bool keep) {
    _line->SetKeepMaterialAlpha(keep);
}

Color PlayerTrailView::GetTrailColor() const {
    return _line->GetColor();
}

void PlayerTrailView::SetTrailMaterial(const Ref<Material>& material) {
    _line->SetMaterial(TrailMesh::MainStrip, material);
}

Ref<Material> PlayerTrailView::GetTrailMaterial() const {
    return _line->GetMaterial(TrailMesh::MainStrip);
}

void PlayerTrailView::SetOverlapRenderQueue(int renderQueue) {
    _line->SetOverlapRenderQueue(renderQueue);
}

void PlayerTrailView::SetWidthMultiplier(float multiplier) {
    _line->SetWidthMultiplier(multiplier);
}

// The growth is worked out now and kept by value: a player scale of 1.5 and a width multiplier of
// 2 give 3, whatever changes before the callback runs. When animated, the change is still a single
// step, made by the returned sequence so that a caller can place it among other tweens. Otherwise
// it happens at once and the returned tween is empty.
Tween PlayerTrailView::SetTrailScale(float playerScale, float trailWidthMultiplier, bool animate) {
    const auto apply = [this, growth = playerScale * trailWidthMultiplier] {
        _line->SetGrowthMultiplier(growth, /*rebuild=*/true);
    };
    if (animate) {
        // The callback uses this view, so the sequence is linked to the view's node.
        return Tween::Sequence().AppendCallback(this, apply).Link(Owner());
    }
    apply();
    return {};
}

void PlayerTrailView::SetStencilRef(int id) {
    // Both strips get the same reference, so the overlay is matched against the same stencil value
    // as the cut.
    _line->SetStencilRef(TrailMesh::CutStrip, GroundStencil::CutBy(id));
    _line->SetStencilRef(TrailMesh::OverlayStrip, GroundStencil::CutBy(id));
}

void PlayerTrailView::SetVisible(bool visible) {
    if (_line) {
        // This switches the line's node and not the view's own, so the view itself stays active
        // while its trail is hidden.
        _line->Owner().SetActive(visible);
    }
}

void PlayerTrailView::OnDispose() {
    DisposeNodeOf(_line);
}

} // namespace Corvel
