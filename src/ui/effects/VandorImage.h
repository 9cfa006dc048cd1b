#pragma once

#include "engine/canvas/Image.h"
#include "engine/canvas/effects/OutlineEffect.h"
#include "engine/scene/Node.h"

namespace Corvel {

/// An icon with an outline and a drop shadow. They are copies of its silhouette, so it stays in the canvas's batch.
class VandorImage final : public Image {
public:
    /// `width` is in canvas units.
    VandorImage(const Color& outlineColor, float width) : _outlineColor(outlineColor), _outlineWidth(width) {
        SetPreserveAspect(true);
    }

    void SetOutlineColor(const Color& color) { Outline().SetColor(color); }
    void SetOutlineWidth(float width) { Outline().SetWidth(width); }

private:
    /// How far the outline is shifted down, as a share of its width.
    static constexpr float Drop = 0.4f;

    void OnWake() override { Outline(); }

    OutlineEffect& Outline() {
        if (!_outline) {
            _outline = Owner().Add<OutlineEffect>(_outlineColor, _outlineWidth, Vector2(0.f, -Drop * _outlineWidth));
        }
        return *_outline;
    }

    Color _outlineColor;
    float _outlineWidth;
    Handle<OutlineEffect> _outline;
};

} // namespace Corvel
