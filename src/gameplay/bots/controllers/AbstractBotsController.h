#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"

#include <string>

namespace Corvel {

class Player;
class ZoneManager;
struct WorldOpenModel;

/// Decides, frame by frame, whether the match needs another bot. Looking this type up gives the one in force.
class AbstractBotsController : public AsyncService, public IDebuggable {
public:
    void OnServiceInitialize() override {}
    void DrawDebuggerMenu(FieldGroup& group) override;

    /// It has become the one in force.
    virtual void Activate();
    virtual void Deactivate();

    virtual void TrySpawnBot();
    virtual void UpdateValues() {}
    /// The next bots fill the arena without waiting.
    virtual void ResetSpawnedAllBots();
    /// The local player counts toward it too.
    int MaxBotsCount() const { return GetMaxBotCount(); }

    /// Empties the arena, and keeps it empty until the next country's arena is built or its match starts.
    void ApplyChooseCountryHold();
    void ReleaseChooseCountryHold() { _holdSpawnUntilNextMatch = false; }
    bool HoldSpawnUntilNextMatch() const { return _holdSpawnUntilNextMatch; }

    /// The living ones.
    int GetTotalSpawnedBotCount() const;
    int PeakConcurrentBots() const { return _peakConcurrentBots; }
    void ResetTrackMaxConcurrentBots();

protected:
    virtual std::string Title() const = 0;
    virtual int GetMaxBotCount() const = 0;
    virtual void OnPlaygroundRegenerated() { ReleaseChooseCountryHold(); }
    void OnDispose() override { Deactivate(); }

    /// Also calls off the bots that are on their way.
    void RemoveAllBots() const;
    static void RemoveQuietly(Player& bot);

    CachedService<ZoneManager> _zoneManager;
    /// The count was reached once, so further bots are replacements.
    bool _spawnedAllBots = false;
    /// The last replacement found no place.
    bool _useSpawnAlgorithmFailedDelay = false;

private:
    void OnPlayerSpawned(const Handle<Player>& player);
    void OnWorldOpened(bool isOpened, const WorldOpenModel& model);

    int _peakConcurrentBots = 0;
    bool _holdSpawnUntilNextMatch = false;
};

} // namespace Corvel
