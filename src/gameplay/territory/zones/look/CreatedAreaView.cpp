/*
 * Shows newly captured ground as a short animation over the zone's picture, using a top, a mask
 * and a shade layer plus walls. Play clears the previous reveal, gives the layers their meshes,
 * and runs either the controller's sweep or a simple lift. When the tween is killed,
 * EndCreatedAnim hides everything again and gives back the claimed render queue. Stop can be
 * called at any time, with or without a running tween.
 */
#include "gameplay/territory/zones/look/CreatedAreaView.h"

#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/territory/geometry/MeshUtils.h"
#include "gameplay/territory/zones/look/ZoneCreationShadowRenderQueue.h"
#include "gameplay/territory/zones/look/ZoneView.h"
#include "gameplay/vfx/zones/ZoneWallsView.h"

namespace Corvel {

namespace {

constexpr float SweepHeight = -0.005f;
constexpr float LiftHeight = 0.59f;
constexpr float LiftSeconds = 0.35f;

Handle<MeshRenderer> AddHiddenLayer(Node& parent, std::string name, Ref<Material> material) {
    auto& renderer = parent.CreateChild(std::move(name), /*active=*/false).Add<MeshRenderer>();
    renderer.SetMaterial(std::move(material));
    return renderer;
}

Ref<Material> CreateMaskMaterial() {
    const Ref<Material> material = Material::Create("zone-shade");
    material->SetQueue(GroundQueue::CreatedAreaMask);
    // A colour mask of 0 draws nothing visible; the layer exists for the stencil value it leaves
    // behind.
    material->SetInt(ShaderProperty::ColorMask, 0);
    material->SetStencil(GroundStencil::Covered, CompareFunction::Always, StencilOperation::Replace);
    return material;
}

} // namespace

Ref<CreatedAreaView> CreatedAreaView::Build(Node& parent) {
    Draft root(parent, "CreatedArea");
    // The layers are created inactive and stay hidden until Play has meshes for them.
    auto& view = root->Add<CreatedAreaView>();
    view._createdMeshRenderer = AddHiddenLayer(root, "Top", Material::Create("zone"));
    view._maskedMeshRenderer = AddHiddenLayer(root, "Mask", CreateMaskMaterial());
    view._createdMeshShadowRenderer = AddHiddenLayer(root, "Shade", Material::Create("zone-shade"));
    view.SetShadeHeight(GroundDepth::ZoneShade);
    view._zoneCreationWallsView = ZoneWallsView::Build(*root);
    view._zoneCreationWallsView->SetRenderQueue(GroundQueue::CreatedAreaWalls, 0);
    view._zoneCreationWallsView->Owner().SetActive(false);
    return root.Wake(view);
}

void CreatedAreaView::CopyMaterialFrom(const Material& fill, int stencilRef) {
    Material& material = *_createdMeshRenderer->GetMaterial();
    material.CopyPropertiesFrom(fill);
    // These settings follow the copy because CopyPropertiesFrom could otherwise overwrite them
    // with the fill's own.
    material.SetQueue(GroundQueue::CreatedArea);
    // Passes whatever depth is already there and writes none, so the area's position in the
    // picture comes from the queue order.
    material.SetDepth(CompareFunction::Always, /*write=*/false);
    material.SetStencil(stencilRef, CompareFunction::Always, StencilOperation::Replace, /*readMask=*/0,
                        stencilRef | GroundStencil::Zone | GroundStencil::Covered);
}

void CreatedAreaView::SetReflectiveStencilMaterial(const Ref<Material>& material, bool reflective) {
    ZoneView::ApplyReflectiveStencilMaterial(*_createdMeshRenderer, material, reflective);
}

void CreatedAreaView::SetShadeHeight(float height) {
    _createdMeshShadowRenderer->Owner().SetLocalPosition({0.f, 0.f, height});
}

bool CreatedAreaView::Play(PointSpan points, const ZoneCreationData& data, Color color, Color shadowColor) {
    // Stopping first releases any queue still claimed and empties the layers, so when the points
    // make no mesh nothing of the last reveal remains.
    Stop();
    const Ref<Mesh> mesh = MeshUtils::CreatePolygonMesh(points);
    if (!mesh) {
        return false;
    }
    _createdMeshRenderer->SetMesh(mesh);
    _maskedMeshRenderer->SetMesh(mesh);
    _createdMeshShadowRenderer->SetMesh(ZoneView::ShadeMeshFor(points, mesh, _saggedShadowMesh));
    if (ZoneView::CornerGaps()) {
        _zoneCreationWallsView->Owner().SetActive(true);
        _zoneCreationWallsView->SetColor(shadowColor);
        _zoneCreationWallsView->Build(points, mesh->GetBounds());
    }

    const auto controller = ServiceController::TryGet<ZoneCreationController>();
    // The lift stands in for a missing controller. A controller that returns no tween does not
    // fall back to it: the area is hidden at once, and the result is still true because a mesh was
    // made.
    _createdTween = controller ? Sweep(*controller, data, color, shadowColor) : Lift();
    if (!_createdTween) {
        EndCreatedAnim();
        return true;
    }
    _createdMeshRenderer->Owner().SetActive(true);
    _maskedMeshRenderer->Owner().SetActive(true);
    // The wrapping sequence carries the kill callback, so the clean-up does not depend on what the
    // controller attached to its own tween.
    _createdTween = Tween::Sequence().Append(_createdTween).OnKill(this, [this] { EndCreatedAnim(); });
    return true;
}

Tween CreatedAreaView::Sweep(ZoneCreationController& controller, const ZoneCreationData& data, Color color,
                             Color shadowColor) {
    _createdMeshRenderer->Owner().SetLocalPosition({0.f, 0.f, SweepHeight});
    const Tween sweep = controller.GetCreatedZoneAnimationTween(*_createdMeshRenderer, *_createdMeshShadowRenderer,
                                                                data, shadowColor, color, _zoneCreationWallsView);
    // The queue is claimed only once there is a tween to end it, and the flag records the claim so
    // that it is matched by one release.
    if (sweep) {
        _createdMeshShadowRenderer->GetMaterial()->SetQueue(ZoneCreationShadowRenderQueue::Claim());
        _holdsCreationShadowQueue = true;
    }
    return sweep;
}

Tween CreatedAreaView::Lift() {
    Node& top = _createdMeshRenderer->Owner();
    // Starts the top layer at 0.59 on the z axis and moves it to the ordinary zone height within
    // 0.35 seconds.
    top.SetLocalPosition({0.f, 0.f, LiftHeight});
    return Tween::LocalMoveZ(top, GroundDepth::ZoneTop, LiftSeconds);
}

float CreatedAreaView::Progress() const {
    // An inactive or zero-length tween counts as finished, which also avoids dividing by zero. A
    // lift of 0.35 seconds gives 0.2 after 0.07 seconds.
    const float duration = _createdTween.IsActive() ? _createdTween.Duration() : 0.f;
    return duration > 0.f ? _createdTween.Elapsed() / duration : 1.f;
}

void CreatedAreaView::Stop() {
    _createdTween.Kill();
    // Killing a tween may already have run this through its callback, but without a tween nothing
    // would. Running it twice does no harm, since the queue's release is guarded by its flag.
    EndCreatedAnim();
    _createdMeshRenderer->SetMesh(nullptr);
    _maskedMeshRenderer->SetMesh(nullptr);
    _createdMeshShadowRenderer->SetMesh(nullptr);
}

void CreatedAreaView::EndCreatedAnim() {
    ReleaseShadowQueue();
    _createdMeshRenderer->Owner().SetActive(false);
    _maskedMeshRenderer->Owner().SetActive(false);
    _createdMeshShadowRenderer->Owner().SetActive(false);
    _zoneCreationWallsView->ResetForReuse();
    _zoneCreationWallsView->Owner().SetActive(false);
}

void CreatedAreaView::ReleaseShadowQueue() {
    if (std::exchange(_holdsCreationShadowQueue, false)) {
        ZoneCreationShadowRenderQueue::Release();
    }
}

void CreatedAreaView::ResetForReuse() {
    // Drops a capture that was still waiting, which would otherwise be revealed on the zone's next
    // life.
    Pending.reset();
    Stop();
    // Leaves out the reflective pass.
    _createdMeshRenderer->SetMaterials({_createdMeshRenderer->GetMaterial()});
    // Clears the texture that was set through the properties as well, so it has to be set again
    // after reuse.
    _createdMeshRenderer->Properties().Clear();
}

void CreatedAreaView::OnDestroy() {
    // The tween's callback captures this view, so it must not outlive it. The release afterwards
    // covers a claim that the callback did not return.
    _createdTween.Kill();
    ReleaseShadowQueue();
}

} // namespace Corvel
