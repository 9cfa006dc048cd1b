/*
 * Supplies the event's schedule, its collectibles per match and its milestone prizes as defaults,
 * and hands the schedule and prize ids out through the overrides of its interfaces. The overrides
 * return vectors by value, so a caller gets its own copy and can't change the configuration
 * through it.
 */
#pragma once

#include "economy/IEconomyFeature.h"
#include "features/FeatureConfig.h"
#include "meta/events/EventsController.h"

namespace Corvel {

/// The remote configuration of the weekly event whose collectibles lie about the offline matches.
struct CollectToWinConfig : GatedFeatureConfig, IEventConfig, IEconomyFeature {
    // Both fields are inherited, so their defaults can't stand beside a declaration here and are
    // set in the body.
    CollectToWinConfig() {
        IsEnabled = true;
        FirstTimeAppearance = 12;
    }

    EventId GetEventId() const override { return EventId::CollectToWinSummer; }
    std::vector<std::string> GetCronSchedules() const override { return Crons; }
    std::vector<int> GetScheduleTypes() const override { return ScheduleTypes; }
    std::vector<int> GetWindowDurationsInHours() const override { return DurationsInHours; }
    std::vector<int> GetBleedingTimesInHours() const override { return BleedingTimesInHours; }
    std::vector<std::string> DebugTapIds() const override {
        std::vector<std::string> ids;
        // Runs from the fourth milestone's prizes down to the first's and keeps duplicates: the
        // defaults give chest_epic, chest_rare, chest_common, chest_common.
        for (const auto* taps : {&FirstTap, &SecondTap, &ThirdTap, &FourthTap}) {
            ids.insert(ids.end(), taps->begin(), taps->end());
        }
        return ids;
    }
    std::vector<std::string> DebugSinkIds() const override { return {}; }

    // OnMainMenuOpened copies this to the spawn controller, so a changed value reaches it at the
    // next visit home.
    int CollectiblesPerGame = 4;
    /// Every Monday.
    FixedArray<std::string> Crons{"0 0 * * 1"};
    FixedArray<int> DurationsInHours{48};
    FixedArray<int> BleedingTimesInHours{48};
    FixedArray<int> ScheduleTypes{1};
    /// The prizes of the fourth milestone, and so on down to the first.
    FixedArray<std::string> FirstTap{"chest_epic"};
    FixedArray<std::string> SecondTap{"chest_rare"};
    FixedArray<std::string> ThirdTap{"chest_common"};
    FixedArray<std::string> FourthTap{"chest_common"};
    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, CollectiblesPerGame, Crons, DurationsInHours, BleedingTimesInHours,
                          ScheduleTypes, FirstTap, SecondTap, ThirdTap, FourthTap)
};

} // namespace Corvel
