#pragma once

#include "engine/animation/Gradient.h"
#include "engine/math/Color.h"

#include <optional>
#include <vector>

namespace Corvel {

/// The colour that particles are born with: one colour, any between two, any of a gradient, or one of a few.
class ParticleColor {
public:
    ParticleColor() = default;
    ParticleColor(const Color& color) : _first(color), _second(color) {}
    ParticleColor(const Color& first, const Color& second) : _first(first), _second(second) {}
    ParticleColor(Gradient gradient);
    static ParticleColor OneOf(std::vector<Color> palette);

    /// The colour of a particle whose lot is `chance` (0..1).
    Color Pick(float chance) const;
    /// Takes the red, green and blue of `color` and keeps the opacities.
    void Recolor(const Color& color);

private:
    Color _first = Colors::White;
    Color _second = Colors::White;
    std::optional<Gradient> _gradient;
    std::vector<Color> _palette;
};

} // namespace Corvel
