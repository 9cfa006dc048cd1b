#pragma once

#include "engine/canvas/CanvasElement.h"

namespace Corvel {

/// Shows its node's children only where the node's graphic is opaque. It costs three draws and has a hard edge, so
/// `RectMask` is the better choice for any rectangle.
class Mask final : public CanvasElement {
public:
    static constexpr CanvasRole ElementRole = CanvasRole::Mask;

    explicit Mask(bool showsGraphic = true) : CanvasElement(ElementRole), _showsGraphic(showsGraphic) {}

    bool ShowsGraphic() const { return _showsGraphic; }

private:
    bool _showsGraphic;
};

} // namespace Corvel
