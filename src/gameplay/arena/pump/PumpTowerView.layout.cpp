/*
 * Builds a tower's nodes, effects and clips, and hands back the view with its handles to them
 * filled. The clips address nodes by name, so "Model", "Navigation" and "Arrow" must read the same
 * in the tracks and in CreateChild. Parts are made in the order in which they hang on each other:
 * the model, then the slot on it, then the fountain on the slot.
 */
#include "gameplay/arena/pump/PumpTowerView.h"

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "gameplay/arena/towers/TowerModel.h"
#include "gameplay/vfx/utilities/ColoredAreaOfEffectView.h"

namespace Corvel {
namespace {

/// One squash of the building for each of its three circles, in a clip of that length.
AnimationCurve Strokes(float clipSeconds, float squashed, float stretched) {
    // For a clip of 1.5 seconds a stroke lasts 0.5, so the stretched keys fall at 0.3, 0.8 and
    // 1.3, and the squashed ones at 0.485, 0.985 and 1.485. Each stroke rises slowly and drops
    // fast, and the curve ends squashed, not at 1.
    constexpr int Count = 3;
    const float stroke = clipSeconds / Count;
    AnimationCurve curve{{0.f, 1.f}};
    for (int index = 0; index < Count; ++index) {
        curve.AddKey({stroke * (static_cast<float>(index) + 0.6f), stretched});
        curve.AddKey({stroke * (static_cast<float>(index) + 0.97f), squashed});
    }
    return curve;
}

AnimatorController Animations(float pumpSeconds) {
    // Widths go the other way from the heights below, at the same times: 1.25 wide meets 0.7 high,
    // and 0.9 wide meets 1.2 high. This keeps the bulk of the building roughly the same.
    const AnimationCurve widths = Strokes(pumpSeconds, 1.25f, 0.9f);
    // Each track ends on the value that it starts with, so the loop closes without a jump.
    const AnimationClip idle{.loop = true,
                             .tracks = {Animate::ScaleZ("Model", {{0.f, 1.f}, {0.7f, 1.05f}, {1.4f, 1.f}}),
                                        Animate::Scale("Navigation", {{0.f, 1.1f}, {0.7f, 0.92f}, {1.4f, 1.1f}}),
                                        Animate::MoveZ("Arrow", {{0.f, 0.f}, {0.7f, -0.8f}, {1.4f, 0.f}})}};
    const AnimationClip pump{.tracks = {Animate::ScaleX("Model", widths), Animate::ScaleY("Model", widths),
                                        Animate::ScaleZ("Model", Strokes(pumpSeconds, 0.7f, 1.2f))}};
    const AnimationClip kill{.tracks = {Animate::Scale("Model", {{0.f, 1.f}, {0.12f, 1.2f}, {0.35f, 0.f}})}};
    return {.states = {{.name = "Idle", .clip = idle}, {.name = "Pump", .clip = pump}, {.name = "Kill", .clip = kill}}};
}

} // namespace

PumpTowerView& PumpTowerView::AddTo(Node& tower) {
    auto& view = tower.Add<PumpTowerView>();
    view._animator = tower.Add<Animator>(Animations(PumpClipSeconds));

    Node& model = tower.CreateChild("Model");
    view._building = TowerModel::AddFrame(model);
    view._paint = TowerModel::AddTank(model, IdlePaint);
    // A child of the model, not of the tower, so whatever stands on it moves with the squashing
    // and shrinks away with the closing clip.
    view._characterSlot = model.CreateChild("CharacterSlot");
    view._characterSlot->SetLocalPosition(Axis::Back * TowerModel::Height);

    view._pumpZone = tower.CreateChild("PumpZone");
    TowerModel::AddShadow(*view._pumpZone);
    view._navigation = TowerModel::AddChevrons(tower.CreateChild("Navigation"));
    view._navigation->SetEnabled(false);
    view._navigateArrow = tower.CreateChild("Arrow");
    TowerModel::AddArrow(*view._navigateArrow);
    view._pumpPreview = ColoredAreaOfEffectView::Build(tower);
    // Off as a whole node, while the chevrons have just their renderer off; Recolour and
    // ShowNavigation undo each in the same way.
    view._pumpPreview->Owner().SetActive(false);

    // Waits for PlayPumpEffect, then loops until it is stopped. Drops live in world space, so
    // those in the air don't follow the slot. At 34 a second and at most 0.95 seconds each, about
    // 32 are alive at once.
    view._pumpEffect = ParticleSystem::Build(*view._characterSlot, "Fountain",
                                             {.sprite = "particles/drop",
                                              .facing = ParticleFacing::Velocity,
                                              .loop = true,
                                              .playOnEnable = false,
                                              .space = ParticleSpace::World,
                                              .rateOverTime = 34.f,
                                              .shape = ParticleShape::Cone(42.f, 0.5f),
                                              .lifetime = {0.7f, 0.95f},
                                              .speed = {8.f, 13.f},
                                              .size = {0.45f, 0.85f},
                                              .gravity = {0.f, 0.f, 26.f},
                                              .sizeOverLife = OverLife::Pop()});
    // White is a placeholder here, since Recolour sets the colour of the splash; the puff stays
    // white.
    view._splash = ParticleSystem::Build(tower, "Splash", TowerModel::Burst("particles/splat", Colors::White));
    view._puff = ParticleSystem::Build(tower, "Puff", TowerModel::Burst("particles/puff", Colors::White));
    return view;
}

} // namespace Corvel
