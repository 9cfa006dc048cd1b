#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <optional>
#include <span>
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

class MissionInstanceModel;

/// The one door through which the game reports progress on a metric to the week's missions, and ends the scopes
/// whose buffered progress is then dropped. It holds no mission of its own.
class MissionProgressController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    /// No scopes means all of them.
    void RegisterProgress(MissionMetrics metric, int amount, std::vector<MissionScopes> onlyForScopes = {});
    /// In ten-thousandths of a unit: one percentage point of paint, or one second, is 10000.
    void RegisterProgress(MissionMetrics metric, float amount, std::vector<MissionScopes> onlyForScopes = {});
    void ClearScope(MissionScopes scope);
    /// Replaces a pending clear. With 2 frames, the clear runs on the second tick.
    void ClearScopeDelayed(MissionScopes scope, int frames);
    void CancelClearScopeDelayed();
    /// The week's missions tick it once a frame.
    void Update();

    /// The passes over one day's missions. Each answers whether the week's state changed.
    static bool AddProgress(std::span<const Ref<MissionInstanceModel>> missions, MissionMetrics metric, int amount,
                            std::span<const MissionScopes> onlyForScopes);
    static bool ClearBuffers(std::span<const Ref<MissionInstanceModel>> missions, MissionScopes scope);
    static int ToUnits(float amount);

    bool HasPendingClear() const { return _clearScopeDelayed.has_value(); }

private:
    std::optional<MissionScopes> _clearScopeDelayed;
    int _clearScopeDelayedFramesRemaining = 0;
};

} // namespace Corvel
