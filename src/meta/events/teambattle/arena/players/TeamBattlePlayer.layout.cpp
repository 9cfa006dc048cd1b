/*
 * Assembles a player's node tree, with the looks, zone particles, train and brain parts on the
 * root and the trail's collider on a child node. The handles go straight into the player's fields,
 * which the methods for step, trail and territory then use. The root is woken last, once the tree
 * is complete.
 */
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"

#include "engine/behaviour/BehaviorTree.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/arena/train/TeamBattleTrain.h"
#include "gameplay/match/player/parts/PlayerSkinParts.h"
#include "gameplay/territory/arena/TrailCollider.h"
#include "gameplay/territory/collision/CollisionWorld.h"
#include "meta/events/teambattle/arena/players/TeamBattleTrail.h"

namespace Corvel {
namespace {

constexpr float HeadRadius = 0.75f;

} // namespace

Ref<TeamBattlePlayer> TeamBattlePlayer::Build(Node& parent) {
    GameLayers::ApplyCollisionMatrix();
    Draft root(parent, "TeamBattlePlayer");
    root->SetTag(GameTags::Player);
    auto& player = root->Add<TeamBattlePlayer>();

    player.BuildLooks(root);
    player._zoneParticle = ParticleSystem::Build(root, "ZoneParticles", PlayerSkinParts::ZoneCrumbs());
    player._train = root->Add<TeamBattleTrain>();

    player._behaviorTree = root->Add<BehaviorTree>();
    player.BuildBrainParts(root);

    // Starts inactive, since there is no trail yet; `UpdateTrailCollider` switches it on once two
    // points are ready. `InitTrail` later moves the node out from under the player, so that a
    // drawn trail does not travel with the head, and picks its final layer.
    Node& trail = root->CreateChild("TrailCollider", /*active=*/false);
    trail.SetTag(GameTags::TrailCollider);
    trail.SetLayer(GameLayers::AstarObstacle);
    trail.Add<PhysicsBody>().Type = BodyType::Kinematic;
    trail.Add<TrailCollider>();
    player._trail = trail.Add<TeamBattleTrail>();
    player._trailCollider = trail.Add<EdgeCollider>();
    player._trailCollider->SetTrigger(true);
    player._trailCollider->SetEdgeRadius(CollisionWorld::DefaultTrailEdgeRadius);

    // Last, so that what is drawn does not inherit the head's layer.
    player._wallCollider = player.BuildHead(root, HeadRadius, KillRadius).Wall;
    return root.Wake(player);
}

} // namespace Corvel
