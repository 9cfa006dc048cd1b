/*
 * Composes the player's effects from a few particle recipes. Functions such as Ripple and Splash
 * only return settings; EffectDraft turns them into particle systems, sorts them by how they are
 * coloured, and passes the lot to a PlayerVfxInstanceView. The order of the chained calls matters:
 * the first layer becomes the parent of the later ones, while In and OnOwnZone act on the layer
 * added just before them. Wake moves the collected parts out, so it must be the last call on a
 * draft.
 */
#include "gameplay/vfx/player/PlayerEffects.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "features/devicetier/adapters/ParticleSystemAdapterView.h"
#include "gameplay/GroundRendering.h"
#include "gameplay/vfx/colors/VfxColorBinder.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"

namespace Corvel {
namespace {

// Pulls towards +z because height is measured along Axis::Back, as in Raised.
constexpr Vector3 Gravity{0.f, 0.f, 42.f};
constexpr float BodyHeight = 0.9f;

/// For what lies flat on the ground: over the zones, and under shadows and characters.
struct GroundMaterial {
    // Flat already exists when this body runs, although it is declared further down: member
    // initializers come first. With the depth test always passing and nothing written, the queue
    // alone decides what these layers cover.
    GroundMaterial() {
        Flat->SetQueue(GroundQueue::Splashes);
        Flat->SetDepth(CompareFunction::Always, /*write=*/false);
    }

    Ref<Material> Flat = Material::Create("sprite");
};

/// Stacks particle systems into one effect. The first is its top level.
class EffectDraft {
public:
    EffectDraft(Node& parent, std::string name) : _root(parent, std::move(name)) {}

    /// In the player's colour.
    EffectDraft& Paint(ParticleEffect effect) {
        return Add(_parts.MainParticles, VfxColorType::DefaultColor, std::move(effect));
    }
    /// In the player's light colour.
    EffectDraft& Glow(ParticleEffect effect) {
        effect.blend = ParticleBlend::Additive;
        return Add(_parts.AdditiveParticles, VfxColorType::DefaultAdditiveColor, std::move(effect));
    }
    // In the effect's own colours, such as the gold of some stars. The slot is None unless In
    // changes it.
    EffectDraft& Fixed(ParticleEffect effect) {
        return Add(_parts.FixedParticles, VfxColorType::None, std::move(effect));
    }
    /// The last layer in another of the player's colours: each layer then takes the colour of its own slot.
    EffectDraft& In(VfxColorType slot) {
        // Needs a layer to have been added, since back() on an empty list is undefined. One such
        // call makes Wake bind the whole effect by slot, including the layers that kept their
        // usual colour.
        _slots.back().ColorType = slot;
        _hasOwnSlots = true;
        return *this;
    }

    /// Keeps the last layer on the player's own zone.
    EffectDraft& OnOwnZone() {
        _parts.MaskedByMyZone.emplace_back(_last->GetRenderer());
        return *this;
    }

    // The binder has to be made first, because its handle travels to the view inside the parts.
    PlayerEffects::Effect Wake() {
        if (_hasOwnSlots) {
            auto& binder = _root->Add<VfxColorBinder>();
            binder.ParticleBindings = std::move(_slots);
            _parts.ColorBinder = binder;
        }
        return _root.Wake(_root->Add<PlayerVfxInstanceView>(std::move(_parts)));
    }

private:
    EffectDraft& Add(VfxParts::Particles& role, VfxColorType slot, ParticleEffect effect) {
        // A looping layer starts as soon as it is enabled, while a one-shot waits until it is
        // played.
        effect.playOnEnable = effect.loop;
        // This and the name are read before the effect is moved into Build, after which its fields
        // can no longer be relied on.
        const bool isFlat = effect.facing == ParticleFacing::Flat;
        // The part after the slash: "particles/ring" gives "ring". Without a slash, npos + 1 wraps
        // round to 0 and the whole name is kept.
        const std::string name = effect.sprite.substr(effect.sprite.find('/') + 1);
        // The first layer hangs from the root and the others from the first layer's node, which
        // keeps the top level above them all.
        _last = ParticleSystem::Build(_parts.TopLevel ? _parts.TopLevel->Owner() : *_root, name, std::move(effect));
        _last->Owner().Add<ParticleSystemAdapterView>(GameplayEffectTiers());
        if (isFlat) {
            _last->GetRenderer().SetMaterial(Engine::UntilShutdown<GroundMaterial>().Flat);
        }
        if (!_parts.TopLevel) {
            _parts.TopLevel = _last;
        }
        role.push_back(_last);
        _slots.push_back({_last, slot});
        return *this;
    }

