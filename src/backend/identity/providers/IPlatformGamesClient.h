#pragma once

#include "engine/async/Task.h"

#include <string>

namespace Corvel::Backend {

enum class PlatformSignInStatus { Success, InternalError, Canceled };

/// The platform's games service. Where there is one, it is in `Sdk::QuorvinTallixServices` before the packages are
/// initialised. A desktop has none.
class IPlatformGamesClient {
public:
    virtual ~IPlatformGamesClient() = default;

    /// Throws when the service cannot start.
    virtual void Activate(bool showProfileDialog) = 0;
    virtual bool IsAuthenticated() const = 0;
    /// Shows the platform's own dialog.
    virtual Task<PlatformSignInStatus> ManuallyAuthenticateAsync() = 0;
    virtual std::string GetUserId() const = 0;
    /// A one-time code with which the server can verify the player, or an empty text.
    virtual Task<std::string> RequestServerSideAccessAsync() = 0;
};

} // namespace Corvel::Backend
