#pragma once

#include "meta/home/HomeScreenAuthorityChecker.h"

namespace Corvel {

/// When the home opens: celebrates completed road levels, introduces the season once it opens, and explains the
/// stadium's leaderboard once it is reached.
class ChaptersHomeAuthorityChecker final : public HomeScreenAuthorityChecker {
public:
    bool CheckAndShow() override;
};

} // namespace Corvel
