/*
 * Builds the parts that the field and the wave have in common, all at radius 1, so that a caller
 * sizes them through the scale of the node that carries them.
 */
#include "powers/shock/ShockEffects.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/scene/Node.h"
#include "gameplay/territory/collision/CollisionTypes.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "powers/core/PowerKillerCollider.h"

namespace Corvel::ShockEffects {

Ref<Mesh> RingMesh(float thickness) {
    MeshBuilder model;
    // The squash to 0.35 runs along y before the turn of 90 degrees about x brings that axis to z,
    // so the ring ends thin along z and lies in the xy plane. Swapping the two steps would squash
    // the ring itself.
    model.Segments(48).Torus(1.f, thickness).Scale({1.f, 0.35f, 1.f}).Rotate({90.f, 0.f, 0.f});
    return model.Build("ShockRing");
}

ParticleEffect Sparks(float perSecond) {
    return {.sprite = "particles/spark",
            .loop = true,
            .maxParticles = 96,
            .rateOverTime = perSecond,
            .shape = ParticleShape::Ring(1.f),
            .lifetime = {0.15f, 0.3f},
            .speed = {0.5f, 1.5f},
            .size = {0.25f, 0.5f},
            .rotation = {0.f, 360.f},
            .color = Colors::White,
            .sizeOverLife = OverLife::Shrink()};
}

PowerKillerCollider& AddKiller(Node& node, bool sensesTrails) {
    node.Add<PhysicsBody>().Type = BodyType::Kinematic;
    auto& collider = node.Add<CircleCollider>();
    collider.SetRadius(1.f);
    collider.SetTrigger(true);
    auto& custom = node.Add<CustomCircleTrigger>();
    custom.Radius = 1.f;
    // The flag narrows only the custom trigger's mask; the circle collider is set up alike in both
    // cases.
    custom.MaskBits = sensesTrails ? CollisionCategory::Head | CollisionCategory::Trails : CollisionCategory::Head;
    auto& killer = node.Add<PowerKillerCollider>();
    killer.SetCustomTrigger(custom);
    return killer;
}

} // namespace Corvel::ShockEffects
