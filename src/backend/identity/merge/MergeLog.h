#pragma once

#include "backend/client/package/NakamaLogger.h"

#include <string_view>

namespace Corvel::Backend {

inline constexpr std::string_view MergeLogTag = "NakamaAccountMergeHandler";

/// The log lines of the merge handler and its helper.
using MergeLog = Sdk::TaggedLog<&NakamaLogger::Accounts, MergeLogTag>;

} // namespace Corvel::Backend
