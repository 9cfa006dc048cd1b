#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <functional>
#include <string_view>

namespace Corvel {

class SkinAchievement;

/// The counters that skin achievements listen to.
enum class AchievementKeys {
    AllTimeScore = 0,
    GameScore = 1,
    ConsecutiveDays = 2,
    GamePlayed = 3,
    PlayedSkins = 4,
    UnlockedSkins = 5,
    Kill = 6,
    PacificScore = 7,
    Kingslayer = 8,
    Revive = 9,
    SecondsOutsideZone = 10,
    Multikill = 11,
    PlayerRank = 12,
    GameScoreBattleRoyal = 13,
    KillBattleRoyal = 14,
    Example = 15,
};

/// The service behind skin achievements. The game plays with achievements switched off: it keeps no counters, finds
/// no achievement for any skin and tells no listener anything, so the match's reports end here.
class AchievementManager final : public Object, public IService {
public:
    using Listener = std::function<void()>;

    bool EnableAchievements() const { return false; }

    void OnServiceInitialize() override {}

    const SkinAchievement* GetAchievementForSkin(std::string_view /*skinId*/) const { return nullptr; }
    void RemoveAchievement(const SkinAchievement& /*achievement*/) {}
    void StartListening(std::string_view /*key*/, const Listener& /*listener*/) {}
    void StopListening(std::string_view /*key*/, const Listener& /*listener*/) {}
    void TriggerEvent(std::string_view /*key*/) {}
    int GetData(AchievementKeys /*key*/) const { return 0; }
    void SetTemporaryData(AchievementKeys /*key*/, int /*newData*/) {}
    void SetPersistentData(AchievementKeys /*key*/, int /*newData*/, bool /*best*/ = true) {}
    void IncrementPersistentData(AchievementKeys /*key*/, int /*increment*/) {}
};

} // namespace Corvel
