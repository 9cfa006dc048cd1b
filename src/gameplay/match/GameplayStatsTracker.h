#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"

namespace Corvel {

class CharacterModel;
class GameManager;
class IPlayer;
class MissionProgressController;
class Player;
enum class ZoneInfo;

/// Turns what the local player does into mission progress, the progress bar, the best score and achievements.
class GameplayStatsTracker final : public Object, public IService {
public:
    /// The share that the player is shown, which early on may flatter the real one.
    static float RecordedBestScore(const Player& player);

    void OnServiceInitialize() override;

private:
    void OnPlayerSpawn(const Handle<Player>& player);
    void OnPlayerDespawn(const Handle<Player>& player);

    void OnEnteredZone(const Handle<IPlayer>& player, ZoneInfo zoneInfo);
    void OnExitedZone(const Handle<IPlayer>& player, ZoneInfo zoneInfo);
    void OnStateUpdated(const Handle<IPlayer>& player, float deltaTime);
    void OnPercentUpdated(const Handle<IPlayer>& player, float diff, float roundedDiff, bool firstZoneUpdate);
    void OnKillsUpdated(const Handle<Player>& player);
    void OnDying(const Handle<Player>& player, const Handle<Player>& killer);
    void OnLoopClosed(const Handle<IPlayer>& player);
    void OnPaintStolen(const Handle<CharacterModel>& character, float amount);
    void OnOpponentKilled(const Handle<CharacterModel>& character, bool wasKing);

    void RegisterPaint(float roundedDiff);

    CachedService<MissionProgressController> _missions;
    CachedService<GameManager> _gameManager;

    Handle<Player> _localPlayer;
    bool _hasRegisteredFirstPaint = false;
    int _lastKillCount = 0;
};

} // namespace Corvel
