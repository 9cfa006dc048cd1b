#pragma once

#include "meta/home/HomeScreenAuthorityChecker.h"

namespace Corvel {

/// Gives the first week its turn on the home screen, where its steps move on and its rewards are paid.
class FirstWeekAuthorityChecker final : public HomeScreenAuthorityChecker {
public:
    bool CheckAndShow() override;
};

} // namespace Corvel
