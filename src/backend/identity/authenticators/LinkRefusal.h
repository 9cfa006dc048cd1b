#pragma once

#include "backend/client/records/LinkResults.h"
#include "backend/client/transport/RpcError.h"

#include <exception>
#include <optional>

namespace Corvel::Backend {

/// The outcome that a link call's error stands for, unless it is a real failure.
inline std::optional<LinkResult> LinkResultOf(const std::exception_ptr& thrown) {
    if (GrpcCallCancellation::IsCancellation(thrown)) {
        return LinkResult::Cancel;
    }
    if (HasStatus(thrown, RpcStatus::AlreadyExists)) {
        return LinkResult::AnotherAccountAlreadyExists;
    }
    return std::nullopt;
}

/// A refusal that the player's own input or timing caused, which the game tells the player rather than logs as a
/// fault: a wrong code or password, too many tries, a malformed address, a busy or unreachable server.
inline bool IsPlayersRefusal(const std::exception_ptr& thrown) {
    for (const RpcStatus status :
         {RpcStatus::PermissionDenied, RpcStatus::Unauthenticated, RpcStatus::ResourceExhausted,
          RpcStatus::InvalidArgument, RpcStatus::Unavailable, RpcStatus::DeadlineExceeded}) {
        if (HasStatus(thrown, status)) {
            return true;
        }
    }
    return false;
}

} // namespace Corvel::Backend
