#pragma once

#include "engine/object/Object.h"

#include <string>

namespace Corvel {

class Player;
struct GameplayMetrics;
struct KillerInfoStruct;

/// Builds the analytics events of a match.
// TODO(sdk/analytics): everything but what the match calls
class GameplayTrackingHelper {
public:
    static void TrackGameStarted(const Handle<Player>& /*localPlayer*/) {}
    static void TrackGameFinished(bool /*win*/, int /*flooredFillPercentage*/, const GameplayMetrics&,
                                  const KillerInfoStruct&) {}
    static void TrackPlayerKilled(int /*pumpUsed*/, bool /*reviveOffered*/, float /*percent*/,
                                  const std::string& /*killerProfile*/) {}

    static inline int LocalPlayerSpeedBoostsUsed = 0;
    static inline int LocalPlayerSpeedBoostKills = 0;
};

} // namespace Corvel
