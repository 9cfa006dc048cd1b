/*
 * Assembles a dropped coin in code and returns it awake. One coin mesh is drawn twice per coin,
 * once under the airborne branch and once under the resting branch, and Bind hands both branches
 * to the throwable view. Touches can arrive through a physics trigger or a custom trigger, and
 * both use the same pick-up radius.
 */
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/territory/collision/CollisionTypes.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "powers/coins/CoinDropPower.h"

namespace Corvel {

namespace {

constexpr Color Gold = Color::Hex(0xFFC93C);
constexpr Color DeepGold = Color::Hex(0xD9911E);
constexpr float PickUpRadius = 1.2f;

} // namespace

Ref<CoinDropProjectile> CoinDropProjectile::Build(Node& parent) {
    struct Solids {
        Ref<Mesh> Coin = [] {
            MeshBuilder model;
            model.Segments(20).Cylinder(0.45f, 0.12f, 0.04f).Paint(DeepGold, Gold);
            // The inner disc is narrower but slightly thicker, 0.13 against 0.12, so its faces do
            // not coincide with those of the rim.
            model.Cylinder(0.3f, 0.13f).Paint(Gold);
            // Lying face up, its face toward the camera.
            model.All().Rotate({90.f, 0.f, 0.f});
            return model.Build("DroppedCoin");
        }();
    };
    const auto& solids = Engine::UntilShutdown<Solids>();
    Draft root(parent, "DroppedCoin");
    root->SetLayer(GameLayers::IngameOnly);
    auto& coin = root->Add<CoinDropProjectile>();
    Node& air = root->CreateChild("Air");
    Node& jump = air.CreateChild("Jump");
    MeshRenderer::Build(jump, solids.Coin);
    Node& ground = root->CreateChild("Ground");
    Node& resting = ground.CreateChild("Coin");
    resting.SetLocalPosition({0.f, 0.f, -0.1f});
    MeshRenderer::Build(resting, solids.Coin);
    coin._groundAnimator = resting;
    root->Add<PhysicsBody>().Type = BodyType::Kinematic;
    coin._collider = root->Add<CircleCollider>();
    coin._collider->SetTrigger(true);
    coin._collider->SetRadius(PickUpRadius);
    coin._customCollider = root->Add<CustomCircleTrigger>();
    coin._customCollider->Radius = PickUpRadius;
    coin.Bind({.AirGroup = air, .GroundGroup = ground, .JumpContainer = jump});
    // Waking comes last because OnWake may rely on the colliders and the bound nodes being in
    // place.
    return root.Wake(coin);
}

} // namespace Corvel
