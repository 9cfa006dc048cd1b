#pragma once

#include "backend/client/package/NakamaLogger.h"

#include <string_view>

/// The log lines of the merge handler and its helper.
namespace Corvel::Backend::MergeLog {

inline constexpr std::string_view Tag = "NakamaAccountMergeHandler";

inline void Info(std::string_view message) {
    NakamaLogger::Accounts().InfoTag(Tag, message);
}

inline void Warn(std::string_view message) {
    NakamaLogger::Accounts().WarnTag(Tag, message);
}

inline void Error(std::string_view message) {
    NakamaLogger::Accounts().ErrorTag(Tag, message);
}

} // namespace Corvel::Backend::MergeLog
