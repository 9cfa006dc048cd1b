#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"

#include <algorithm>

namespace Corvel {

/// The resolution of the main camera, as a fraction of the screen's.
// TODO(core/camera): the scaled texture, its owner and the debug section
class RenderScaleService final : public Object, public IService, public IDebuggable {
public:
    static constexpr float MinScale = 0.65f;

    void OnServiceInitialize() override {}
    void DrawDebuggerMenu(FieldGroup&) override {}

    float Scale() const { return _scale; }
    void SetScale(float scale) { _scale = std::clamp(scale, MinScale, 1.f); }

private:
    float _scale = 1.f;
};

} // namespace Corvel
