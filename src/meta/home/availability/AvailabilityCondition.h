#pragma once

#include "engine/object/Object.h"

namespace Corvel {

/// A rule, beyond a feature's switch, by which a view or a variant is offered.
class AvailabilityCondition : public Object {
public:
    virtual bool IsAvailable() const = 0;
};

} // namespace Corvel
