#pragma once

#include "engine/async/Waits.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Time.h"

/// Time as an automated run counts it.
namespace Corvel::PhysicsSteps {

inline int In(float seconds) {
    return Math::RoundToInt(seconds / Time::FixedStep());
}

/// For none, it only looks at the token.
inline Task<> Pass(int count, CancellationToken token) {
    token.ThrowIfCancelled();
    for (int step = 0; step < count; ++step) {
        co_await Wait::Yield(Phase::FixedStep, token);
    }
}

} // namespace Corvel::PhysicsSteps
