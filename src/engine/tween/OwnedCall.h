#pragma once

#include "engine/object/Object.h"

#include <memory>

namespace Corvel {

/// A callback that is dropped with its owner, and whose failure is logged.
class OwnedCall {
public:
    OwnedCall() = default;
    OwnedCall(const Object* owner, Action call);

    void operator()() const;

private:
    /// Shared, so that a callback may replace or drop itself while it runs.
    std::shared_ptr<Action> _call;
};

} // namespace Corvel
