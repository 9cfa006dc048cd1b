#pragma once

#include "meta/home/HomeScreenAuthorityChecker.h"

namespace Corvel {

/// Lets the home screen reveal a skin that was unlocked while the player was elsewhere.
class SkinUnlockChecker final : public HomeScreenAuthorityChecker {
public:
    bool CheckAndShow() override;
};

} // namespace Corvel
