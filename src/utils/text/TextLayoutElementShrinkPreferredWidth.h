#pragma once

#include "engine/canvas/layout/LayoutElement.h"

namespace Corvel {

/// A layout element whose preferred width is a limit: it asks for no more than the label on its node needs.
class TextLayoutElementShrinkPreferredWidth final : public LayoutElement {
public:
    LayoutSize Measure(LayoutAxis axis) const override;
};

} // namespace Corvel
