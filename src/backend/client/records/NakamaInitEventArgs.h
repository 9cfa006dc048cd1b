#pragma once

#include "backend/client/records/NakamaEnvironment.h"

#include <string>

namespace Corvel::Backend {

enum class NakamaInitResult {
    Success,
    SettingsNotFound,
    ConnectionFailed,
    AuthenticationFailed,
    Cancelled,
    UpdateRequired
};

/// How the backend's start-up ended.
struct NakamaInitEventArgs {
    /// A failure without a message gets that of its result.
    NakamaInitEventArgs(NakamaInitResult result, NakamaEnvironment environment, std::string userId = {},
                        std::string errorMessage = {}, std::string updateUrl = {}, std::string errorCode = {});

    bool IsSuccess() const { return Result == NakamaInitResult::Success; }

    NakamaInitResult Result;
    NakamaEnvironment Environment;
    std::string UserId;
    std::string ErrorMessage;
    std::string UpdateUrl;
    std::string ErrorCode;
};

} // namespace Corvel::Backend
