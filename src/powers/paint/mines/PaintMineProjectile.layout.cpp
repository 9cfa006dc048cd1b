/*
 * Assembles the scene nodes of a thrown paint mine and hands them to its component. The flying
 * blob hangs under Air and Jump, while the landed body, timer ring and hit burst each get their
 * own node beside it. Both collision worlds get a trigger of the same reach. Waking comes last,
 * once the handles are filled.
 */
#include "powers/paint/mines/PaintMineProjectile.h"

#include "engine/physics/CircleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "gameplay/vfx/utilities/VfxSortingLayerController.h"
#include "powers/paint/effects/PowerVfxDraft.h"
#include "powers/paint/mines/PaintMineParts.h"

namespace Corvel {

namespace {

/// The reach of a mine's head contact.
constexpr float TriggerRadius = 1.1f;
constexpr Color Ink = Color::Hex(0x232A4D);

} // namespace

// The blob and the body go into the list that takes the owner's colour, while the cap keeps its
// ink tint.
Ref<PaintMineProjectile> PaintMineProjectile::Build(Node& parent) {
    Draft root(parent, "PaintMine");
    root->SetLayer(GameLayers::IngameOnly);
    auto& mine = root->Add<PaintMineProjectile>();

    Node& air = root->CreateChild("Air");
    Node& jump = air.CreateChild("Jump");
    mine._tintedRenderers.push_back(MeshRenderer::Build(jump, PaintMineParts::Blob()));

    Node& ground = root->CreateChild("Ground");
    mine._tintedRenderers.push_back(MeshRenderer::Build(ground, PaintMineParts::Body()));
    const Handle<MeshRenderer> cap = MeshRenderer::Build(ground, PaintMineParts::Cap());
    cap->SetTint(Ink);

    Node& timer = root->CreateChild("Timer");
    mine._timerGroup = timer;
    mine._timerRenderer = MeshRenderer::Build(timer, PaintMineParts::Timer(1.f), Material::Shared("unlit"));
    // Up is toward -z, so this lifts the ring slightly above the ground plane.
    mine._timerRenderer->Owner().SetLocalPosition({0.f, 0.f, -0.05f});

    Node& hit = root->CreateChild("Hit");
    std::vector<Handle<Renderer>> burstRenderers;
    mine._hitVfx = PaintMineParts::BuildBurst(hit, burstRenderers);
    // BuildBurst has to run first: it receives the list of renderers that is moved into the
    // sorting controller here.
    mine._sortingLayerController = root->Add<VfxSortingLayerController>(std::move(burstRenderers));
    mine._hitGroup = hit;

    mine._collider = root->Add<CircleCollider>();
    mine._collider->SetTrigger(true);
    mine._collider->SetRadius(TriggerRadius);
    mine._customTrigger = root->Add<CustomCircleTrigger>();
    // Must equal the collider's radius, or the mine's reach would depend on which collision world
    // reports the contact.
    mine._customTrigger->Radius = TriggerRadius;
    mine.Bind({.AirGroup = air, .GroundGroup = ground, .JumpContainer = jump});
    mine._vfxInstanceViews.push_back(mine._hitVfx);
    return root.Wake(mine);
}

} // namespace Corvel
