#include "drive/GameReport.h"

namespace Corvel {

Json ReportGame() {
    Json report = Json::MakeObject();
    // TODO(ui/framework): the type names of the current screen and of the open popups.
    report.Set("screen", nullptr);
    report.Set("popups", Json::MakeArray());
    // TODO(economy): every balance, by its currency's name.
    report.Set("currencies", Json::MakeObject());
    // TODO(gameplay/match): {arena, players: [{id, local, alive, position, percent, zone, trail}]}, points as [x, y].
    report.Set("match", nullptr);
    return report;
}

} // namespace Corvel
