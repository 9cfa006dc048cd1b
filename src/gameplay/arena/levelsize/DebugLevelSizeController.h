#pragma once

#include "gameplay/arena/levelsize/AbstractLevelSizeController.h"

namespace Corvel {

/// Gives every country the same area, times a factor from the debug menu.
class DebugLevelSizeController final : public AbstractLevelSizeController {
public:
    float ScaleFactor = 1.f;

    void Activate() override;
    void Dispose() override;
    void DrawDebuggerMenu(FieldGroup& group) override;
    float GetScaleFactor() const override;

private:
    void ApplyScaleFactor(float scaleFactor);

    bool _isActive = false;
};

} // namespace Corvel
