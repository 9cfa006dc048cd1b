#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

enum class MissionMetrics {
    PaintCollect = 0,
    PaintSteal = 1,
    Loops = 2,
    Revives = 3,
    Towers = 5,
    Kills = 6,
    KillKing = 7,
    BecomeKing = 8,
    OutsidePlayerZone = 9,
    InsideOpponentZone = 10,
    Plays = 11,
    Highscore = 12,
    Powerups = 13,
    CountryCompletes = 17,
    Skins = 18,
    CommonSkins = 19,
    RareSkins = 20,
    EpicSkins = 21,
    SpecialSkins = 22,
    ConsecutiveDays = 23,
    ChestOpens = 24,
};

/// How long a mission's progress lasts.
enum class MissionScopes { Default = 0, Game = 1, Loop = 2, Days = 3, OpponentZone = 4 };

/// Counts what the player does towards the missions.
// TODO(meta/missions): everything but what the match calls
class MissionProgressController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    /// No scopes means all of them.
    void RegisterProgress(MissionMetrics, int /*amount*/, std::vector<MissionScopes> = {}) {}
    void RegisterProgress(MissionMetrics, float /*amount*/, std::vector<MissionScopes> = {}) {}
    void ClearScope(MissionScopes) {}
    void ClearScopeDelayed(MissionScopes, int /*frames*/) {}
    void CancelClearScopeDelayed() {}
};

} // namespace Corvel
