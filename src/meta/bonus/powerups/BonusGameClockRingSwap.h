#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

/// On a clock prize: once the power-ups are on, its ring gives way to the clock glow, so that time stands out
/// beside the power-ups.
class BonusGameClockRingSwap final : public Component {
public:
private:
    void OnEnable() override;

    bool _swapped = false;
};

} // namespace Corvel
