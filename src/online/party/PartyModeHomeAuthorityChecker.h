#pragma once

#include "meta/home/HomeScreenAuthorityChecker.h"

namespace Corvel {

/// Opens the party lobby by itself, once, when the player reaches the configured level before seeing party mode.
class PartyModeHomeAuthorityChecker final : public HomeScreenAuthorityChecker {
public:
    bool CheckAndShow() override;
};

} // namespace Corvel
