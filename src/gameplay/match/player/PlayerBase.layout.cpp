/*
 * Builds a player's node tree in three steps for a mode's template to call, and fills the handles
 * to the skin, shadow, effects, trail tracker, body and colliders that the rest of PlayerBase then
 * works through.
 */
#include "gameplay/match/player/PlayerBase.h"

#include "engine/animation/Animator.h"
#include "engine/navigation/PathAgent.h"
#include "engine/navigation/RaycastModifier.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"
#include "gameplay/GameLayers.h"
#include "gameplay/match/player/parts/PlayerSkinParts.h"
#include "gameplay/vfx/paint/PaintParticlesManager.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"

namespace Corvel {
namespace {

/// On the trail's right edge.
constexpr Vector3 ReturnTrackerPosition{0.5f, 0.f, 0.f};

// The layer is set on the node, not on the circle, so circles on different layers need nodes of
// their own.
CircleCollider& AddCircle(Node& node, int layer, float radius) {
    node.SetLayer(layer);
    auto& circle = node.Add<CircleCollider>();
    circle.SetRadius(radius);
    return circle;
}

} // namespace

void PlayerBase::BuildLooks(Node& root) {
    _skinContainer = root.CreateChild(PlayerSkinParts::SkinNode);
    _skinAnimator = root.Add<Animator>(PlayerSkinParts::Animations());
    _skinAnimator->SetRestsWhenDisabled(true);
    _shadow = GameplayShadowView::Build(root);
    _newVfxView = PlayerNewVfxView::Build(root);
    _paintParticlesManager = PaintParticlesManager::Build(root);
}

void PlayerBase::BuildBrainParts(Node& root) {
    root.Add<PathAgent>();
    root.Add<RaycastModifier>();
    _returnTracker = root.CreateChild("ReturnTracker");
    _returnTracker->SetLocalPosition(ReturnTrackerPosition);
}

// The main collider sits on the root and gives the root the head's layer, while the wall and kill
// circles hang on children. Of the three, only the kill circle is made a trigger, so it detects
// overlaps without blocking movement.
PlayerBase::HeadColliders PlayerBase::BuildHead(Node& root, float headRadius, float killRadius) {
    _rigidBody = root.Add<PhysicsBody>();
    _rigidBody->Interpolate = true;
    HeadColliders head{.Wall = AddCircle(root.CreateChild("WallCollider"), GameLayers::PlayerWall, headRadius),
                       .Kill = AddCircle(root.CreateChild("KillCollider"), GameLayers::PlayerKill, killRadius)};
    head.Kill->SetTrigger(true);
    _mainCollider = AddCircle(root, GameLayers::PlayerHead, headRadius);
    return head;
}

} // namespace Corvel
