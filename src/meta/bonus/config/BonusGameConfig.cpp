/*
 * Holds the built-in values of the older bonus round tuning and bounds it after a read. The
 * constructor writes the per-match lists as JSON text through AppendRun, and OnAfterRead then
 * limits the times and the spacing in place.
 */
#include "meta/bonus/config/BonusGameConfig.h"

#include "meta/bonus/config/BonusGameBounds.h"

#include <sstream>

namespace Corvel {

namespace {

/// `count` times `value`, as the items of a JSON list.
void AppendRun(std::ostringstream& out, int count, int value, bool& first) {
    // The shared `first` carries over from run to run, so a comma also falls between two runs; it
    // is set back to true for each new list.
    for (int i = 0; i < count; ++i) {
        out << (std::exchange(first, false) ? "" : ",") << value;
    }
}

std::string DefaultCustomization() {
    std::ostringstream out;
    bool first = true;
    out << R"({"TapCP05SpawnChance":[)";
    // Indices 0 to 24 hold 3, 25 to 42 hold 2 and 43 to 60 hold 1, 61 values in all.
    AppendRun(out, 25, 3, first);
    AppendRun(out, 18, 2, first);
    AppendRun(out, 18, 1, first);
    first = true;
    out << R"(],"TapCP01SpawnChance":[)";
    AppendRun(out, 25, 0, first);
    AppendRun(out, 18, 1, first);
    first = true;
    out << R"(],"TapCP02SpawnChance":[)";
    AppendRun(out, 61, 0, first);
    out << "]}";
    return out.str();
}

} // namespace

BonusGameConfig::BonusGameConfig() : CustomizationByMatchCountJson(DefaultCustomization()) {
    IsEnabled = true;
}

void BonusGameConfig::OnAfterRead() {
    constexpr std::string_view Record = "BonusGameConfig";
    BonusGameBounds::BoundRound(Record, BonusGamePickupsMinDistance, BonusGameDuration, AdditionalTimeForRV);
    RemoteBounds::Bound(Record, "BonusGameAddedTime", BonusGameAddedTime, 0.f, BonusGameBounds::MostAddedSeconds);
}

} // namespace Corvel
