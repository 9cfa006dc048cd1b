#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/math/Color.h"
#include "engine/object/Event.h"
#include "gameplay/match/player/DeathReason.h"

#include <string>

namespace Corvel {

class Canvas;
class MissionProgressController;
class TeamBattlePlayer;
class TeamBattleZoneManager;
struct ReviveArgs;

/// One match of the team battle: its clock, the two teams' progress toward half the arena, the win and the loss, the
/// revive of the local player, and the way back to the event with the result.
class TeamBattleGameplay final : public AsyncBehaviour, public IService, public IDebuggable {
public:
    static constexpr float LeaveDelaySeconds = 4.5f;
    static constexpr float MinimapOrthographicSize = 63.5f;
    static constexpr const char* MatchType = "team_battle";
    static constexpr const char* InterstitialPlacement = "TB_Game_Complete";

    /// A team's progress, 1 for half the arena, and whether it is the local player's team.
    Event<float, bool> PercentageChanged;
    /// The players alive in a team.
    Event<int, bool, bool> PlayerCountChanged;
    Event<bool> MatchFinished;

    bool IsPaused = true;
    bool IsEnded = false;
    bool IsWin = false;
    float MatchDurationInSeconds = 0.f;
    int RvReviveCount = 0;
    int GemReviveCount = 0;
    int TotalGemsSpentForRevives = 0;
    /// The last one that killed the local player; empty for a death by itself.
    Handle<TeamBattlePlayer> Killer;

    static Ref<TeamBattleGameplay> Build(Node& parent);

    /// Whether a team match can be played in this build.
    static bool IsAvailable() { return true; }
    /// The ordinal of the revive about to be offered.
    int TotalReviveCount() const { return RvReviveCount + GemReviveCount + 1; }

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    void UpdatePercentage(bool fromLocalPlayer);
    void UpdatePlayerCount(bool animate);
    void UpdateEnemyCount(bool animate);
    /// Whether the local player's death now would be offered a revive.
    bool OffersRevive() const;
    /// Reports the local player's death to analytics.
    void TrackPlayerKilled(const TeamBattlePlayer& player, DeathReason reason) const;
    void OnPlayerDie();
    void OnRevive(const ReviveArgs& args);
    void DismissReviveButton();
    void OnWin(const std::string& reason);
    void OnLoose(const std::string& reason, bool showStats);
    void LoadMainScene();
    void IncrementKillCount();
    void VisualFeedback(Color color, const std::string& text);

private:
    void OnUpdate() override;
    void OnDispose() override;

    void SetUpCameras() const;
    void LeaveAfterDelay();
    Task<> LeaveAsync(float playerArea, CancellationToken token);
    void EndMatchAnalytics(const std::string& reason, const char* result) const;

    Handle<Canvas> _joystick;
    CachedService<TeamBattleZoneManager> _zoneManager;
    CachedService<MissionProgressController> _missionProgressController;
    float _previousTeamPercent = 2.f;
    float _cameraMinSize = 30.f;
    float _cameraMaxSize = 20.f;
    bool _isLeaving = false;
};

} // namespace Corvel
