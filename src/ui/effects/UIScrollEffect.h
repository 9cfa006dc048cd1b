#pragma once

#include "engine/canvas/effects/MeshEffect.h"

#include <string_view>

namespace Corvel {

/// Scrolls the repeating texture of a graphic whose material has the scrolling shader, with no work in each frame.
class UIScrollEffect final : public MeshEffect {
public:
    static constexpr std::string_view ScrollShaderName = "canvas_scroll";

    explicit UIScrollEffect(Vector2 scrollSpeed = {}) : _activeSpeed(scrollSpeed) {}

    /// In widths and heights of the texture a second.
    Vector2 ScrollSpeed() const { return _activeSpeed; }
    /// The picture does not jump.
    void SetScrollSpeed(Vector2 newSpeed);

    void ModifyMesh(CanvasMesh& mesh) override;

private:
    void OnEnable() override;

    Vector2 _activeSpeed;
    Vector2 _phaseOffset{};
};

} // namespace Corvel
