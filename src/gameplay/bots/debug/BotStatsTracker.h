#pragma once

#include "core/async/AsyncService.h"

#include <map>
#include <optional>
#include <string>

namespace Corvel {

class Player;

/// While it is switched on, logs a table of how many bots spawned and died, and of how long they lived.
class BotStatsTracker final : public AsyncService {
public:
    static constexpr float TrackInterval = 30.f;

    void OnServiceInitialize() override;

    /// It is saved.
    static bool IsEnabled();
    void SetEnabled(bool isEnabled);
    /// Starts a new table, with the bots that are there now.
    void Reset();

private:
    /// In real time.
    struct BotStatsData {
        float SpawnTime = 0.f;
        std::optional<float> DeathTime;
    };

    void Activate();
    void Deactivate();
    void OnPlayerSpawn(const Handle<Player>& player);
    void OnPlayerDespawn(const Handle<Player>& player);
    Task<> TrackStats(CancellationToken token);
    std::string DescribeStats(float seconds) const;

    std::map<int, BotStatsData> _botStats;
};

} // namespace Corvel
