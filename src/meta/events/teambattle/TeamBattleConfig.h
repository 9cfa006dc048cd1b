/*
 * Holds the battle's settings with their defaults and gives the schedule to the events system
 * through the IEventConfig getters. The controller reads the rest, such as the party mode switch
 * and the prizes.
 */
#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"
#include "meta/events/EventsController.h"

namespace Corvel {

/// The remote configuration of the weekly battle of red against blue.
struct TeamBattleConfig : GatedFeatureConfig, IEventConfig, IEconomyFeature {
    TeamBattleConfig() {
        IsEnabled = true;
        FirstTimeAppearance = 12;
    }

    EventId GetEventId() const override { return EventId::TeamBattle; }
    std::vector<std::string> GetCronSchedules() const override { return Crons; }
    std::vector<int> GetScheduleTypes() const override { return ScheduleTypes; }
    std::vector<int> GetWindowDurationsInHours() const override { return DurationsInHours; }
    std::vector<int> GetBleedingTimesInHours() const override { return BleedingTimesInHours; }
    std::vector<std::string> DebugTapIds() const override { return {Taps.begin(), Taps.end()}; }

    /// While party mode's paint battle is on, no battle starts.
    bool DisabledByPartyMode = false;
    /// Every Friday.
    FixedArray<std::string> Crons{"0 0 * * 5"};
    // From midnight on Friday, 48 hours last until midnight at the end of Saturday. The controller
    // takes the first entry to find when the window began.
    FixedArray<int> DurationsInHours{48};
    FixedArray<int> BleedingTimesInHours{0};
    FixedArray<int> ScheduleTypes{1};
    // What the winner's prizes are made from; RedeemPrize looks at the first one to see whether it
    // is a chest.
    FixedArray<std::string> Taps{"chest_rare"};
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, DisabledByPartyMode, Crons, DurationsInHours, BleedingTimesInHours,
                          ScheduleTypes, Taps)
};

} // namespace Corvel
