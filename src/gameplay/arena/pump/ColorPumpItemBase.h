#pragma once

#include "gameplay/match/spawning/Spawnable.h"

namespace Corvel {

/// A tower that paints the ground around it for whoever enters it, as the spawn manager and the bots see it.
class ColorPumpItemBase : public Spawnable {
public:
    /// Of the largest circle that it will paint.
    virtual float TargetPumpRadius() const = 0;
    virtual bool IsUsed() const = 0;
    /// Lets its user out and releases the tower, at once.
    virtual void AbortActiveUse() { DisposeNodeOf(this); }
};

} // namespace Corvel
