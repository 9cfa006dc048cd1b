/*
 * Builds the template of the shock field as a root that follows the owner, a child that kills and
 * a grandchild that is seen. The follower and the opening field sit on the root, while the ring's
 * view sits on the child, so that ShockFieldView::ApplyRadius scales the ring without touching the
 * root. The handles that ShockFieldView::Setup reads are filled in here.
 */
#include "powers/shock/ShockFieldView.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/territory/collision/CollisionTypes.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "powers/fields/PowerFieldView.h"
#include "powers/shock/ShockEffects.h"
#include "utils/geometry/VectorExtends.h"

namespace Corvel {

namespace {

// Tied to the factor of 2 in ShockFieldView::ApplyRadius: a change here without one there would
// make the ring miss its intended radius.
constexpr float TemplateRadius = 0.5f;
constexpr float EdgeThickness = 0.04f;
constexpr int EdgePoints = 33;

} // namespace

Ref<ShockFieldView> ShockFieldView::Build(Node& parent) {
    struct Art {
        Ref<Mesh> Ring = ShockEffects::RingMesh(0.07f);
    };
    Draft root(parent, "ShockField");
    auto& follow = root->Add<FollowTarget>();
    follow.updateMode = FollowTargetUpdateMode::PhysicsStep;
    Node& killer = root->CreateChild("Ring");
    killer.Add<PhysicsBody>().Type = BodyType::Kinematic;
    // The killer listens to the first collider of its node: the ring's edge, before the field's circle.
    auto& edge = killer.Add<EdgeCollider>();
    std::vector<Vector2> rim = VectorExtends::GetCirclePoints({}, TemplateRadius, EdgePoints);
    // Repeats the first point at the end, so that the chain of edges finishes where it began and
    // leaves no gap in the rim.
    rim.push_back(rim.front());
    edge.SetPoints(rim);
    edge.SetEdgeRadius(EdgeThickness);
    edge.SetTrigger(true);
    auto& custom = killer.Add<CustomCircleTrigger>();
    custom.Radius = TemplateRadius;
    custom.MaskBits = CollisionCategory::Head | CollisionCategory::Trails;
    auto& view = killer.Add<ShockFieldView>();
    view._collider = edge;
    view._customCollider = custom;
    // The view is itself the killer, so it takes the custom trigger directly, as the separate
    // killer does in ShockEffects::AddKiller.
    view.SetCustomTrigger(custom);

    Node& ring = killer.CreateChild("Look");
    // The shared mesh and sparks have radius 1; halving them lays the look on the rim and on the
    // custom trigger.
    ring.SetLocalScale(Vector3(TemplateRadius));
    const Handle<MeshRenderer> mesh = MeshRenderer::Build(ring, Engine::UntilShutdown<Art>().Ring);
    const Ref<ParticleSystem> sparks = ParticleSystem::Build(ring, "Sparks", ShockEffects::Sparks(40.f));
    view._particle =
        ring.Add<PlayerVfxInstanceView>(VfxParts{.TopLevel = sparks, .Surfaces = {mesh}, .MainParticles = {sparks}});
    view._followTarget = follow;
    // The ring opens round its owner and closes away, rather than pop.
    PowerFieldView& field = PowerFieldView::AddTo(*root, killer, TemplateRadius);
    field.OpeningDelay = 0.f;
    field.EaseOpen = Ease::OutBack;
    field.EaseClose = Ease::InBack;
    // Waking comes last, once the components are added and the view's handles are set.
    return root.Wake(view);
}

} // namespace Corvel
