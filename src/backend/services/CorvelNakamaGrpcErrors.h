#pragma once

#include "backend/client/transport/RpcError.h"

#include <algorithm>
#include <array>
#include <exception>

namespace Corvel::Backend {

/// Which refusals of the game's own calls are worth another try later.
class CorvelNakamaGrpcErrors {
public:
    static bool IsTransientStatusCode(RpcStatus status) {
        using enum RpcStatus;
        constexpr std::array Transient{Cancelled, DeadlineExceeded, ResourceExhausted,
                                       Aborted,   Unavailable,      Unauthenticated};
        return std::ranges::find(Transient, status) != Transient.end();
    }

    static bool IsTransientGrpcError(const std::exception_ptr& thrown) {
        const RpcError* error = ErrorAs<RpcError>(thrown);
        return error && IsTransientStatusCode(error->Status());
    }

    /// From the versioned storage, this means that a version did not match.
    static bool IsInvalidArgument(const std::exception_ptr& thrown) {
        return HasStatus(thrown, RpcStatus::InvalidArgument);
    }
};

} // namespace Corvel::Backend
