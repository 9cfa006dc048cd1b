/*
 * Builds the record of how start-up ended and fills in a message where a failure came without one,
 * chosen by the result.
 */
#include "backend/client/records/NakamaInitEventArgs.h"

#include "engine/data/Strings.h"

#include <fmt/format.h>

#include <string>

namespace Corvel::Backend {
namespace {

std::string DefaultMessage(NakamaInitResult result) {
    switch (result) {
    case NakamaInitResult::SettingsNotFound:
        return "Nakama settings asset not found in Resources.";
    case NakamaInitResult::ConnectionFailed:
        return "Failed to connect to the Nakama server.";
    case NakamaInitResult::AuthenticationFailed:
        return "Authentication with the Nakama server failed.";
    case NakamaInitResult::UpdateRequired:
        return "An application update is required before initialization can proceed.";
    // A cancelled start has no text of its own, so its message may stay empty although it is no
    // success.
    case NakamaInitResult::Success:
    case NakamaInitResult::Cancelled:
        return {};
    }
    // Reached only by a value outside the enumeration: 9 gives "Nakama initialization failed: 9".
    // With no default case, a compiler can warn when a new result is not handled.
    return fmt::format("Nakama initialization failed: {}", static_cast<int>(result));
}

} // namespace

NakamaInitEventArgs::NakamaInitEventArgs(NakamaInitResult result, NakamaEnvironment environment, std::string userId,
                                         std::string errorMessage, std::string updateUrl, std::string errorCode)
    : Result(result),
      Environment(environment),
      UserId(std::move(userId)),
      ErrorMessage(std::move(errorMessage)),
      UpdateUrl(std::move(updateUrl)),
      ErrorCode(std::move(errorCode)) {
    // Blank counts as missing, so a message of mere spaces is replaced too. A success keeps
    // whatever it was given.
    if (!IsSuccess() && Strings::IsBlank(ErrorMessage)) {
        ErrorMessage = DefaultMessage(result);
    }
}

} // namespace Corvel::Backend
