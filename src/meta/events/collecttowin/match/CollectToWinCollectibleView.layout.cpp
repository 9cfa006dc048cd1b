/*
 * Builds the collectible's node tree in code: a root with the view and its triggers, a flat
 * shadow, a lifted picture and a burst that waits for the pickup. The handles it stores in the
 * view are those that the view's tweens and CleanUp work on.
 */
#include "meta/events/collecttowin/match/CollectToWinCollectibleView.h"

#include "engine/art/Art.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/arena/towers/TowerModel.h"

namespace Corvel {

namespace {

constexpr float IconSize = 3.f;
constexpr float Lift = 0.9f;
constexpr float ShadowRadius = 1.4f;
constexpr Color BurstColor = Color::Hex(0xFFE27A);

// The longest particle life, 0.6 seconds, equals the view's _collectedEffectLifetime. With a
// longer one, the release would clear particles still in flight.
ParticleEffect Burst() {
    return {.sprite = "particles/star",
            .duration = 0.2f,
            .playOnEnable = false,
            .bursts = {{.count = 14.f}},
            .shape = ParticleShape::Sphere(0.4f),
            .lifetime = {0.35f, 0.6f},
            .speed = {3.f, 6.f},
            .size = {0.35f, 0.7f},
            .rotation = {0.f, 360.f},
            .color = BurstColor,
            .drag = 3.f,
            .sizeOverLife = OverLife::Shrink()};
}

} // namespace

Ref<CollectToWinCollectibleView> CollectToWinCollectibleView::Build(Node& parent, const std::string& icon) {
    Draft root(parent, "Collectible");
    root->SetLayer(GameLayers::IngameOnly);
    auto& view = root->Add<CollectToWinCollectibleView>();
    view.AddPickUpTriggers(*root);

    Node& shadow = root->CreateChild("Shadow");
    TowerModel::AddDisc(shadow, ShadowRadius, Color::Hex(0x232A4D).WithAlpha(0.2f));
    // The disc's radius of 1.4 at a scale of 0.6 comes to 0.84.
    shadow.SetLocalScale(DefaultShadowScale);
    view._shadow = shadow;

    Node& graphic = root->CreateChild("Graphic");
    graphic.SetLocalPosition(Axis::Back * Lift);
    auto& sprite = graphic.Add<SpriteRenderer>();
    sprite.SetSprite(Art::Get(icon));
    sprite.SetSize({IconSize, IconSize});
    view.graphic = graphic;
    view._color = BurstColor;
    view._collectedEffect = ParticleSystem::Build(*root, "Burst", Burst());
    view._collectedEffect->Owner().SetLocalPosition(Axis::Back * Lift);
    // Waking comes last, because OnWake reads graphic at once.
    return root.Wake(view);
}

} // namespace Corvel
