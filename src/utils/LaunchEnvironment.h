#pragma once

#include <string>

namespace Corvel {

/// What the game's launcher tells it through the environment, where `./play` starts a server of the game's own.
class LaunchEnvironment {
public:
    /// The address at which that server serves the SDK's services, `http://127.0.0.1:PORT` (`CORVEL_SDK_HOST`); empty
    /// when the launcher names none, or leaves the variable empty.
    static std::string SdkHost();
};

} // namespace Corvel
