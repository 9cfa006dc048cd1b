/*
 * Assembles a player's node tree in code and hands back the woken component, and also builds a
 * mesh for the hole, drawn with a rim in the player's zone colour. Parts are stored in the
 * player's own fields as they are made, so later code reaches them without searching the tree. The
 * controllers for powers and for bot play start switched off.
 */
#include "gameplay/match/player/Player.h"

#include "characters/CharacterController.h"
#include "engine/behaviour/BehaviorTree.h"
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

namespace Corvel {
namespace {

constexpr Color HoleColor = Color::Hex(0x10142B);

} // namespace

Ref<Player> Player::Build(Node& parent) {
    GameLayers::ApplyCollisionMatrix();
    Draft root(parent, "Player");
    root->SetTag(GameTags::Player);
    auto& player = root->Add<Player>();

    player.BuildLooks(root);
    player._zoneParticles = ParticleSystem::Build(root, "ZoneParticles", PlayerSkinParts::ZoneCrumbs());
    player._crown = root->Add<PlayerCrown>(player);
    player._train = root->Add<GameplayTrain>();
    // Kept apart from _characterController: this one exists from the start but stays disabled
    // until SetupCharacterPowers adopts it.
    player._powersHost = root->Add<CharacterController>();
    player._powersHost->SetEnabled(false);

    player._behaviorTree = root->Add<BehaviorTree>();
    root->Add<GameplayAIController>().SetEnabled(false);
    player.BuildBrainParts(root);
    player._openTrail = OpenTrail::Build(player);

    // Last, so that what is drawn does not inherit the head's layer.
    const HeadColliders head = player.BuildHead(root, HeadRadius, KillRadius);
    player._wallCollider = head.Wall;
    player._killCollider = head.Kill;
    return root.Wake(player);
}

// The dark disc ends where the rim's tube is centred, so the tube's outer edge falls exactly on
// HoleRadius: with a radius of 1, 0.72 + 0.28. GetZoneColor reads the skin model, so one must be
// set first.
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
