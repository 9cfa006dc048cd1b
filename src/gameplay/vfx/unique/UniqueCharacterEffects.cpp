/*
 * Registers one template for each row of a table of auras, under the key "UniqueVfx/" plus the
 * row's name. When a template is made, Build turns its row into three looping particle systems,
 * for a moving, a slow and an idle character, and hands them to a PremiumSkinVfxHelper. A
 * UniqueCharacterVfxRoot on the same node then ties the helper, the idle container and the map
 * adjuster together. A look that needs no new kind of Wake needs only a new row.
 */
#include "gameplay/vfx/unique/UniqueCharacterEffects.h"

#include "engine/assets/Assets.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "gameplay/vfx/unique/MapViewVfxAdjuster.h"
#include "gameplay/vfx/unique/UniqueCharacterVfxRoot.h"
#include "gameplay/vfx/utilities/CustomVertexStreamWorldRotationUpdater.h"
#include "gameplay/vfx/utilities/SubEmitterByTime.h"
#include "skins/view/PremiumSkinVfxHelper.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

/// What a character gives off.
struct Aura {
    std::string_view Name;
    std::string_view Sprite;
    std::uint32_t FirstColor;
    std::uint32_t SecondColor;
    float Size;
    /// In units a second; what falls has a negative one.
    float Rise;
    // The fastest turn in either direction: 90 gives motes that spin anywhere from -90 to 90, and
    // 0 keeps them from turning.
    float Spin;
    /// What the motes add to the picture as the character moves.
    enum class Wake : std::uint8_t { Plain, Embers, Turning } Extra = Wake::Plain;
};

constexpr Aura Auras[] = {
    {"Flames", "drop", 0xFF6A2B, 0xFFC233, 0.62f, 2.4f, 0.f, Aura::Wake::Embers},
    {"Frost", "spark", 0x7FD8FF, 0xE2F7FF, 0.6f, -0.5f, 90.f},
    {"Sparks", "spark", 0xFFC233, 0xFFF08A, 0.66f, 1.f, 360.f},
    {"Bubbles", "ring", 0x5CC8F2, 0xBDEBFF, 0.5f, 1.5f, 0.f},
    {"Leaves", "drop", 0x2B9A43, 0x9BE36B, 0.46f, -0.4f, 220.f, Aura::Wake::Turning},
    {"Stars", "star", 0x9B6BFF, 0xFFD95A, 0.5f, 0.8f, 160.f},
    {"Hearts", "heart", 0xFF5C8A, 0xFF9ACF, 0.5f, 1.3f, 20.f},
    {"Smoke", "puff", 0x5A5480, 0x9A93C2, 0.75f, 1.1f, 50.f},
};

constexpr float MapScale = 0.8f;
constexpr float EmberSeconds = 0.2f;

// With 12 motes a second that live at most 0.9 seconds, about 11 are alive at once, so the cap of
// 16 leaves room; a much higher rate would run into it.
ParticleEffect Motes(const Aura& aura, float rate, float pace) {
    ParticleShape around = ParticleShape::Ring(1.2f);
    around.even = false;
    // Motes drift along this same axis, so the ring starts near for those that rise and further
    // out for those that fall: frost, at -0.5 for at most 0.9 seconds, sinks by about 0.45 from
    // its start at 1.6.
    around.offset = Axis::Back * (aura.Rise > 0.f ? 0.5f : 1.6f);
    return {.sprite = fmt::format("particles/{}", aura.Sprite),
            .loop = true,
            .simulationSpeed = pace,
            .maxParticles = 16,
            .rateOverTime = rate,
            .shape = around,
            .lifetime = {0.55f, 0.9f},
            .speed = {0.1f, 0.5f},
            .size = {0.8f * aura.Size, 1.3f * aura.Size},
            .color = {Color::Hex(aura.FirstColor), Color::Hex(aura.SecondColor)},
            .velocity = Axis::Back * aura.Rise,
            .spin = {-aura.Spin, aura.Spin},
            .sizeOverLife = OverLife::Pop()};
}

/// A spark left behind by each flame, every few tenths of a second, while the flames are in view.
void AddEmbers(ParticleSystem& flames) {
    ParticleSystem& embers = *ParticleSystem::Build(flames.Owner(), "Embers",
                                                    {.sprite = "particles/spark",
                                                     .space = ParticleSpace::World,
                                                     .maxParticles = 24,
                                                     .lifetime = {0.3f, 0.5f},
                                                     .speed = {0.f, 0.2f},
                                                     .size = {0.12f, 0.2f},
                                                     .color = {Color::Hex(0xFFC233), Color::Hex(0xFFF08A)},
                                                     .velocity = Axis::Back * 0.6f,
                                                     .sizeOverLife = OverLife::Shrink()});
    // Has to be the first sub-emitter, since SubEmitterByTime triggers index 0.
    flames.AddSubEmitter(embers, 1);
    // Goes on the flames' own node, because it looks for its particle system there when it wakes.
    flames.Owner().Add<SubEmitterByTime>(EmberSeconds);
}

/// Leaves that point the way their character turns.
void TurnWithTheCharacter(ParticleSystem& leaves) {
    leaves.Owner().Add<CustomVertexStreamWorldRotationUpdater>(leaves);
}

Ref<UniqueCharacterVfxRoot> Build(Node& parent, const Aura& aura) {
    ParticleEffect wake = Motes(aura, 12.f, 1.f);
    // In world space, motes already made stay where they are and form a trail; the idle and slow
    // ones keep the default space.
    wake.space = ParticleSpace::World;
    ParticleEffect idle = Motes(aura, 6.f, 0.8f);
    idle.bursts = {{3}};

    Draft root(parent, std::string(aura.Name));
    // A node of its own, so that the idle part can later hang from another anchor without the
    // rest.
    Node& idleContainer = root->CreateChild("IdleContainer");
    const Handle<ParticleSystem> move = ParticleSystem::Build(root, "Move", std::move(wake));
    if (aura.Extra == Aura::Wake::Embers) {
        AddEmbers(*move);
    } else if (aura.Extra == Aura::Wake::Turning) {
        TurnWithTheCharacter(*move);
    }
    auto& helper = root->Add<PremiumSkinVfxHelper>(
        PremiumSkinVfxHelper::Styles{.DefaultFx = move,
                                     .SlowFx = ParticleSystem::Build(root, "Slow", Motes(aura, 7.f, 0.5f)),
                                     .IdleFx = ParticleSystem::Build(idleContainer, "Idle", std::move(idle)),
                                     .KeepParticlesOnJump = true});
    helper.Clear();
    auto& adjuster = root->Add<MapViewVfxAdjuster>(std::vector<Handle<Node>>{idleContainer}, Vector3(0.f), Vector3(0.f),
                                                   Vector3(MapScale));
    return root.Wake(root->Add<UniqueCharacterVfxRoot>(helper, idleContainer, adjuster));
}

} // namespace

void UniqueCharacterEffects::Register() {
    for (const Aura& aura : Auras) {
        // The captured reference stays valid after the loop because it refers to an element of
        // Auras, which has static storage; a copy local to the loop would leave the template with
        // a dangling one.
        Assets::RegisterTemplate(fmt::format("UniqueVfx/{}", aura.Name),
                                 [&aura](Node& parent) { return Build(parent, aura); });
    }
}

} // namespace Corvel
