/*
 * Supplies the meshes, the burst effect and the shared reactions of paint mines. All the meshes
 * are built together in one MineMeshes that lasts until shutdown, and the accessors return
 * references into it, so a timer that runs down only swaps between finished rings. The remaining
 * functions keep no state and work on the player, mine or node that they are given.
 */
#include "powers/paint/mines/PaintMineParts.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/audio/CoreGameplaySfxController.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/async/VandorBehaviour.h"
#include "core/services/ServiceController.h"
#include "engine/render/solids/MeshBuilder.h"
#include "engine/runtime/UntilShutdown.h"
#include "gameplay/match/player/IPlayer.h"
#include "powers/paint/effects/PowerVfxDraft.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Corvel {

namespace {

constexpr float Tube = 0.09f;
/// From the collection of a mine to its tick.
constexpr float TickDelay = 0.25f;
constexpr float FullTurn = 360.f;
// Up is -z. The solids stand along y, so each is laid down first.
constexpr Vector3 StandUp{-90.f, 0.f, 0.f};

struct MineMeshes {
    MineMeshes() {
        // Starts at 1, so slot 0 stays null and stands for the empty timer. Step 6 of 24 makes an
        // arc of 90 degrees.
        for (int step = 1; step <= PaintMineParts::TimerSteps; ++step) {
            const float degrees = FullTurn * static_cast<float>(step) / PaintMineParts::TimerSteps;
            MeshBuilder ring;
            // An arc is centred on -z: laid flat with its middle toward +y, it drains from both ends.
            ring.Segments(48).Torus(PaintMineParts::TimerRadius, Tube, degrees).Rotate({90.f, 0.f, 0.f});
            // Flattened after the turn, because only then is z the ring's height; the tube's 0.09
            // becomes 0.027.
            ring.All().Scale({1.f, 1.f, 0.3f});
            Rings[static_cast<std::size_t>(step)] = ring.Build("MineTimer");
        }
    }

    // One more than the steps, so that both 0 and TimerSteps are valid places.
    std::array<Ref<Mesh>, PaintMineParts::TimerSteps + 1> Rings{};
    Ref<Mesh> Blob = [] {
        MeshBuilder blob;
        blob.Sphere(0.55f).Scale({1.f, 1.f, 0.9f});
        return blob.Build("MineBlob");
    }();
    /// A squat dome with studs round its rim.
    Ref<Mesh> Body = [] {
        MeshBuilder body;
        body.Cylinder(0.85f, 0.22f, 0.08f).Rotate(StandUp).Move({0.f, 0.f, -0.11f});
        body.Sphere(0.62f).Scale({1.f, 1.f, 0.6f}).Move({0.f, 0.f, -0.22f});
        for (int i = 0; i < 6; ++i) {
            // Each stud is moved out to the rim first and then turned about the middle, 60 degrees
            // further than the last. Turned first, all six would end up in the same spot.
            body.Segments(10).Sphere(0.14f).Move({0.78f, 0.f, -0.2f}).Rotate({0.f, 0.f, 60.f * static_cast<float>(i)});
        }
        return body.Build("MineBody");
    }();
    Ref<Mesh> Cap = [] {
        MeshBuilder cap;
        // The dome's top is at 0.22 + 0.62 * 0.6 = 0.592, so a ball centred at 0.6 sits about half
        // sunk in it.
        cap.Segments(12).Sphere(0.2f).Move({0.f, 0.f, -0.6f});
        cap.Segments(24).Cylinder(0.95f, 0.05f).Rotate(StandUp).Move({0.f, 0.f, -0.02f});
        return cap.Build("MineCap");
    }();
};

const MineMeshes& Meshes() {
    return Engine::UntilShutdown<MineMeshes>();
}

} // namespace

const Ref<Mesh>& PaintMineParts::Blob() {
    return Meshes().Blob;
}

const Ref<Mesh>& PaintMineParts::Body() {
    return Meshes().Body;
}

const Ref<Mesh>& PaintMineParts::Cap() {
    return Meshes().Cap;
}

void PaintMineParts::KillRival(IPlayer& victim, const Handle<IPlayer>& owner) {
    victim.Die({.PlayDestroyFx = true,
                .CountKill = true,
                .Reason = DeathReason::paint_mines_power,
                .Killer = owner,
                .CheckOverlapBeforeTakingZone = true,
                .IsTakingTerritory = true,
                .KillCircleRadius = 0.f});
}

void PaintMineParts::PlayCollectFeedback(VandorBehaviour& mine) {
    // Captures nothing, so the delayed call below can hold its own copy after this function has
    // returned.
    const auto click = [] { AbstractHapticController::TryPlay(HapticGroups::UiDefaultClick); };
    click();
    // Without the sound controller only the capture sound is left out; the clicks and the tick
    // still come.
    if (const auto sounds = ServiceController::TryGet<CoreGameplaySfxController>()) {
        sounds->PlayTuned("ZoneCaptured");
    }
    mine.DelayCall(TickDelay, [click] {
        click();
        AudioManager::TryPlay("GM_Tick");
    });
}

Handle<PlayerVfxInstanceView> PaintMineParts::BuildBurst(Node& parent, std::vector<Handle<Renderer>>& renderers) {
    PowerVfxDraft burst(parent, "Burst");
    // The ring and the drops live in world space, so they stay where they burst if the node moves.
    // The glow is plain and keeps its white.
    burst
        .Tinted({.sprite = "particles/ring",
                 .facing = ParticleFacing::Flat,
                 .space = ParticleSpace::World,
                 .maxParticles = 2,
                 .bursts = {{1}},
                 .lifetime = 0.45f,
                 .size = 6.f,
                 .sizeOverLife = {{0.f, 0.2f, 0.f, 2.f}, {1.f, 1.f}},
                 .colorOverLife = Gradient::Fade({{0.5f, 1.f}, {1.f, 0.f}})})
        .Tinted({.sprite = "particles/drop",
                 .facing = ParticleFacing::Velocity,
                 .stretch = 0.015f,
                 .space = ParticleSpace::World,
                 .maxParticles = 24,
                 .bursts = {{20}},
                 .shape = ParticleShape::Cone(62.f, 0.4f),
                 .lifetime = {0.4f, 0.65f},
                 .speed = {9.f, 15.f},
                 .size = {0.5f, 0.9f},
                 .gravity = Axis::Forward * 42.f,
                 .sizeOverLife = {{0.55f, 1.f}, {1.f, 0.f}}})
        .Plain({.sprite = "particles/glow",
                .maxParticles = 2,
                .bursts = {{1}},
                .lifetime = 0.25f,
                .size = 4.f,
                .sizeOverLife = OverLife::Pop()});
    // Appended, so the renderers that the caller has already collected are kept.
    renderers.insert(renderers.end(), burst.Renderers().begin(), burst.Renderers().end());
    return burst.Done();
}

const Ref<Mesh>& PaintMineParts::Timer(float fraction) {
    // Rounding up keeps a sliver until the time is really over: 0.5 gives step 12, 0.01 gives step
    // 1, and only 0 gives the null ring. The clamp keeps the index between 0 and TimerSteps.
    const int step = static_cast<int>(std::ceil(std::clamp(fraction, 0.f, 1.f) * TimerSteps));
    return Meshes().Rings[static_cast<std::size_t>(step)];
}

} // namespace Corvel
