/*
 * Builds a firecracker's nodes, its body and a hidden explosion, and connects them to the
 * projectile.
 */
#include "powers/fire/FirecrackersPower.h"

#include "engine/physics/CircleCollider.h"
#include "engine/scene/Template.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/throwables/ThrownLooks.h"

namespace Corvel {

Ref<FirecrackersProjectile> FirecrackersProjectile::Build(Node& parent) {
    Draft root(parent, "Firecracker");
    auto& cracker = root->Add<FirecrackersProjectile>();
    const ThrownLooks::Body body = ThrownLooks::BuildBody(*root, ThrownLooks::Ember, 0.6f);
    Node& explosion = root->CreateChild("Explosion", /*active=*/false);
    ThrownLooks::BuildBlast(explosion, "Bang", ThrownLooks::Flame);
    // Placed under the explosion, the killer is inactive until the bang, and SetExplosionRadius
    // has to skip its node when scaling the look.
    PowerKillerCollider& killer = ThrownLooks::AddKiller(explosion, "Killer", /*sensesTrails=*/true);
    cracker._explosionGroup = explosion;
    cracker._killerCollider = killer;
    cracker._circleCollider = killer.Owner().Get<CircleCollider>();
    // Hands the base class its body groups before the projectile wakes.
    cracker.Bind({.AirGroup = *body.Air, .GroundGroup = *body.Ground, .JumpContainer = *body.Jump});
    return root.Wake(cracker);
}

} // namespace Corvel
