#pragma once

#include "engine/math/Color.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace Corvel {

struct GradientColorKey {
    float time = 0.f;
    Color color{};
};

struct GradientAlphaKey {
    float time = 0.f;
    float alpha = 1.f;
};

/// A colour over 0..1. Hue and opacity have their own keys, so that one can be replaced and the other kept.
/// Without colour keys it is white; without alpha keys it is opaque.
class Gradient {
public:
    Gradient() = default;
    /// Each key gives both the colour and the opacity at its time.
    Gradient(std::initializer_list<GradientColorKey> keys);

    static Gradient Between(const Color& start, const Color& end);
    /// White with the given opacities: fades whatever it tints.
    static Gradient Fade(std::vector<GradientAlphaKey> keys);

    Color Evaluate(float time) const;

    std::span<const GradientColorKey> ColorKeys() const { return _colorKeys; }
    std::span<const GradientAlphaKey> AlphaKeys() const { return _alphaKeys; }
    /// The keys' own alpha is not used.
    void SetColorKeys(std::vector<GradientColorKey> keys);
    void SetAlphaKeys(std::vector<GradientAlphaKey> keys);

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
};

} // namespace Corvel
