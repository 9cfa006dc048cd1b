/*
 * Builds the node tree that the standard bombs share and binds it to the bomb. What hangs under
 * the ground node shows from the landing until the blast; the explosion is a separate child of the
 * root, so it can show once the ground node is off.
 */
#include "powers/throwables/BombProjectileBase.h"

#include "engine/physics/CircleCollider.h"
#include "engine/scene/Node.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/throwables/ThrownLooks.h"

namespace Corvel {

namespace {

/// The ball of a bomb, in world units.
constexpr float BombSize = 1.2f;

} // namespace

void BombProjectileBase::BuildStandardParts(BombProjectileBase& bomb, Node& root, Color body, Color blast) {
    const ThrownLooks::Body ball = ThrownLooks::BuildBody(root, body, BombSize);
    Node& charge = ThrownLooks::BuildBlast(*ball.Ground, "Charge", blast.WithAlpha(0.6f));
    PowerKillerCollider& contact = ThrownLooks::AddKiller(*ball.Ground, "Contact", /*sensesTrails=*/false);
    // Half the ball's size: 0.5 * 1.2 gives a scale of 0.6.
    contact.Owner().SetLocalScale(Vector3(0.5f * BombSize));
    // Starts inactive, and `BeginBlast` switches it on.
    Node& explosion = root.CreateChild("Explosion", /*active=*/false);
    Node& vfx = ThrownLooks::BuildBlast(explosion, "Blast", blast);
    PowerKillerCollider& killer = ThrownLooks::AddKiller(explosion, "Killer", /*sensesTrails=*/false);
    bomb.Bind({.AirGroup = *ball.Air, .GroundGroup = *ball.Ground, .JumpContainer = *ball.Jump});
    // The circle collider is taken from the killer's own node, so `SetExplosionRadius` resizes the
    // very area that kills.
    bomb.BindBomb({.ChargeIndicator = charge,
                   .GroundKillCollider = contact,
                   .ExplosionGroup = explosion,
                   .ExplosionVfx = vfx,
                   .BombTransform = *ball.Ball,
                   .KillerCollider = killer,
                   .CircleCollider = killer.Owner().Get<CircleCollider>()});
}

} // namespace Corvel
