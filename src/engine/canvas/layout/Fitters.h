#pragma once

#include "engine/canvas/CanvasElement.h"

namespace Corvel {

/// Sizes its own rectangle. Inside a layout group it stands back, since the group does that.
class Fitter : public CanvasElement {
public:
    static constexpr CanvasRole ElementRole = CanvasRole::Fitter;

    virtual void Fit(LayoutAxis axis) = 0;

protected:
    Fitter() : CanvasElement(ElementRole) {}
};

/// Gives the rectangle the size that its text or its layout group prefers.
class ContentFitter final : public Fitter {
public:
    ContentFitter(bool fitsWidth, bool fitsHeight) : _fits{fitsWidth, fitsHeight} {}

    bool Fits(LayoutAxis axis) const { return _fits[axis]; }
    void SetFits(LayoutAxis axis, bool fits) { SetLayoutValue(_fits[axis], fits); }
    void Fit(LayoutAxis axis) override;

private:
    std::array<bool, 2> _fits;
};

} // namespace Corvel
