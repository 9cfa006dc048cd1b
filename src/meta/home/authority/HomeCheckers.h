#pragma once

#include "meta/home/HomeScreenAuthorityChecker.h"

namespace Corvel {

/// Reopens a chest that an earlier run left unopened.
class ChestsChecker final : public HomeScreenAuthorityChecker {
public:
    bool CheckAndShow() override;
};

/// Asks the player, once, to invite friends.
class FakeInviteChecker final : public HomeScreenAuthorityChecker {
public:
    bool CheckAndShow() override;
};

/// Opens the kill-to-win event when it asks for that.
class KillToWinChecker final : public HomeScreenAuthorityChecker {
public:
    bool CheckAndShow() override;
};

/// Presents a new special offer.
class SpecialOfferChecker final : public HomeScreenAuthorityChecker {
public:
    bool CheckAndShow() override;
};

/// Shows a team battle that is running, or was won.
class TeamBattleChecker final : public HomeScreenAuthorityChecker {
public:
    bool CheckAndShow() override;
    void UpdateEventButton() override;
};

/// Opens the map when the player has a country to choose.
class WorldChecker final : public HomeScreenAuthorityChecker {
public:
    bool CheckAndShow() override;
    void UpdateEventButton() override { CheckAndShow(); }
};

} // namespace Corvel
