#pragma once

#include <string>

namespace Corvel {

/// The address of the help desk.
class SupportLink {
public:
    /// With the player's consent it names the player and the build. It never carries an id of the device, since that
    /// signs in to the account.
    static std::string Build();
};

} // namespace Corvel
