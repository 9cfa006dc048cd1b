#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <optional>

namespace Corvel {

/// The one light that shaders see.
struct KeyLight {
    Vector3 toward;
    Vector3 color{1.f};
};

/// A distant light that shines along its node's +z. The lights that a camera sees blend into one, so that fading one
/// out and another in turns the light smoothly.
class Light final : public Component {
public:
    /// Nothing when no light shines on any of the layers.
    static std::optional<KeyLight> Blend(std::uint32_t layers);

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    /// It lights the cameras that draw any of these layers.
    std::uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color = Colors::White;
    float _intensity = 1.f;
    std::uint32_t _cullingMask = ~0u;
};

} // namespace Corvel
