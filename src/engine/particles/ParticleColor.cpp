/*
 * Turns a particle's lot into its birth colour. A palette that is not empty goes before a
 * gradient, and a gradient before the blend of two colours.
 */
#include "engine/particles/ParticleColor.h"

#include <algorithm>
#include <utility>

namespace Corvel {

ParticleColor::ParticleColor(Gradient gradient) : _gradient(std::move(gradient)) {}

ParticleColor ParticleColor::OneOf(std::vector<Color> palette) {
    ParticleColor color;
    color._palette = std::move(palette);
    return color;
}

Color ParticleColor::Pick(float chance) const {
    if (!_palette.empty()) {
        const auto index = static_cast<std::size_t>(chance * static_cast<float>(_palette.size()));
        // Of four colours, a lot of 0.5 takes index 2; a lot of 1 would give 4 and is held at 3.
        return _palette[std::min(index, _palette.size() - 1)];
    }
    return _gradient ? _gradient->Evaluate(chance) : Lerp(_first, _second, chance);
}

void ParticleColor::Recolor(const Color& color) {
    *this = ParticleColor(color.WithAlpha(Pick(0.f).a), color.WithAlpha(Pick(1.f).a));
}

} // namespace Corvel
