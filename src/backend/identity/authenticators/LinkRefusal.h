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

} // namespace Corvel::Backend
