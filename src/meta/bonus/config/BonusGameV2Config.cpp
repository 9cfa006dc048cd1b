/*
 * Supplies the default pickup lists of the newer bonus round tuning as JSON text, bounds the
 * round's values after a read, and collects tap ids from the currency lists. The lists stay text
 * in the config; here they are parsed only when DebugTapIds is first called.
 */
#include "meta/bonus/config/BonusGameV2Config.h"

#include "engine/data/JsonSerializer.h"
#include "meta/bonus/config/BonusGameBounds.h"
#include "meta/bonus/prizes/BonusGamePickupJson.h"

#include <sstream>

namespace Corvel {

namespace {

/// A JSON list of runs of equal values, then a last one.
std::string Runs(std::initializer_list<std::pair<int, int>> runs, int last) {
    // Runs({{2, 0}}, 1) gives [0,0,1]. Each run value brings its own trailing comma, so `last` is
    // what closes the list validly, even with no runs.
    std::ostringstream out;
    out << '[';
    for (const auto& [count, value] : runs) {
        for (int i = 0; i < count; ++i) {
            out << value << ',';
        }
    }
    out << last << ']';
    return out.str();
}

std::string DefaultCurrencyPickups() {
    return R"([{"Id":"Coins","TapId":["co_52"],"SpawnChance":[79],"MaxCount":[-1]},)"
           R"({"Id":"Gems","TapId":["ge_31"],"SpawnChance":[7],"MaxCount":[-1]},)"
           R"({"Id":"CP_Common","TapId":["chest_common"],"SpawnChance":)" +
           Runs({{25, 0}, {18, 1}}, 2) + R"(,"MaxCount":[1]},)" +
           R"({"Id":"CP_Rare","TapId":["chest_rare"],"SpawnChance":)" + Runs({{61, 0}}, 1) +
           R"(,"MaxCount":[1]},)"
           R"({"Id":"CP_Epic","TapId":["chest_epic"],"SpawnChance":[0],"MaxCount":[-1]},)"
           R"({"Id":"CP_Legendary","TapId":["chest_legendary"],"SpawnChance":[0],"MaxCount":[-1]},)"
           R"({"Id":"CP_Classic","TapId":["chest_classic"],"SpawnChance":)" +
           Runs({{25, 3}, {18, 2}}, 1) + R"(,"MaxCount":[2]}])";
}

constexpr const char* DefaultClockPickup = R"({"Id":"Clock","SpawnChance":[1.0],"MaxCount":[-1],"AddedTime":[2]})";

// These defaults have no effect until `IsPowerUpEnabled`, which is false by default, is turned on.
constexpr const char* DefaultPowerupPickups =
    R"([{"Id":"MagnetPickup","SpawnChance":[0.25],"MaxCount":[-1],"Duration":[3],"Radius":[10]},)"
    R"({"Id":"MultiplierPickup","SpawnChance":[0.25],"MaxCount":[-1],"Duration":[3]}])";

void AppendTapIds(const std::string& json, std::vector<std::string>& ids) {
    if (json.empty()) {
        return;
    }
    // Text that fails to parse yields an empty list, so one broken list does not cost the ids of
    // the other.
    const auto pickups = JsonSerializer::TryDeserialize<std::vector<BonusGameCurrencyPickupJson>>(json);
    for (const auto& pickup : pickups.value_or(std::vector<BonusGameCurrencyPickupJson>{})) {
        ids.insert(ids.end(), pickup.TapId.begin(), pickup.TapId.end());
    }
}

} // namespace

BonusGameV2Config::BonusGameV2Config()
    : CurrencyPickups(DefaultCurrencyPickups()),
      ClockPickup(DefaultClockPickup),
      PowerupPickups(DefaultPowerupPickups) {
    // `IsEnabled` belongs to a base, so it cannot stand in the initializer list above.
    IsEnabled = true;
}

void BonusGameV2Config::OnAfterRead() {
    BonusGameBounds::BoundRound("BonusGameV2Config", BonusGamePickupsMinDistance, BonusGameDuration,
                                AdditionalTimeForRV);
}

std::vector<std::string> BonusGameV2Config::DebugTapIds() const {
    // The first call parses both lists and keeps the result, so a later change to either string
    // does not show here. Plain ids come before variant ids, and an id found in both appears
    // twice.
    if (!_debugTapIds) {
        std::vector<std::string> ids;
        AppendTapIds(CurrencyPickups, ids);
        AppendTapIds(CurrencyPickupVariants.value_or(""), ids);
        _debugTapIds = std::move(ids);
    }
    return *_debugTapIds;
}

} // namespace Corvel
