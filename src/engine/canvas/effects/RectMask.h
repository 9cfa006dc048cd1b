#pragma once

#include "engine/canvas/CanvasElement.h"

namespace Corvel {

/// Cuts off drawing and the pointer outside its rectangle, at no cost in draws. It does not turn with its node.
class RectMask final : public ContextElement {
public:
    void SetCornerRadius(float radius) { _cornerRadius = radius; }
    void SetPadding(const Insets& padding) { _padding = padding; }
    /// Content fades out over this distance before the edge.
    void SetSoftness(float softness) { _softness = softness; }

    void Affect(CanvasContext& context) const override;

private:
    float _cornerRadius = 0.f;
    float _softness = 0.f;
    Insets _padding;
};

} // namespace Corvel
