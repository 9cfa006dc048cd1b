/*
 * Builds the two kinds of paint burst and resets them between uses. Both share the same drops,
 * material and device tier adapter; they differ in what moves them, a child force field or a
 * homing component. Shape, colour, delay and bursts are absent here because PaintParticlesManager
 * sets them at each launch.
 */
#include "gameplay/vfx/paint/PaintParticlesPool.h"

#include "engine/particles/ParticleForceField.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "features/FeatureConfiguration.h"
#include "features/FeatureManager.h"
#include "features/devicetier/adapters/ParticleSystemAdapterView.h"
#include "gameplay/vfx/paint/AbsorptionHomingMotion.h"
#include "gameplay/vfx/player/GameplayVfxConfig.h"

namespace Corvel {
namespace {

constexpr int MaxParticles = 300;

class PaintParticlesVariantPool final : public VariantPool {
public:
    using VariantPool::VariantPool;

private:
    // Letting go of the surface keeps an idle system from holding on to a captured area's
    // renderer. The disabled shape does not matter later, as the next launch assigns a whole new
    // one.
    void OnReturn(Object& instance) override {
        auto& particles = static_cast<ParticleSystem&>(instance);
        particles.Effect().shape.enabled = false;
        particles.SetSurface(nullptr);
        particles.StopAndClear();
        VariantPool::OnReturn(instance);
    }
};

ParticleEffect Drops() {
    return {.duration = 0.1f,
            .playOnEnable = false,
            .space = ParticleSpace::World,
            .maxParticles = MaxParticles,
            .lifetime = {0.8f, 1.1f},
            .size = {0.45f, 0.95f},
            .sizeOverLife = {{0.f, 0.f, 0.f, 10.f}, {0.15f, 1.f}, {0.8f, 0.8f}, {1.f, 0.25f}}};
}

ParticleSystem& AddDrops(Node& node, ParticleEffect effect) {
    auto& particles = node.Add<ParticleSystem>(std::move(effect));
    particles.GetRenderer().SetMaterial(Material::Shared("paint-drop"));
    node.Add<ParticleSystemAdapterView>(GameplayEffectTiers());
    return particles;
}

} // namespace

Ref<ParticleSystem> PaintParticlesPool::BuildDefault(Node& parent) {
    ParticleEffect effect = Drops();
    effect.speed = {4.f, 8.f};
    effect.drag = 1.5f;

    Draft root(parent, "PaintParticles");
    // PaintParticlesManager::StartPull searches the children for this field, and does nothing when
    // there is none.
    root->CreateChild("Pull").Add<ParticleForceField>();
    return root.Wake(AddDrops(root, std::move(effect)));
}

Ref<ParticleSystem> PaintParticlesPool::BuildAbsorption(Node& parent) {
    Draft root(parent, "AbsorbedPaintParticles");
    // Speed and drag are left out because the homing motion overwrites the position every frame.
    // It also replaces the lifetime from Drops with a travel time when it first sees a particle.
    ParticleSystem& particles = AddDrops(root, Drops());
    root->Add<AbsorptionHomingMotion>();
    return root.Wake(particles);
}

bool PaintParticlesPool::IsPoolEnabled() const {
    return FeatureManager::Configuration().GameplayVfx.Config().IsPaintParticlesEnabled;
}

Ref<VariantPool> PaintParticlesPool::CreateVariantPool() {
    return MakeRef<PaintParticlesVariantPool>(GetPooledType());
}

} // namespace Corvel
