#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

enum class AchievementKeys {
    AllTimeScore,
    GameScore,
    ConsecutiveDays,
    GamePlayed,
    PlayedSkins,
    UnlockedSkins,
    Kill,
    PacificScore,
    Kingslayer,
    Revive,
    SecondsOutsideZone,
    Multikill,
    PlayerRank,
    GameScoreBattleRoyal,
    KillBattleRoyal,
    Example,
};

/// The counters that skin achievements listen to.
// TODO(skins/achievements): everything but what the match calls
class AchievementManager final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void IncrementPersistentData(AchievementKeys, int /*increment*/) {}
    void SetPersistentData(AchievementKeys, int /*value*/) {}
    void SetTemporaryData(AchievementKeys, int /*value*/) {}
};

} // namespace Corvel
