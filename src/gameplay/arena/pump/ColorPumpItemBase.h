#pragma once

#include "gameplay/match/spawning/Spawnable.h"

namespace Corvel {

/// A tower that paints the ground around it for whoever enters it.
// TODO(gameplay/arena/pump): everything but what the spawn manager calls
class ColorPumpItemBase : public Spawnable {
public:
    bool IsUsed() const { return false; }
    float TargetPumpRadius() const { return 0.f; }
    virtual void AbortActiveUse() { DisposeNodeOf(this); }
};

} // namespace Corvel
