#pragma once

#include "sdk/tracking/EventProperties.h"

#include <string_view>

namespace Corvel {

class WorldV3CountryModel;

enum class CharacterRarityType : std::uint8_t;
enum class Currency;
enum class Placement;

using TrackingParameters = Sdk::EventProperties;

enum class FunnelNames { ftue_funnel };
enum class PerformanceTrackingSource { None, Menu, Core, TeamBattle, VandorParty };

/// Builds the game's analytics events.
// TODO(sdk/analytics): send the step once for each device, and every other event
class TrackingHelper {
public:
    static void TrackNewItem(std::string_view /*id*/, std::string_view /*type*/, std::string_view /*source*/,
                             const Sdk::EventProperties&) {}
    static void TrackCharacterLevelUp(std::string_view /*id*/, CharacterRarityType, int /*level*/) {}
    static void TrackCharacterRarityMaxed(CharacterRarityType) {}
    static void CrashlyticsLog(std::string_view) {}
    static void CrashlyticsSetKey(std::string_view /*key*/, std::string_view /*value*/) {}
    static void TrackStartMatchFunnel() {}
    static void TrackGameFinishedFunnel() {}
    static void TrackReviveCompletedFunnel() {}
    static void TrackStartReviveFunnel() {}
    static void TrackReviveRvCancelled() {}
    static void TrackShowRVButton(Placement) {}
    static void TrackShow(std::string_view) {}
    static void TrackClick(std::string_view, bool /*isRv*/ = false, const TrackingParameters& = {}) {}
    static void TrackCustom(std::string_view, const TrackingParameters& = {}) {}
    static void StartTrackingPerformance(PerformanceTrackingSource) {}
    static void StopTrackingPerformance(PerformanceTrackingSource) {}
    static void TrackFunnel(FunnelNames, std::string_view /*stepName*/, int /*stepPosition*/) {}
    static void TrackTransaction(Currency, float /*amount*/, Placement, std::string_view /*placementId*/,
                                 bool /*isIAP*/) {}
    static void OnCountryCompleted(const WorldV3CountryModel&) {}
    static void TrackAutoNextGame(bool /*pressed*/) {}
};

} // namespace Corvel