    Draft _root;
    VfxParts _parts;
    Handle<ParticleSystem> _last;
    std::vector<VfxColorBinder::ParticleColorBinding> _slots;
    bool _hasOwnSlots = false;
};

ParticleShape Raised(ParticleShape shape) {
    // Replaces an offset that the shape already had, rather than adding to it.
    shape.offset = Axis::Back * BodyHeight;
    return shape;
}

/// A ring that spreads over the ground.
ParticleEffect Ripple(float diameter, float seconds, float alpha = 0.85f) {
    // The size curve starts at 0.15, so a ring of diameter 8 opens at 1.2 and reaches its full
    // width as its life ends. It holds its alpha for the first 0.3 of that time and then fades. In
    // world space it stays where it was dropped when the player moves on.
    return {.sprite = "particles/ring",
            .facing = ParticleFacing::Flat,
            .duration = seconds,
            .space = ParticleSpace::World,
            .maxParticles = 4,
            .bursts = {{1}},
            .lifetime = seconds,
            .size = diameter,
            .color = Colors::White.WithAlpha(alpha),
            .sizeOverLife = {{0.f, 0.15f, 0.f, 2.4f}, {1.f, 1.f}},
            .colorOverLife = Gradient::Fade({{0.3f, 1.f}, {1.f, 0.f}})};
}

/// Drops that are thrown up and out, and fall.
ParticleEffect Splash(int count, float speed, float size) {
    // Life has to be long enough for the fall to show. A drop thrown straight up at 14 against a
    // pull of 42 turns after a third of a second, and lives 0.4 to 0.65 s. Room for twice the
    // count lets a second burst start while the first is still in the air.
    return {.sprite = "particles/drop",
            .facing = ParticleFacing::Velocity,
            .stretch = 0.015f,
            .space = ParticleSpace::World,
            .maxParticles = 2 * count,
            .bursts = {{static_cast<float>(count)}},
            .shape = ParticleShape::Cone(62.f, 0.4f),
            .lifetime = {0.4f, 0.65f},
            .speed = {0.6f * speed, speed},
            .size = {0.55f * size, size},
            .gravity = Gravity,
            .sizeOverLife = {{0.55f, 1.f}, {1.f, 0.f}}};
}

/// Stars that shoot out from the body and hang for a moment.
ParticleEffect Stars(int count, float speed, Color color = Colors::White) {
    // The high drag soon eats up the starting speed, which is what makes the stars hang.
    return {.sprite = "particles/star",
            .space = ParticleSpace::World,
            .maxParticles = 2 * count,
            .bursts = {{static_cast<float>(count)}},
            .shape = Raised(ParticleShape::Ring(0.6f)),
            .lifetime = {0.45f, 0.75f},
            .speed = {0.6f * speed, speed},
            .size = {0.55f, 0.95f},
            .rotation = {0.f, 360.f},
            .color = color,
            .drag = 4.f,
            .spin = {-200.f, 200.f},
            .sizeOverLife = OverLife::Pop()};
}

/// A blot that slaps onto the ground and dries up.
ParticleEffect Splat(float size, float seconds) {
    // A splat of size 6.5 over 1.1 s is fully open after about 0.13 s, starts to fade at about 0.6
    // s and creeps on to 7.02 by the end.
    return {.sprite = "particles/splat",
            .facing = ParticleFacing::Flat,
            .duration = seconds,
            .space = ParticleSpace::World,
            .maxParticles = 2,
            .bursts = {{1}},
            .lifetime = seconds,
            .size = size,
            .rotation = {0.f, 360.f},
            .sizeOverLife = {{0.f, 0.2f, 0.f, 12.f}, {0.12f, 1.f}, {1.f, 1.08f}},
            .colorOverLife = Gradient::Fade({{0.55f, 1.f}, {1.f, 0.f}})};
}

ParticleEffect Flash(float size) {
    return {.sprite = "particles/glow",
            .maxParticles = 2,
            .bursts = {{1}},
            .shape = Raised({}),
            .lifetime = 0.22f,
            .size = size,
            .sizeOverLife = OverLife::Pop()};
}

/// Streaks that stream back from a player who faces +y.
ParticleEffect Slipstream(float seconds) {
    // At 40 a second and no more than 0.35 s of life, about 14 streaks are alive at once, well
    // below the limit of 24. It does not loop, so the stream stops after the given seconds.
    return {.sprite = "particles/streak",
            .facing = ParticleFacing::Velocity,
            .stretch = 0.1f,
            .duration = seconds,
            .space = ParticleSpace::World,
            .maxParticles = 24,
            .rateOverTime = 40.f,
            .shape = Raised(ParticleShape::Box({2.4f, 1.f, 0.8f}, Axis::Down)),
            .lifetime = {0.2f, 0.35f},
            .speed = {6.f, 10.f},
            .size = {0.4f, 0.7f},
            .colorOverLife = OverLife::FadeInOut()};
}

constexpr Color Gold = Color::Hex(0xFFC233);

} // namespace

PlayerEffects::Effect PlayerEffects::InsideFriendlyZone(Node& parent) {
    // Turns the single ring into a wake. With the burst removed and a rate by distance, a ring is
    // left about every 1.8 units (1 / 0.55), and none while the player stands still.
    ParticleEffect wake = Ripple(3.f, 0.6f, 0.24f);
    wake.loop = true;
    wake.bursts.clear();
    wake.rateOverDistance = 0.55f;
    wake.maxParticles = 8;
    return EffectDraft(parent, "InsideFriendlyZone").Fixed(wake).OnOwnZone().Wake();
}

PlayerEffects::Effect PlayerEffects::InsideEnemyZone(Node& parent) {
    // The count of 12 matters only for the particle limit of 24 here, since the burst is cleared
    // and the drops come at 3 for each unit travelled.
    ParticleEffect spray = Splash(12, 13.f, 0.8f);
    spray.loop = true;
    spray.bursts.clear();
    spray.rateOverDistance = 3.f;
    // Darker than the paint that they are ploughed from, or they would not show against it.
    spray.colorOverLife = Gradient::Between({0.72f, 0.72f, 0.8f}, {0.9f, 0.9f, 0.95f});
    return EffectDraft(parent, "InsideEnemyZone").Paint(spray).Wake();
}

// Expects a strength from 0 to 1. At 0.5 the ring is 9.5 wide and there are 10 drops and 10 white
// stars; below 0.25 there are no stars, and from 0.9 they are gold. The count is cut to a whole
// number, so 0.3 gives 7 and not 7.6.
PlayerEffects::Effect PlayerEffects::ClosingZone(Node& parent, float strength) {
    constexpr float StarsFrom = 0.25f;
    constexpr float GoldFrom = 0.9f;
    const auto between = [strength](float least, float most) { return Math::Lerp(least, most, strength); };
    const auto count = static_cast<int>(between(4.f, 16.f));

    EffectDraft effect(parent, "ClosingZone");
    effect.Fixed(Ripple(between(4.f, 15.f), between(0.35f, 0.6f), 0.7f));
    effect.Paint(Splash(count, between(10.f, 18.f), between(0.6f, 0.9f)));
    if (strength >= StarsFrom) {
        effect.Fixed(Stars(count, between(8.f, 24.f), strength >= GoldFrom ? Gold : Colors::White));
    }
    return effect.Wake();
}

PlayerEffects::Effect PlayerEffects::Spawn(Node& parent) {
    // The landing splashes up the paint of the trail.
    return EffectDraft(parent, "Spawn")
        .Paint(Ripple(8.f, 0.55f))
        .Paint(Splash(12, 14.f, 0.8f))
        .In(VfxColorType::DefaultTrailColor)
        .Wake();
}

PlayerEffects::Effect PlayerEffects::AbsorbingSpawn(Node& parent) {
    // The negative speed draws the drops inwards from a ring of radius 4. At 8 a second for 0.4 to
    // 0.5 s they cover 3.2 to 4, so they die at or just short of the middle instead of shooting
    // out on the far side.
    ParticleEffect gather{.maxParticles = 16,
                          .bursts = {{14}},
                          .shape = ParticleShape::Ring(4.f),
                          .lifetime = {0.4f, 0.5f},
                          .speed = -8.f,
                          .size = {0.5f, 0.9f},
                          .orbit = 160.f,
                          .sizeOverLife = OverLife::Pop()};
    return EffectDraft(parent, "Spawn").Paint(Ripple(8.f, 0.55f)).Paint(std::move(gather)).Wake();
}

PlayerEffects::Effect PlayerEffects::Respawn(Node& parent) {
    // Only the flash takes the player's colour here; the white ring and the gold stars are fixed.
    return EffectDraft(parent, "Respawn")
        .Fixed(Ripple(11.f, 0.6f))
        .Glow(Flash(5.f))
        .Fixed(Stars(10, 16.f, Gold))
        .Wake();
}

PlayerEffects::Effect PlayerEffects::PowerTrigger(Node& parent) {
    return EffectDraft(parent, "PowerTrigger")
        .Paint(Ripple(9.f, 0.5f))
        .Glow(Flash(4.5f))
        .Paint(Splash(14, 15.f, 0.8f))
        .Fixed(Stars(8, 14.f))
        .Wake();
}

PlayerEffects::Effect PlayerEffects::TrainSpeedboost(Node& parent) {
    return EffectDraft(parent, "TrainSpeedboost").Paint(Slipstream(0.8f)).Paint(Ripple(5.f, 0.35f)).Wake();
}

PlayerEffects::Effect PlayerEffects::TrainSpeedboostExpendChain(Node& parent) {
    return EffectDraft(parent, "TrainSpeedboostExpendChain").Glow(Flash(4.f)).Fixed(Stars(8, 12.f, Gold)).Wake();
}

PlayerEffects::Effect PlayerEffects::CarPuff(Node& parent) {
    return EffectDraft(parent, "CarPuff").Paint(Splash(8, 11.f, 0.6f)).Paint(Ripple(4.f, 0.35f)).Wake();
}

PlayerEffects::Effect PlayerEffects::CarSparkle(Node& parent) {
    return EffectDraft(parent, "CarSparkle").Fixed(Stars(5, 7.f, Gold)).Glow(Flash(2.5f)).Wake();
}

PlayerEffects::Effect PlayerEffects::CarCharged(Node& parent) {
    // Eight sparks a second that live 0.6 s keep about 5 in orbit, just under the limit of 6. As a
    // looping layer it starts by itself when enabled.
    return EffectDraft(parent, "CarCharged")
        .Fixed({.sprite = "particles/spark",
                .loop = true,
                .maxParticles = 6,
                .rateOverTime = 8.f,
                .shape = Raised({.radius = 0.85f, .thickness = 0.f}),
                .lifetime = 0.6f,
                .size = {0.55f, 0.8f},
                .color = Gold,
                .orbit = 240.f,
                .sizeOverLife = OverLife::Pop()})
        .Wake();
}

PlayerEffects::Effect PlayerEffects::Death(Node& parent) {
    // The blot goes in first and so becomes the top level. At 1.1 s it also outlasts the other
    // layers, the longest of which, the stars, are gone after 0.75 s of life.
    return EffectDraft(parent, "Death")
        .Paint(Splat(6.5f, 1.1f))
        .Fixed(Ripple(11.f, 0.45f))
        .Paint(Splash(24, 21.f, 1.25f))
        .Fixed(Stars(7, 16.f))
        .Glow(Flash(5.f))
        .Wake();
}

PlayerEffects::Effect PlayerEffects::CutTrail(Node& parent) {
    return EffectDraft(parent, "CutTrail")
        .Paint(Splat(3.f, 0.7f))
        .Paint(Splash(10, 13.f, 0.7f))
        .Glow(Flash(3.f))
        .Wake();
}

PlayerEffects::Effect PlayerEffects::ParticleArrival(Node& parent) {
    // Unlike the other effects here, this one sets neither a burst nor a rate, so its settings do
    // not say how many sparks fly. They only limit it to 10 alive at once.
    return EffectDraft(parent, "ParticleArrival")
        .Fixed({.sprite = "particles/spark",
                .maxParticles = 10,
                .shape = ParticleShape::Ring(0.7f),
                .lifetime = {0.2f, 0.3f},
                .speed = {2.f, 5.f},
                .size = {0.5f, 0.9f},
                .sizeOverLife = OverLife::Pop()})
        .Wake();
}

PlayerEffects::Effect PlayerEffects::BurstArrival(Node& parent) {
    // Both layers are short, 0.3 s for the ring and 0.22 s for the flash, so the effect is over
    // almost at once.
    return EffectDraft(parent, "BurstArrival").Fixed(Ripple(4.5f, 0.3f)).Glow(Flash(3.f)).Wake();
}

} // namespace Corvel
