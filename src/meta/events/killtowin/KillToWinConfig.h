#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"
#include "meta/events/EventsController.h"

namespace Corvel {

/// The remote configuration of the race to a kill target against five generated opponents.
struct KillToWinConfig : GatedFeatureConfig, IEventConfig, IEconomyFeature {
    KillToWinConfig() {
        IsEnabled = true;
        FirstTimeAppearance = 12;
    }

    EventId GetEventId() const override { return EventId::KillToWin; }
    std::vector<std::string> GetCronSchedules() const override { return Crons; }
    std::vector<int> GetScheduleTypes() const override { return ScheduleTypes; }
    std::vector<int> GetWindowDurationsInHours() const override { return DurationsInHours; }
    std::vector<int> GetBleedingTimesInHours() const override { return BleedingTimesInHours; }
    std::vector<std::string> DebugTapIds() const override { return {FirstTap, SecondTap, ThirdTap}; }

    /// Every Wednesday.
    FixedArray<std::string> Crons{"0 0 * * 3"};
    /// Drawn for each opponent at each of the player's kills.
    FixedArray<int> RigValues{0, 0, 0, 0, 1, 1, 2, 3};
    FixedArray<int> DurationsInHours{48};
    /// From the player's first activation.
    FixedArray<int> BleedingTimesInHours{48};
    FixedArray<int> ScheduleTypes{1};
    /// The prizes of the first three places.
    std::string FirstTap = "chest_epic";
    std::string SecondTap = "chest_rare";
    std::string ThirdTap = "chest_common";
    int Kills = 100;
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, Crons, RigValues, DurationsInHours, BleedingTimesInHours, ScheduleTypes,
                          FirstTap, SecondTap, ThirdTap, Kills)
};

} // namespace Corvel
