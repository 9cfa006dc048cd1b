/*
 * Builds the three wave towers as node trees. Each Build drafts a root, adds the tower component
 * and its waves, lets Assemble add the entrance, model, areas and animator, then adds a plume and
 * wakes the root. Waking comes last because OnWake reads the collider that Assemble adds. The
 * animation is worked out from the list of waves, so the number of waves sets how long a tower
 * runs.
 */
#include "gameplay/arena/towers/Tower.h"

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/arena/towers/TowerAnimatorHandler.h"
#include "gameplay/arena/towers/TowerModel.h"
#include "gameplay/arena/towers/Wave.h"

namespace Corvel {
namespace {

constexpr Color Violet = Color::Hex(0x9B6BFF);
constexpr Color Ice = Color::Hex(0x7FDBFF);
constexpr Color Flame = Color::Hex(0xFF7A2F);
constexpr float EntranceRadius = 1.5f;
// Radius of both area discs and of the last wave of ColorPumpTower, so the marked ground matches
// that wave's full size.
constexpr float Reach = 10.f;
// Longer than SwellSeconds, so a wave is at full size before the next one starts.
constexpr float SecondsPerWave = 0.6f;
constexpr float SwellSeconds = 0.35f;

/// The building crouches before each wave, which then swells to its radius.
AnimatorController Animations(const std::vector<Handle<Wave>>& waves) {
    AnimationCurve crouches{{0.f, 1.f}};
    AnimationClip play;
    float time = 0.f;
    // Three waves start at 0.6, 1.2 and 1.8 seconds, and the clip ends at 2.4; a single wave
    // starts at 0.6 and the clip ends at 1.2.
    for (const Handle<Wave>& wave : waves) {
        time += SecondsPerWave;
        // For the wave at 0.6 the building is lowest, 0.65 of its height, at 0.5, and highest,
        // 1.25, at 0.65.
        crouches.AddKey({time - 0.1f, 0.65f});
        crouches.AddKey({time + 0.05f, 1.25f});
        // Keeps the wave inactive until its turn; the scale then starts from a tenth at the same
        // moment.
        play.tracks.push_back(Animate::Active(wave->Owner().Name(), {{0.f, 0.f}, {time, 1.f}}));
        play.tracks.push_back(Animate::Scale(wave->Owner().Name(), {{time, 0.1f}, {time + SwellSeconds, 1.f}}));
    }
    const float end = time + SecondsPerWave;
    // After the last wave the building sinks to nothing, just as the end event lets the user out.
    crouches.AddKey({end, 0.f});
    // Tracks find nodes by name, so this must match the child made in Assemble. The model is built
    // lying along Z, which makes Z its height.
    play.tracks.push_back(Animate::ScaleZ("Model", crouches));
    play.events.push_back({end, TowerAnimatorHandler::CompleteEvent});
    return {.states = {{.name = "Idle"},
                       {.name = "Play", .when = {When::Trigger(TowerAnimatorHandler::PlayTrigger)}, .clip = play}}};
}

// Twelve a second living 0.6 to 0.9 seconds keeps about 7 to 11 particles in the air.
ParticleEffect Aura(std::string sprite, Color color) {
    return {.sprite = std::move(sprite),
            .loop = true,
            .rateOverTime = 12.f,
            .shape = ParticleShape::Cone(25.f, 0.7f),
            .lifetime = {0.6f, 0.9f},
            .speed = {1.5f, 3.f},
            .size = {0.6f, 1.1f},
            .rotation = {0.f, 360.f},
            .color = color,
            .sizeOverLife = OverLife::Pop()};
}

Handle<ParticleSystem> AddPlume(Node& tower, ParticleEffect effect) {
    const Handle<ParticleSystem> plume = ParticleSystem::Build(tower, "Plume", std::move(effect));
    // Back is the direction in which the tower rises, so this puts the plume at its top.
    plume->Owner().SetLocalPosition(Axis::Back * TowerModel::Height);
    return plume;
}

} // namespace

void Tower::Assemble(std::vector<Handle<Wave>> waves) {
    Node& root = Owner();
    auto& entrance = root.Add<CircleCollider>();
    entrance.SetTrigger(true);
    entrance.SetRadius(EntranceRadius);

    Node& model = root.CreateChild("Model");
    TowerModel::AddFrame(model);
    _liquid = TowerModel::AddTank(model, _configuration.Tone);
    TowerModel::AddShadow(root);
    _circleEffect = TowerModel::AddChevrons(root);
    // Stands unless OnSpawn replaces it with the local player's colour.
    _circleEffect->SetTint(_configuration.Tone);

    // Inactive until Grow turns it on; the second area waits for the tower's use.
    _areaOfEffect = root.CreateChild("Area", /*active=*/false);
    TowerModel::AddDisc(*_areaOfEffect, Reach, _configuration.Tone.WithAlpha(0.1f));
    _areaOfEffectActivated = root.CreateChild("ActiveArea", /*active=*/false);
    TowerModel::AddDisc(*_areaOfEffectActivated, Reach, _configuration.Tone.WithAlpha(0.15f));

    // Reads the waves, so it must come before they are moved into _waves.
    root.Add<Animator>(Animations(waves));
    _towerObject = root.Add<TowerAnimatorHandler>();
    _waves = std::move(waves);
}

Ref<ColorPumpTower> ColorPumpTower::Build(Node& parent) {
    Draft root(parent, "ColorPumpTower");
    auto& tower = root->Add<ColorPumpTower>(
        TowerConfiguration{.Type = TowerType::ColorPumpTower, .Tone = Violet, .SetArrowsColor = true});
    std::vector<Handle<Wave>> waves;
    // The order is the order of play: 4 at 0.6 seconds, 7 at 1.2 and 10 at 1.8.
    for (const float radius : {4.f, 7.f, Reach}) {
        waves.push_back(Wave::AddTo<ColorPumpWave>(root, {.ActivationSoundName = "Color_Pump",
                                                          .WaveRadius = radius,
                                                          .UseCutZone = false,
                                                          .UseDrawZone = true,
                                                          .KillPlayersInsideCreatedZone = true,
                                                          .UseCustomPlayerEffect = true,
                                                          .PlayerInteractionVfx = Aura("particles/drop", Violet),
                                                          .Tone = Colors::White}));
    }
    tower.Assemble(std::move(waves));
    // Kept, unlike the other towers' plumes, because DoEffect tints and plays it.
    tower._customVfx = AddPlume(root, Aura("particles/drop", Violet));
    return root.Wake(tower);
}

Ref<FreezeTower> FreezeTower::Build(Node& parent) {
    Draft root(parent, "FreezeTower");
    auto& tower =
        root->Add<FreezeTower>(TowerConfiguration{.Type = TowerType::FreezeTower,
                                                  .Tone = Ice,
                                                  .ActivationSoundName = "TowerEnter",
                                                  .PlayerInteractionVfx = TowerModel::Burst("particles/star", Ice),
                                                  .SafeZoneRadius = 3.f});
    // One wave, so the user stays inside for about 1.2 seconds.
    tower.Assemble({Wave::AddTo<FreezerWave>(root, {.ActivationSoundName = "TowerFreeze",
                                                    .UseCutZone = false,
                                                    .UseCustomPlayerEffect = true,
                                                    .PlayerInteractionVfx = Aura("particles/star", Ice),
                                                    .Tone = Ice})});
    AddPlume(root, Aura("particles/star", Ice));
    return root.Wake(tower);
}

Ref<FireTower> FireTower::Build(Node& parent) {
    Draft root(parent, "FireTower");
    auto& tower =
        root->Add<FireTower>(TowerConfiguration{.Type = TowerType::FireTower,
                                                .Tone = Flame,
                                                .ActivationSoundName = "TowerEnter",
                                                .PlayerInteractionVfx = TowerModel::Burst("particles/spark", Flame),
                                                .SafeZoneRadius = 3.f});
    tower.Assemble({Wave::AddTo<FireWave>(root, {.ActivationSoundName = "TowerFire",
                                                 .EffectDuration = 1.5f,
                                                 .UseCustomPlayerEffect = true,
                                                 .UseCustomPlayerEffectOnTrailCollision = true,
                                                 .PlayerInteractionVfx = Aura("particles/puff", Flame),
                                                 .Tone = Flame})});
    AddPlume(root, Aura("particles/puff", Flame));
    return root.Wake(tower);
}

} // namespace Corvel
