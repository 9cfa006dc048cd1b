#pragma once

#include "core/services/ServiceController.h"
#include "gameplay/hud/milestones/GameplayMilestonesController.h"
#include "meta/home/HomeScreenAuthorityChecker.h"

namespace Corvel {

/// Has the home screen grant the prizes that the level end left unclaimed.
class GameplayMilestonesAuthority final : public HomeScreenAuthorityChecker {
public:
    bool CheckAndShow() override { return ServiceController::Get<GameplayMilestonesController>()->CheckAndShow(); }
};

} // namespace Corvel
