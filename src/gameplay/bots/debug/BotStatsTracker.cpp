/*
 * Records when each bot spawns and dies, keyed by player id, and turns the records into rows of a
 * text table. The roster's signals fill the map, and a loop that waits TrackInterval between
 * rounds reads it. The saved switch decides whether the loop runs, and a country rebuild restarts
 * it through Reset. Times are unscaled, so a changed game speed does not distort the lifetimes.
 */
#include "gameplay/bots/debug/BotStatsTracker.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/runtime/Time.h"
#include "gameplay/match/StatsUtils.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/world/CountryShapesController.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {
namespace {

constexpr std::string_view IsEnabledStorageKey = "BotStatsTracker.IsEnabled";
constexpr std::string_view Header = "Time; Spawned bots; Killed bots; Spawned bots / min; Killed bots / min; Lifetime "
                                    "Min; Lifetime Max; Lifetime Avg; Lifetime Median; Lifetime Deviation";

} // namespace

void BotStatsTracker::OnServiceInitialize() {
    if (IsEnabled()) {
        Activate();
    }
}

bool BotStatsTracker::IsEnabled() {
    return VandorStorage::GetBool(IsEnabledStorageKey);
}

void BotStatsTracker::SetEnabled(bool isEnabled) {
    // Calling this with the current value does nothing, so the signals are not subscribed twice.
    if (isEnabled == IsEnabled()) {
        return;
    }
    // Stored before Activate, because Reset reads the saved value and starts the loop only if it
    // is on.
    VandorStorage::SetBool(IsEnabledStorageKey, isEnabled);
    if (isEnabled) {
        Activate();
    } else {
        Deactivate();
    }
}

void BotStatsTracker::Activate() {
    const auto roster = ServiceController::Get<ZoneManager>();
    roster->PlayerSpawn.Subscribe(this, &BotStatsTracker::OnPlayerSpawn);
    roster->PlayerDespawn.Subscribe(this, &BotStatsTracker::OnPlayerDespawn);
    ServiceController::Get<CountryShapesController>()->Rebuild.Subscribe(this, &BotStatsTracker::Reset);
    Reset();
}

void BotStatsTracker::Deactivate() {
    ClearMainTokenSource();
    const auto roster = ServiceController::Get<ZoneManager>();
    roster->PlayerSpawn.UnsubscribeAll(this);
    roster->PlayerDespawn.UnsubscribeAll(this);
    ServiceController::Get<CountryShapesController>()->Rebuild.UnsubscribeAll(this);
}

void BotStatsTracker::Reset() {
    const auto roster = ServiceController::Get<ZoneManager>();
    // Bots the roster still finds keep their first SpawnTime, so a lifetime can be longer than the
    // new table has been running.
    std::erase_if(_botStats, [&](const auto& entry) { return !roster->GetPlayerByID(entry.first); });
    if (IsEnabled()) {
        TrackStats(InitMainTokenSource()).Forget();
    }
}

void BotStatsTracker::OnPlayerSpawn(const Handle<Player>& player) {
    if (player->IsAI()) {
        // Writes a whole new record, so an id that is used again loses its earlier DeathTime and
        // counts as one bot.
        _botStats[player->ID()] = {.SpawnTime = Time::UnscaledNow()};
    }
}

void BotStatsTracker::OnPlayerDespawn(const Handle<Player>& player) {
    if (const auto tracked = player ? _botStats.find(player->ID()) : _botStats.end(); tracked != _botStats.end()) {
        tracked->second.DeathTime = Time::UnscaledNow();
    }
}

Task<> BotStatsTracker::TrackStats(CancellationToken token) {
    const float startTime = Time::UnscaledNow();
    std::string table(Header);
    while (true) {
        co_await Delay(TrackInterval, token);
        // Without any records the round adds no row and logs nothing. Otherwise the whole table is
        // logged, earlier rows included.
        if (!_botStats.empty()) {
            table += "\n" + DescribeStats(Time::UnscaledNow() - startTime);
            VandorLogger::LogWarning(table, LogCategory::Debugger);
        }
    }
}

std::string BotStatsTracker::DescribeStats(float seconds) const {
    std::vector<float> lives;
    for (const auto& [id, bot] : _botStats) {
        // Bots without a DeathTime count as spawned, but stay out of the kills and the lifetime
        // figures.
        if (bot.DeathTime) {
            lives.push_back(*bot.DeathTime - bot.SpawnTime);
        }
    }
    // 10 bots in 120 seconds make 5.00 per minute.
    const auto perMinute = [seconds](std::size_t count) { return static_cast<float>(count) * 60.f / seconds; };
    // std::ranges::minmax needs at least one element, so with no deaths both ends are zero.
    const auto [shortest, longest] = lives.empty() ? std::ranges::minmax_result<float>{} : std::ranges::minmax(lives);
    // The order of the values has to match the columns of Header.
    return fmt::format("{:.0f}; {}; {}; {:.2f}; {:.2f}; {:.2f}; {:.2f}; {:.2f}; {:.2f}; {:.2f}", seconds,
                       _botStats.size(), lives.size(), perMinute(_botStats.size()), perMinute(lives.size()), shortest,
                       longest, StatsUtils::CalculateAverage(lives), StatsUtils::CalculateMedian(lives),
                       StatsUtils::CalculateStandardDeviation(lives));
}

} // namespace Corvel
