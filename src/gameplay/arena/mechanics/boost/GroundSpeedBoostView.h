#pragma once

#include "gameplay/arena/mechanics/pads/MechanicPadView.h"

namespace Corvel {

/// A speed pad: a yellow lightning bolt on a dark plate.
class GroundSpeedBoostView final : public MechanicPadView {
public:
    static Ref<GroundSpeedBoostView> Build(Node& parent);
};

} // namespace Corvel
