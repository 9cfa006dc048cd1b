/*
 * Works on its own copy of the call and returns the next invoker's task as it is, so results and
 * failures pass through unchanged.
 */
#pragma once

#include "backend/client/transport/CallInvoker.h"
#include "engine/runtime/Time.h"

#include <string>
#include <utility>

namespace Corvel::Backend {

/// Gives a deadline to every call that has none.
class CorvelDeadlineInterceptor final : public IInterceptor {
public:
    static constexpr double DefaultDeadlineSeconds = 5.;

    Task<std::string> InterceptAsync(UnaryCall call, Ref<CallInvoker> next) override {
        if (!call.Deadline) {
            // A point on the monotonic clock, not a duration: at 100.0 the call gets 105.0.
            call.Deadline = Clock::Monotonic() + DefaultDeadlineSeconds;
        }
        return next->CallAsync(std::move(call));
    }
};

} // namespace Corvel::Backend
