/*
 * Builds the node tree of an arena player in code and returns it awake. The root carries the
 * player, its animator, train, behaviour tree, path agent and physics body, while child nodes
 * carry the skin, the trail and two of the three circle colliders. The player's handles are filled
 * along the way, and Wake comes last, when those set here are in place.
 */
#include "meta/events/teambattle/arena/TeamBattlePlayer.h"

#include "engine/animation/Animator.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/navigation/PathAgent.h"
#include "engine/navigation/RaycastModifier.h"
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
#include "gameplay/vfx/paint/PaintParticlesManager.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"
#include "meta/events/teambattle/arena/TeamBattleTrail.h"

namespace Corvel {
namespace {

constexpr Vector3 ReturnTrackerPosition{0.5f, 0.f, 0.f};
constexpr float HeadRadius = 0.75f;
/// Small enough not to reach the player's own trail where its collider ends.
constexpr float KillRadius = 0.6f;

// The layer goes on the node, not the circle, so a collider that needs its own layer needs its own
// node.
CircleCollider& AddCircle(Node& node, int layer, float radius) {
    node.SetLayer(layer);
    auto& circle = node.Add<CircleCollider>();
    circle.SetRadius(radius);
    return circle;
}

} // namespace

// Both spawn paths of TeamBattleZoneManager build from this tree; zone, profile and skin come
// later, through InitZone and Init.
Ref<TeamBattlePlayer> TeamBattlePlayer::Build(Node& parent) {
    GameLayers::ApplyCollisionMatrix();
    Draft root(parent, "TeamBattlePlayer");
    root->SetTag(GameTags::Player);
    auto& player = root->Add<TeamBattlePlayer>();

    player._skinContainer = root->CreateChild("Skin");
    player._skinAnimator = root->Add<Animator>(PlayerSkinParts::Animations());
    player._skinAnimator->SetRestsWhenDisabled(true);
    player._shadow = GameplayShadowView::Build(root);
    player._newVfxView = PlayerNewVfxView::Build(root);
    player._paintParticlesManager = PaintParticlesManager::Build(root);
    player._zoneParticle = ParticleSystem::Build(root, "ZoneParticles", PlayerSkinParts::ZoneCrumbs());
    player._train = root->Add<TeamBattleTrain>();

    player._behaviorTree = root->Add<BehaviorTree>();
    root->Add<PathAgent>();
    root->Add<RaycastModifier>();
    player._returnTracker = root->CreateChild("ReturnTracker");
    player._returnTracker->SetLocalPosition(ReturnTrackerPosition);

    // Created inactive, so the trail takes no part until its node is activated. It has a body and
    // a layer apart from the player's, and the arena's path grid can treat that layer as an
    // obstacle.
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
    player._rigidBody = root->Add<PhysicsBody>();
    player._rigidBody->Interpolate = true;
    // Walls and kills use separate circles on separate layers: 0.75 against walls, and a smaller
    // trigger of 0.6 for kills, which overlaps without pushing.
    player._wallCollider = AddCircle(root->CreateChild("WallCollider"), GameLayers::PlayerWall, HeadRadius);
    auto& kill = AddCircle(root->CreateChild("KillCollider"), GameLayers::PlayerKill, KillRadius);
    kill.SetTrigger(true);
    player._mainCollider = AddCircle(root, GameLayers::PlayerHead, HeadRadius);
    return root.Wake(player);
}

} // namespace Corvel
