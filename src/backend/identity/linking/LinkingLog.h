#pragma once

#include "backend/client/package/NakamaLogger.h"

#include <string_view>

/// The log lines of the linking handler and its helpers.
namespace Corvel::Backend::LinkingLog {

inline constexpr std::string_view Tag = "NakamaLinkingHandler";

inline void Info(std::string_view message) {
    NakamaLogger::Linking().InfoTag(Tag, message);
}

inline void Warn(std::string_view message) {
    NakamaLogger::Linking().WarnTag(Tag, message);
}

inline void Error(std::string_view message) {
    NakamaLogger::Linking().ErrorTag(Tag, message);
}

} // namespace Corvel::Backend::LinkingLog
