/*
 * Lays a polygon in a given skin over the ground and sweeps a circle across it. Setup hands one
 * mesh to the zone and shadow renderers, starts the edges' delayed builds and loads the skin's
 * material. Play then tweens a radius that SetRadius passes to both renderers and the walls, and
 * raises OnVfxComplete at the end. Setup goes first, since it supplies the mesh and decides
 * whether there are walls. The load runs on the main token and the sweep on the play watcher's, so
 * each can be cancelled alone.
 */
#include "gameplay/vfx/zones/ZoneTransitionVfxElement.h"

#include "core/assets/AssetLoadExtensions.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/territory/zones/look/ZoneView.h"
#include "gameplay/vfx/zones/SmoothZoneBorderView.h"
#include "gameplay/vfx/zones/SweepShader.h"
#include "gameplay/vfx/zones/ZoneWallsView.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinViewConfig.h"

namespace Corvel {
namespace {

// The height step between stacked effects without walls: the third one lies at z -0.06.
constexpr float HeightUnit = -0.02f;
/// The circle starts at the killer, often a screen away from the zone that it takes over. Slower, the victim's colours
/// would linger for seconds after its death.
constexpr float TakeoverSpeed = 20.f;
// Serves twice: added to the stencil reference, and as the mask of the bits that the zone's
// material may write.
constexpr int TransitionBits = GroundStencil::Zone | GroundStencil::Covered;

} // namespace

// The draft is not woken here, so the element starts inactive, which the pool reads as free.
Ref<ZoneTransitionVfxElement> ZoneTransitionVfxElement::Build(Node& parent) {
    Draft root(parent, "ZoneTransition");
    auto& element = root->Add<ZoneTransitionVfxElement>();
    // Replaces the field's default of 5.
    element._speed = TakeoverSpeed;
    element._meshRenderer = MeshRenderer::Build(root, nullptr, Material::Create("zone"));
    element._shadowMeshRenderer = MeshRenderer::Build(root, nullptr, Material::Create("zone-shade"));
    element._shadowMeshRenderer->Owner().SetLocalPosition(Axis::Forward * GroundDepth::ZoneShade);
    element._shadowMeshRenderer->GetMaterial()->EnableKeyword(SweepShader::TransitionKeyword);
    element._smoothZoneBorderView = SmoothZoneBorderView::Build(root);
    element._zoneWallsView = ZoneWallsView::Build(root);
    element._zoneWallsView->SetZoneTransitionState(true);
    return element;
}

void ZoneTransitionVfxElement::Setup(const Ref<Mesh>& mesh, int activeVfxCount, const SkinModel& skin,
                                     const std::string& outfitId, int stencilRef, PointSpan points) {
    _hasWalls = static_cast<bool>(ZoneView::CornerGaps());
    // With walls, which must meet the ground, effects are stacked by their queues and not by their heights.
    const int order = _hasWalls ? std::min(activeVfxCount, GroundQueue::ZoneTransitionStack) - 1 : 0;
    // For a third effect without walls this gives z -0.06 and order 0. With walls the height is
    // fixed and the order is 2, as long as the stack limit allows it; effects past the limit share
    // the last order.
    Owner().SetLocalPosition({0.f, 0.f, _hasWalls ? GroundDepth::ZoneTop : HeightUnit * activeVfxCount});

    _meshRenderer->SetMesh(mesh);
    _shadowMeshRenderer->SetMesh(mesh);
    Material& shadow = *_shadowMeshRenderer->GetMaterial();
    shadow.SetQueue(GroundQueue::CreatedAreaShade + order);
    shadow.SetMainColor(skin.ZoneShadowColor());

    // The stencil buffer holds eight bits, so higher ones are cut off: 0x105 counts as 0x05 before
    // the transition bits are added.
    const int marked = (stencilRef & 0xFF) | TransitionBits;
    SetupEdges(points, *mesh, order, skin.ZoneShadowColor(), marked);
    SetupMaterialAsync(skin.GetSkinAssets(outfitId), order, marked, InitMainTokenSource()).Forget();
}

void ZoneTransitionVfxElement::SetupEdges(PointSpan points, const Mesh& mesh, int order, Color shadowColor,
                                          int stencilRef) {
    // Or the outline of the last play would show until the new one is built.
    _smoothZoneBorderView->ResetForReuse();
    // Reset even when this play has no walls: an earlier one may have left some, and only the
    // branch below replaces them.
    _zoneWallsView->ResetForReuse();

    _smoothZoneBorderView->Build(points, mesh.GetBounds());
    _smoothZoneBorderView->SetStencilRef(stencilRef);
    _smoothZoneBorderView->SetColor(shadowColor);
    // One queue above this effect's own polygon, so that the border is drawn after it.
    _smoothZoneBorderView->SetRenderQueue(GroundQueue::ZoneTransition + order + 1);
    if (_hasWalls) {
        _zoneWallsView->Build(points, mesh.GetBounds());
        _zoneWallsView->SetColor(shadowColor);
        _zoneWallsView->SetRenderQueue(GroundQueue::CreatedAreaWalls + order);
    }
}

Task<> ZoneTransitionVfxElement::SetupMaterialAsync(AssetReference skinAssets, int order, int stencilRef,
                                                    CancellationToken token) {
    // Hidden while the skin loads, or the new mesh would appear in the look of the last play.
    _meshRenderer->SetEnabled(false);
    _skinAssetsHandle = co_await AssetLoadExtensions::SafeLoadAsync<SkinViewConfig>(skinAssets, std::move(token));

    Material& material = *_meshRenderer->GetMaterial();
    material.CopyPropertiesFrom(*_skinAssetsHandle.Result()->GetZoneMaterial());
    // Keyword, queue and stencil are set after the copy, so that nothing the skin's material
    // brings along can undo them.
    material.EnableKeyword(SweepShader::TransitionKeyword);
    material.SetQueue(GroundQueue::ZoneTransition + order);
    // The comparison passes whatever the buffer holds, so the read mask has no effect. The write
    // mask keeps the buffer's other bits as they were.
    material.SetStencil(stencilRef, CompareFunction::Always, StencilOperation::Replace, /*readMask=*/0, TransitionBits);
    _meshRenderer->SetEnabled(true);
}

Task<> ZoneTransitionVfxElement::Play(Vector2 origin, float radius, CancellationToken outerToken) {
    const CancellationToken token = _playWatcher.InitTokenSource(std::move(outerToken));
    SweepShader::StartAt(_meshRenderer->Properties(), origin);
    SweepShader::StartAt(_shadowMeshRenderer->Properties(), origin);
    _zoneWallsView->SetOrigin(origin);

    // The duration follows from the distance, which keeps the speed the same for near and far
    // zones: 30 units at a speed of 20 take 1.5 seconds.
    const Tween sweep = Tween::Value(this, 0.f, radius, radius / _speed, [this](float value) { SetRadius(value); });
    const int play = ++_playCount;
    try {
        co_await sweep.Ease(Ease::Linear).Await(token);
    } catch (const OperationCancelled&) {
        // The killer is gone, or the match is over: either way the element is done.
    }
    // A cancelled play gets here too, and must report itself or its element would stay out of the
    // pool. One whose number is no longer current stays silent, because its event would take the
    // element away from the newer play.
    if (play == _playCount && !IsDisposed()) {
        OnVfxComplete.Raise(*this);
    }
}

void ZoneTransitionVfxElement::SetRadius(float radius) {
    _meshRenderer->Properties().SetFloat(SweepShader::Radius, radius);
    _shadowMeshRenderer->Properties().SetFloat(SweepShader::Radius, radius);
    _zoneWallsView->SetRadius(radius);
}

void ZoneTransitionVfxElement::LowerHeight() {
    if (!_hasWalls) {
        // HeightUnit is negative, so subtracting it moves the effect from -0.06 to -0.04. With
        // walls the place lies in the queue, and the height must stay.
        Owner().SetLocalPosition(Owner().LocalPosition() - Axis::Forward * HeightUnit);
    }
}

void ZoneTransitionVfxElement::OnGameEnd() {
    // The sweep and the load are cancelled before the meshes and the skin are let go.
    ForcePlayCancellation();
    ClearMainTokenSource();
    _meshRenderer->SetMesh(nullptr);
    _shadowMeshRenderer->SetMesh(nullptr);
    _skinAssetsHandle.Release();
}

} // namespace Corvel
