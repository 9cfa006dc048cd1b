/*
 * Builds and drives the layers of one zone: fill, shade, border, walls and the multiplier
 * overlays. Show sets the top at once, but leaves the edges and the sagged shade until their
 * renderers become visible; the BecameVisible events subscribed in OnWake then finish them from
 * the kept outline. Colour, inflation and the multiplier wave are sent to several layers together,
 * so that these stay in step. ResetForReuse undoes all of this before the view serves another
 * zone.
 */
#include "gameplay/territory/zones/look/ZoneView.h"

#include "engine/animation/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/territory/zones/ZoneBase.h"
#include "gameplay/territory/zones/look/ZoneOverlayView.h"
#include "gameplay/vfx/zones/SmoothZoneBorderView.h"
#include "gameplay/vfx/zones/ZoneCornerGapsController.h"
#include "gameplay/vfx/zones/ZoneWallsView.h"

#include <algorithm>

namespace Corvel {

namespace {

// The fill renderer holds the fill in slot 0 and the uncut material after it; anything added later
// goes behind both.
constexpr int FillSlot = 0;
constexpr PropertyId InflateProperty = "_Inflate";
constexpr PropertyId OriginProperty = "_OriginOS";
constexpr Vector2 ScreenUp{0.f, 1.f};

/// The zone's own swell: it overshoots a little and settles.
ZoneIntroductionInflateConfig ShippedInflateConfig() {
    ZoneIntroductionInflateConfig config;
    // Reaches 1.14 at 40% of the duration, falls back to 0.96 at 72% and ends at 1. Duration and
    // delay keep the struct's defaults.
    config.Curve = {{0.f, 0.f, 0.f, 4.5f}, {0.4f, 1.14f}, {0.72f, 0.96f}, {1.f, 1.f}};
    return config;
}

/// Heals the groove that the owner's own trail would cut into the zone.
Ref<Material> CreateUncutMaterial() {
    const Ref<Material> material = Material::Create("zone-shade");
    material->SetQueue(GroundQueue::ZoneUncut);
    // Writes no colour, only stencil: where the owner bits match the reference, the covered bits
    // go to zero. The reference of 0 stands until SetStencilRef gives the zone's own.
    material->SetInt(ShaderProperty::ColorMask, 0);
    material->SetStencil(0, CompareFunction::Equal, StencilOperation::Zero, GroundStencil::Owner,
                         GroundStencil::Covered);
    return material;
}

} // namespace

Ref<ZoneView> ZoneView::Build(Node& parent) {
    Draft root(parent, "View");
    auto& view = root->Add<ZoneView>();
    // This view's own instances, because SetStencilRef writes a reference into them that must not
    // reach other zones.
    view._defaultFillMaterial = Material::Create("zone");
    view._uncutMaterial = CreateUncutMaterial();
    view._introductionInflateConfig = ShippedInflateConfig();

    view._zoneRenderer = root->CreateChild("Fill").Add<MeshRenderer>();
    view._shadowRenderer = root->CreateChild("Shade").Add<MeshRenderer>();
    view._shadowRenderer->Owner().SetLocalPosition({0.f, 0.f, GroundDepth::ZoneShade});
    view.RestoreDefaultMaterials();

    // The overlays hang under the nodes of these two renderers, so the renderers come first.
    // OnWake in turn needs the shadow overlay, so the view is woken last.
    view._multiplierGroundOverlay = ZoneOverlayView::Build(*view._zoneRenderer);
    view._multiplierShadowOverlay = ZoneOverlayView::Build(*view._shadowRenderer);
    view._smoothZoneBorderView = SmoothZoneBorderView::Build(*root);
    view._zoneWallsView = ZoneWallsView::Build(*root);
    return root.Wake(view);
}

void ZoneView::OnWake() {
    _zoneRenderer->BecameVisible.Subscribe(this, &ZoneView::RebuildEdges);
    // The shade and its overlay share one mesh, so whichever is seen first has it built for both.
    _shadowRenderer->BecameVisible.Subscribe(this, &ZoneView::BuildPendingShade);
    _multiplierShadowOverlay->Renderer()->BecameVisible.Subscribe(this, &ZoneView::BuildPendingShade);
}

bool ZoneView::Show(PointSpan outline, const Bounds& bounds) {
    // Built before anything is changed, so that a refused outline leaves the old picture whole.
    const Ref<Mesh> top = ZoneBase::CreateZoneMesh(outline);
    if (!top) {
        return false;
    }
    _areEdgesPending = false;
    // BuildEdges reads these bounds, now or when the fill is first seen, so they are stored before
    // either.
    _bounds = bounds;
    SetMeshes(top, ShadeFor(outline, top));
    if (_zoneRenderer->IsVisible()) {
        BuildEdges(outline);
    } else {
        // The old border and walls are switched off meanwhile, as they would not fit the new top.
        _areEdgesPending = true;
        _smoothZoneBorderView->Owner().SetActive(false);
        _zoneWallsView->Owner().SetActive(false);
    }
    // What waits for a camera to see it is built from one copy of the outline.
    if (_unsaggedTop || _areEdgesPending) {
        // The span only views the caller's points, which need not outlive this call.
        _pendingOutline.assign(outline.begin(), outline.end());
    }
    return true;
}

void ZoneView::SetMeshes(const Ref<Mesh>& top, const Ref<Mesh>& underside) {
    _zoneRenderer->SetMesh(top);
    _multiplierGroundOverlay->SetMesh(top);
    SetShadeMesh(underside);
}

void ZoneView::SetShadeMesh(const Ref<Mesh>& underside) {
    _shadowRenderer->SetMesh(underside);
    _multiplierShadowOverlay->SetMesh(underside);
}

// Gives the final mesh at once if there is nothing to sag or if the shade or its overlay is in
// view. Otherwise it remembers the top in _unsaggedTop and returns the storage mesh, for
// BuildPendingShade to fill in.
Ref<Mesh> ZoneView::ShadeFor(PointSpan outline, const Ref<Mesh>& top) {
    _unsaggedTop = nullptr;
    if (!CornerGaps() || _shadowRenderer->IsVisible() || _multiplierShadowOverlay->Renderer()->IsVisible()) {
        return ShadeMeshFor(outline, top, _saggedShadowMesh);
    }
    _unsaggedTop = top;
    // Until a camera could see it, the shade keeps its storage, bounded as widely as the sag could take it, so that it
    // is seen, and built, no later than the sagged shade would have been.
    if (!_saggedShadowMesh) {
        _saggedShadowMesh = MakeRef<Mesh>("ZoneSaggedShadowMesh");
    }
    Bounds reach = top->GetBounds();
    // With a sag amount of 0.5, for instance, a box that ends at (3, 4) would be stretched to (3,
    // 4.5).
    reach.Encapsulate(reach.max + ToVector3(ScreenUp * ZoneCornerGapsController::ShadowVertexSagAmount));
    _saggedShadowMesh->SetBounds(reach);
    return _saggedShadowMesh;
}

void ZoneView::BuildPendingShade() {
    // Emptied as it is read, so the second renderer's event finds nothing to do. The feature is
    // asked about again inside ShadeMeshFor, so the result may be the plain top; that is why the
    // mesh is set anew on both renderers.
    if (const Ref<Mesh> top = std::exchange(_unsaggedTop, nullptr)) {
        SetShadeMesh(ShadeMeshFor(_pendingOutline, top, _saggedShadowMesh));
    }
}

void ZoneView::RebuildEdges() {
    // Visibility can come and go many times for one outline; the flag lets only the first time
    // after a Show build.
    if (std::exchange(_areEdgesPending, false)) {
        BuildEdges(_pendingOutline);
    }
}

void ZoneView::BuildEdges(PointSpan outline) {
    if (outline.empty()) {
        return;
    }
    _smoothZoneBorderView->Owner().SetActive(true);
    _smoothZoneBorderView->Build(outline, _bounds);
    if (CornerGaps()) {
        _zoneWallsView->Owner().SetActive(true);
        _zoneWallsView->Build(outline, _bounds);
    }
}

// Looked up on every call, so that switching the feature takes effect with the next mesh. An empty
// handle stands both for a missing controller and for a disabled one.
Handle<ZoneCornerGapsController> ZoneView::CornerGaps() {
    const auto controller = ServiceController::TryGet<ZoneCornerGapsController>();
    return controller && controller->IsFeatureEnabled() ? controller : nullptr;
}

// The storage belongs to the caller, is created on first need and is rewritten in place
// afterwards. A sagged result is that storage itself, so the next call with it changes the mesh
// returned earlier. If the sagging fails, the top serves as its own underside.
Ref<Mesh> ZoneView::ShadeMeshFor(PointSpan outline, const Ref<Mesh>& top, Ref<Mesh>& saggedStorage) {
    const auto cornerGaps = CornerGaps();
    if (!cornerGaps) {
        return top;
    }
    if (!saggedStorage) {
        saggedStorage = MakeRef<Mesh>("ZoneSaggedShadowMesh");
    }
    return cornerGaps->TryBuildSaggedShadowMesh(outline, *top, *saggedStorage, ScreenUp) ? saggedStorage : top;
}

void ZoneView::Clear() {
    SetMeshes(nullptr, nullptr);
    // Without dropping both pending marks, a renderer that came into view later would build a
    // shade or edges for a zone already cleared. The kept outline may stay, since it is read only
    // under those marks.
    _unsaggedTop = nullptr;
    _areEdgesPending = false;
    _smoothZoneBorderView->Owner().SetActive(false);
    _zoneWallsView->Owner().SetActive(false);
}

void ZoneView::ResetForReuse() {
    HideMultiplierOverlays();
    // Killed before the inflation is set, or a running tween would go on overwriting the 1.
    _introductionInflateTween.Kill();
    SetInflation(1.f);

    _smoothZoneBorderView->ResetForReuse();
    _zoneWallsView->ResetForReuse();
    Clear();

    // Fill() hands this renderer out, so it may have been disabled from outside.
    _zoneRenderer->SetEnabled(true);
    RestoreDefaultMaterials();
}

void ZoneView::RestoreDefaultMaterials() {
    // Replaces the whole list, which also removes a reflective material that was appended.
    _zoneRenderer->SetMaterials({_defaultFillMaterial, _uncutMaterial});
    _zoneRenderer->Properties().Clear();
    // The shade's material is shared between zones, so its colour, origin and inflation live in
    // the property block. Clearing the block drops them all.
    _shadowRenderer->SetMaterial(Material::Shared("zone-shade"));
    _shadowRenderer->Properties().Clear();
}

// Only the fill slot changes; the uncut material stays. A reference written by SetStencilRef stays
// with the material that is replaced.
void ZoneView::SetFillMaterial(Ref<Material> material) {
    _zoneRenderer->SetMaterial(std::move(material), FillSlot);
}

void ZoneView::SetStencilRef(int stencilRef) {
    const int tagged = StencilFlags::TagAsZone(stencilRef);
    // The uncut pass compares owner bits alone and takes the plain reference, while the fill and
    // the border carry the zone tag as well.
    _uncutMaterial->SetInt(ShaderProperty::StencilRef, stencilRef);
    _zoneRenderer->GetMaterial(FillSlot)->SetInt(ShaderProperty::StencilRef, tagged);
    _smoothZoneBorderView->SetStencilRef(tagged);
}

void ZoneView::SetShadowColor(Color color) {
    _shadowRenderer->Properties().SetColor(ShaderProperty::MainColor, color);
    _smoothZoneBorderView->SetColor(color);
    _zoneWallsView->SetColor(color);
}

void ZoneView::ApplyReflectiveStencilMaterial(Renderer& renderer, const Ref<Material>& material, bool reflective) {
    std::vector<Ref<Material>> materials = renderer.Materials();
    // Compares with the present list first, so repeated calls neither add the material twice nor
    // set the list needlessly. Turning it on makes {fill, uncut} into {fill, uncut, material}; a
    // second call returns here. Appending keeps the fill in its slot.
    const bool isApplied = std::ranges::find(materials, material) != materials.end();
    if (isApplied == reflective) {
        return;
    }
    if (reflective) {
        materials.push_back(material);
    } else {
        std::erase(materials, material);
    }
    renderer.SetMaterials(std::move(materials));
}

void ZoneView::ShowMultiplierOverlays(Vector2 origin, const Ref<Texture>& texture) {
    _multiplierGroundOverlay->Show(origin, ShaderProperty::MainTexture, texture);
    _multiplierShadowOverlay->Show(origin, "_EdgeTex", texture);
    _smoothZoneBorderView->ShowMultiplierOverlay(origin, texture);
    _zoneWallsView->ShowMultiplierOverlay(origin, texture);
}

void ZoneView::SetMultiplierOverlaysWave(float radius, float alpha) {
    _multiplierGroundOverlay->SetWave(radius, alpha);
    _multiplierShadowOverlay->SetWave(radius, alpha);
    _smoothZoneBorderView->SetMultiplierOverlayWave(radius, alpha);
    _zoneWallsView->SetMultiplierOverlayWave(radius, alpha);
}

void ZoneView::HideMultiplierOverlays() {
    _multiplierGroundOverlay->Hide();
    _multiplierShadowOverlay->Hide();
    _smoothZoneBorderView->HideMultiplierOverlay();
    _zoneWallsView->HideMultiplierOverlay();
}

void ZoneView::PlayIntroductionInflateAnimation(std::optional<Vector2> origin) {
    const ZoneIntroductionInflateConfig& config = _introductionInflateConfig;
    // Returns before touching anything, so the zone keeps its present size and a tween already
    // running goes on.
    if (config.Duration <= 0.f) {
        return;
    }
    _introductionInflateTween.Kill();
    if (origin) {
        _zoneRenderer->Properties().SetVector(OriginProperty, Vector4(*origin, 0.f, 0.f));
        _shadowRenderer->Properties().SetVector(OriginProperty, Vector4(*origin, 0.f, 0.f));
    }
    // Set at once rather than by the tween, so that the zone stays collapsed through the delay.
    // With the default times it is full size after 0.55 + 0.65 = 1.2 seconds.
    SetInflation(0.f);
    _introductionInflateTween = Tween::Progress(this, config.Duration, [this](float inflate) { SetInflation(inflate); })
                                    .Ease(config.Curve)
                                    .Delay(config.Delay)
                                    .OnComplete(this, [this] { SetInflation(1.f); });
}

// 0 is collapsed and 1 full size, with values above 1 while the curve overshoots. The border and
// the walls get the same number as the two meshes, or they would come apart from them.
void ZoneView::SetInflation(float inflate) {
    _zoneRenderer->Properties().SetFloat(InflateProperty, inflate);
    _shadowRenderer->Properties().SetFloat(InflateProperty, inflate);
    _smoothZoneBorderView->SetInflation(inflate);
    _zoneWallsView->SetInflation(inflate);
}

} // namespace Corvel
