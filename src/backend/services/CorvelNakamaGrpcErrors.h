#pragma once

#include "backend/client/transport/RpcError.h"

#include <algorithm>
#include <array>
#include <exception>

namespace Corvel::Backend {

/// Which refusals of the game's own calls are worth another try later.
class CorvelNakamaGrpcErrors {
public:
    static bool IsTransientGrpcError(const std::exception_ptr& thrown) {
        using enum RpcStatus;
        constexpr std::array Transient{Cancelled, DeadlineExceeded, ResourceExhausted,
                                       Aborted,   Unavailable,      Unauthenticated};
        return std::ranges::any_of(Transient, [&](RpcStatus status) { return HasStatus(thrown, status); });
    }
};

} // namespace Corvel::Backend
