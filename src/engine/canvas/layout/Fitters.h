#pragma once

#include "engine/canvas/CanvasElement.h"

#include <array>
#include <limits>

namespace Corvel {

/// Sizes its own rectangle. Inside a layout group it stands back, since the group does that.
class Fitter : public CanvasElement {
public:
    static constexpr CanvasRole ElementRole = CanvasRole::Fitter;

    virtual void Fit(LayoutAxis axis) = 0;

protected:
    Fitter() : CanvasElement(ElementRole) {}
};

/// Gives the rectangle the size that its text or its layout group prefers, up to a limit if it has one: a longer
/// text then shrinks inside it.
class ContentFitter final : public Fitter {
public:
    ContentFitter(bool fitsWidth, bool fitsHeight) : _fits{fitsWidth, fitsHeight} {}

    bool Fits(LayoutAxis axis) const { return _fits[axis]; }
    void SetFits(LayoutAxis axis, bool fits) { SetLayoutValue(_fits[axis], fits); }
    void SetLimit(LayoutAxis axis, float most) { SetLayoutValue(_limits[axis], most); }
    void Fit(LayoutAxis axis) override;

private:
    std::array<bool, 2> _fits;
    std::array<float, 2> _limits{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
};

} // namespace Corvel
