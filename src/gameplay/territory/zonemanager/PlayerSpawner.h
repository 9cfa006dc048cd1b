/*
 * Holds the state behind spawning for one `ZoneManager`: the queue of bot requests, the skin
 * reserved for the bot being made, the id counter and the count of bots still pending. The manager
 * creates it, hands it requests, resets it when the service starts and disposes it before dropping
 * its own players. It reads the pending count and the reserved skin back, so both must match the
 * spawns really under way.
 */
#pragma once

#include "core/assets/AssetLease.h"
#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "engine/math/Polygon.h"
#include "gameplay/match/player/SpawnPlayerModel.h"
#include "gameplay/territory/zonemanager/BotSpawnSearch.h"
#include "gameplay/territory/zonemanager/SkinPicker.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"

#include <deque>

namespace Corvel {

class GameplayContainerController;
class SkinViewConfig;
class SkinViewConfigsProvider;

/// Turns the zone manager's spawn requests into living players.
class PlayerSpawner final : public AsyncClass {
public:
    struct Request {
        SpawnPlayerModel Model;
        // Empty when the caller passed no callback, which is the default of
        // `ZoneManager::SpawnPlayer`, so test it before calling it.
        PlayerCallback OnPlayerSpawn;
    };

    explicit PlayerSpawner(ZoneManager& match) : _match(match) {}

    void Spawn(Request request);
    Task<> AutoSpawnBot(Request request, int seed, CancellationToken token);
    /// Cancels every spawn that is waiting or under way.
    void Reset();
    void ClearQueuedBotSpawns();
    // Takes no account of ids that players still carry; `ZoneManager::GetPlayerByID` returns the
    // first match in its list, so ids must not repeat among them.
    void ResetOwnerIds() { _idCounter = FirstBotId; }

    /// The bots that were asked for, and neither made nor given up yet.
    int PendingPlayers() const { return _pendingPlayers; }
    /// That of the bot which is being made.
    const Handle<SkinModel>& ReservedSkin() const { return _reservedSkin; }

private:
    // Both the start of `_idCounter` and the value that `ResetOwnerIds` restores.
    static constexpr int FirstBotId = 2;

    /// All that a player is dressed in.
    struct Looks {
        SkinPicker::Pick Who;
        AssetLease<SkinViewConfig> Lease;
        std::string OutfitId;
    };

    void OnDispose() override { ClearQueuedBotSpawns(); }

    Task<> DelayThenQueueBotSpawn(Request request, CancellationToken token);
    Task<> RunBotSpawnWorker();
    Task<> SpawnBotDelayed(Request request, CancellationToken token);
    Task<bool> TrySpawnBot(Request request, CancellationToken token);
    Zone& CreateBotZone(Vector2 center, PointSpan points);
    int GetFreeStencilID() const;
    void CompleteBotSpawn(Player& bot, const Request& request, bool shouldCutZones, bool isAutomated);

    Task<> SpawnLocalPlayerDelayed(Request request, CancellationToken token);
    std::optional<Vector2> FindLocalPosition(const SpawnPlayerModel& model, float radius);
    void CreateLocalPlayer(Zone& zone, Looks looks, const Request& request);
    Task<> SuppressRandomAI(Request request, CancellationToken token);

    Zone& AcquireZoneShell(int ownerId);
    Player& AcquirePlayer(Zone& zone, Looks looks, int initialSizeLevel);
    void Announce(Player& player, const Request& request);

    Handle<ZoneManager> _match;
    CachedService<GameplayZonesManager> _zonesManager;
    CachedService<PlaygroundView> _playgroundView;
    CachedService<GameplayContainerController> _containers;
    CachedService<SkinViewConfigsProvider> _skinViewConfigsProvider;

    std::deque<Request> _botSpawnQueue;
    BotSpawnSearch::CoastMap _coast;
    // The bot being made may not be in `Players` yet, so `SkinPicker` learns through this handle
    // that its skin is taken.
    Handle<SkinModel> _reservedSkin;
    int _idCounter = FirstBotId;
    // `ZoneManager::GetNbPlayers` adds this to the registered players; a spawn that ended without
    // being taken off would keep that total too high.
    int _pendingPlayers = 0;
    bool _botSpawnWorkerRunning = false;
};

} // namespace Corvel
