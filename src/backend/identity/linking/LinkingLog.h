#pragma once

#include "backend/client/package/NakamaLogger.h"

#include <string_view>

namespace Corvel::Backend {

inline constexpr std::string_view LinkingLogTag = "NakamaLinkingHandler";

/// The log lines of the linking handler and its helpers.
using LinkingLog = Sdk::TaggedLog<&NakamaLogger::Linking, LinkingLogTag>;

} // namespace Corvel::Backend
