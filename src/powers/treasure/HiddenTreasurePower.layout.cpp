/*
 * Builds the treasure and its arrow in code, filling the private handles that their behavior
 * relies on. Each builder drafts a root, adds the component, creates the children and only then
 * wakes the component. That order matters for the treasure, whose OnWake subscribes to both
 * colliders.
 */
#include "powers/treasure/HiddenTreasurePower.h"

#include "engine/canvas/Image.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Template.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr Color Wood = Color::Hex(0x9A5B2E);
constexpr Color DarkWood = Color::Hex(0x6B3A1C);
constexpr Color Gold = Color::Hex(0xFFC93C);
// Wider than the chest, whose half width is at most 0.85, so the player collects it before
// reaching its middle.
constexpr float PickUpRadius = 1.6f;

constexpr float MarkerSize = 150.f;
constexpr float DiscSize = 118.f;
constexpr float IconSize = 80.f;
constexpr float PointerSize = 64.f;

} // namespace

Ref<SpawnableHiddenTreasure> SpawnableHiddenTreasure::Build(Node& parent) {
    struct Solids {
        Ref<Mesh> Chest = [] {
            MeshBuilder model;
            model.Segments(8);
            // The body fills z 0 to -1, standing on the ground. The lid spans -0.925 to -1.375,
            // sinking slightly into the body so that no gap shows.
            model.RoundedBox({1.6f, 1.f, 1.f}, 0.1f).Move({0.f, 0.f, -0.5f}).Paint(DarkWood, Wood);
            model.RoundedBox({1.7f, 1.1f, 0.45f}, 0.15f).Move({0.f, 0.f, -1.15f}).Paint(Wood, Wood);
            // Reaches y -0.625, past the lid's front at -0.55, so it stands out.
            model.RoundedBox({0.3f, 0.15f, 0.4f}, 0.05f).Move({0.f, -0.55f, -0.95f}).Paint(Gold);
            return model.Build("TreasureChest");
        }();
    };
    Draft root(parent, "HiddenTreasure");
    auto& treasure = root->Add<SpawnableHiddenTreasure>();
    // Mesh and sparkle share this child so that OnDespawn can hide both while the root stays
    // active.
    Node& graphic = root->CreateChild("Graphic");
    MeshRenderer::Build(graphic, Engine::UntilShutdown<Solids>().Chest);
    ParticleSystem::Build(graphic, "Sparkle",
                          {.sprite = "particles/star",
                           .loop = true,
                           .prewarm = true,
                           .maxParticles = 24,
                           .rateOverTime = 8.f,
                           .shape = ParticleShape::Circle(1.f),
                           .lifetime = {0.6f, 1.f},
                           .speed = {0.3f, 0.8f},
                           .size = {0.3f, 0.55f},
                           .color = Gold,
                           .velocity = Axis::Back * 1.5f,
                           .sizeOverLife = OverLife::Pop()});
    treasure.graphic = graphic;
    root->Add<PhysicsBody>().Type = BodyType::Kinematic;
    treasure._collider = root->Add<CircleCollider>();
    treasure._collider->SetTrigger(true);
    treasure._collider->SetRadius(PickUpRadius);
    treasure._customCollider = root->Add<CustomCircleTrigger>();
    // Must match the circle collider's radius, so that the pickup distance is the same under
    // either collision path.
    treasure._customCollider->Radius = PickUpRadius;
    return root.Wake(treasure);
}

Ref<HiddenTreasurePowerView> HiddenTreasurePowerView::Build(Node& parent) {
    Draft root(parent, "HiddenTreasurePowerView");
    // Over the match's top bar, which the arrow often meets at the screen's edge, and under any popup.
    Place(*root).Fill().Lift(UISortingOrder::ScreensOverlay + 1);
    auto& view = root->Add<HiddenTreasurePowerView>();
    const auto marker = Group(root, "Marker").Size(MarkerSize).On(Anchor::Center);
    Node& markerNode = marker;
    // Matches the view's initial hidden state. Only the marker is off; the root stays active.
    markerNode.SetActive(false);
    view.container = marker;
    // Same size and center as the marker, so turning it swings the chevron round the rim while the
    // disc and icon stay upright.
    const auto turning = Group(marker, "Pointer").Size(MarkerSize).On(Anchor::Center);
    view.rotationContainer = turning;
    Symbol(turning, "chevron-up", PointerSize).Tint(Tones::Night.shade).On(Anchor::Top, 0.f, 8.f);
    // Twelve units wider than the fill, which leaves a dark rim of 6 all round.
    Disc(marker, Tones::Night.shade, DiscSize + 12.f).On(Anchor::Center);
    const auto fill = Disc(marker, Gold, DiscSize).On(Anchor::Center);
    fill->SetFillMethod(FillMethod::Clockwise);
    view.fillImage = fill;
    Icon(marker, "chests/rare", IconSize).On(Anchor::Center);
    return root.Wake(view);
}

} // namespace Corvel
