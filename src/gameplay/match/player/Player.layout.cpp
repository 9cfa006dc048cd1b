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
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/arena/train/GameplayTrain.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/match/player/crown/PlayerCrown.h"
#include "gameplay/match/player/parts/OpenTrail.h"
#include "gameplay/vfx/paint/PaintParticlesManager.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"

namespace Corvel {
namespace {

constexpr const char* SkinNode = "Skin";
/// On the trail's right edge.
constexpr Vector3 ReturnTrackerPosition{0.5f, 0.f, 0.f};
constexpr Color HoleColor = Color::Hex(0x10142B);

/// A crouch, a leap with whole spins, and a squashy landing.
AnimationClip Hop(float height, float seconds, int spins) {
    const auto at = [seconds](float share) { return share * seconds; };
    const AnimationCurve width{{0.f, 1.f},      {at(0.1f), 1.2f},   {at(0.3f), 0.88f},
                               {at(0.7f), 1.f}, {at(0.82f), 1.22f}, {seconds, 1.f}};
    const AnimationCurve tallness{{0.f, 1.f},      {at(0.1f), 0.75f},  {at(0.3f), 1.25f},
                                  {at(0.7f), 1.f}, {at(0.82f), 0.72f}, {seconds, 1.f}};
    return {.tracks = {Animate::MoveZ(SkinNode, {{at(0.1f), 0.f}, {at(0.42f), -height}, {at(0.75f), 0.f}}),
                       Animate::RotateZ(SkinNode, {{at(0.1f), 0.f}, {at(0.75f), 360.f * static_cast<float>(spins)}}),
                       Animate::ScaleX(SkinNode, width), Animate::ScaleY(SkinNode, width),
                       Animate::ScaleZ(SkinNode, tallness)}};
}

struct SkinAnimations {
    std::shared_ptr<const AnimatorController> Controller = std::make_shared<AnimatorController>(AnimatorController{
        .states = {{.name = "Idle"},
                   {.name = "ZoneMed", .when = {When::Trigger("ZoneMed")}, .next = "Idle", .clip = Hop(1.4f, 0.5f, 0)},
                   {.name = "ZoneBig", .when = {When::Trigger("ZoneBig")}, .next = "Idle", .clip = Hop(3.f, 0.8f, 1)},
                   {.name = "Win", .when = {When::Trigger("Win")}, .next = "Idle", .clip = Hop(4.f, 1.1f, 2)}}});
};

ParticleEffect Crumbs() {
    return {.sprite = "particles/drop",
            .loop = true,
            .playOnEnable = false,
            .space = ParticleSpace::World,
            .maxParticles = 24,
            .rateOverDistance = 3.f,
            .shape = ParticleShape::Ring(0.5f),
            .lifetime = {0.25f, 0.45f},
            .speed = {1.f, 3.f},
            .size = {0.3f, 0.55f},
            .sizeOverLife = OverLife::Shrink()};
}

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
    player._skinAnimator = root->Add<Animator>(Engine::UntilShutdown<SkinAnimations>().Controller);
    player._skinAnimator->SetRestsWhenDisabled(true);
    player._shadow = GameplayShadowView::Build(root);
    player._newVfxView = PlayerNewVfxView::Build(root);
    player._paintParticlesManager = PaintParticlesManager::Build(root);
    player._zoneParticles = ParticleSystem::Build(root, "ZoneParticles", Crumbs());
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
