#pragma once

#include "engine/particles/ParticleSystem.h"
#include "utils/pooling/ObjectPool.h"

#include <string_view>

namespace Corvel {

/// The bursts of paint that captures throw up.
class PaintParticlesPool final : public ComponentPool<ParticleSystem> {
public:
    static constexpr std::string_view DefaultVariant = "Default";
    static constexpr std::string_view AbsorptionVariant = "Absorption";

    /// Drops that a force field pulls in.
    static Ref<ParticleSystem> BuildDefault(Node& parent);
    /// Drops that fly home along arcs.
    static Ref<ParticleSystem> BuildAbsorption(Node& parent);

    bool IsPoolEnabled() const override;

private:
    Ref<VariantPool> CreateVariantPool() override;
};

} // namespace Corvel
