#include "gameplay/match/player/Player.h"

#include "characters/CharacterController.h"
#include "engine/animation/Animator.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/navigation/PathAgent.h"
#include "engine/navigation/RaycastModifier.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/arena/train/GameplayTrain.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/match/player/crown/PlayerCrown.h"
#include "gameplay/match/player/parts/OpenTrail.h"
#include "gameplay/match/player/parts/PlayerSkinParts.h"
#include "gameplay/vfx/paint/PaintParticlesManager.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"

namespace Corvel {
namespace {

constexpr const char* SkinNode = "Skin";
/// On the trail's right edge.
constexpr Vector3 ReturnTrackerPosition{0.5f, 0.f, 0.f};
constexpr Color HoleColor = Color::Hex(0x10142B);

CircleCollider& AddCircle(Node& node, int layer, float radius) {
    node.SetLayer(layer);
    auto& circle = node.Add<CircleCollider>();
    circle.SetRadius(radius);
    return circle;
}

} // namespace

Ref<Player> Player::Build(Node& parent) {
    GameLayers::ApplyCollisionMatrix();
    Draft root(parent, "Player");
    root->SetTag(GameTags::Player);
    auto& player = root->Add<Player>();

    player._skinContainer = root->CreateChild(SkinNode);
    player._skinAnimator = root->Add<Animator>(PlayerSkinParts::Animations());
    player._skinAnimator->SetRestsWhenDisabled(true);
    player._shadow = GameplayShadowView::Build(root);
    player._newVfxView = PlayerNewVfxView::Build(root);
    player._paintParticlesManager = PaintParticlesManager::Build(root);
    player._zoneParticles = ParticleSystem::Build(root, "ZoneParticles", PlayerSkinParts::ZoneCrumbs());
    player._crown = root->Add<PlayerCrown>(player);
    player._train = root->Add<GameplayTrain>();
    player._powersHost = root->Add<CharacterController>();
    player._powersHost->SetEnabled(false);

    player._behaviorTree = root->Add<BehaviorTree>();
    root->Add<GameplayAIController>().SetEnabled(false);
    root->Add<PathAgent>();
    root->Add<RaycastModifier>();

    player._returnTracker = root->CreateChild("ReturnTracker");
    player._returnTracker->SetLocalPosition(ReturnTrackerPosition);
    player._openTrail = OpenTrail::Build(player);

    // Last, so that what is drawn does not inherit the head's layer.
    player._rigidBody = root->Add<PhysicsBody>();
    player._rigidBody->Interpolate = true;
    player._wallCollider = AddCircle(root->CreateChild("WallCollider"), GameLayers::PlayerWall, HeadRadius);
    player._killCollider = AddCircle(root->CreateChild("KillCollider"), GameLayers::PlayerKill, KillRadius);
    player._killCollider->SetTrigger(true);
    player._mainCollider = AddCircle(root, GameLayers::PlayerHead, HeadRadius);
    return root.Wake(player);
}

Node& Player::BuildHole() const {
    constexpr float RimRadius = 0.28f;
    MeshBuilder hole;
    hole.Segments(48);
    hole.Cylinder(HoleRadius - RimRadius, 0.04f).Paint(HoleColor);
    hole.Torus(HoleRadius - RimRadius, RimRadius).Paint(GetZoneColor());
    hole.All().Rotate({-90.f, 0.f, 0.f});
    return MeshRenderer::Build(Owner(), hole.Build("Hole"))->Owner();
}

} // namespace Corvel
