#include "drive/GameReport.h"

#include "economy/CurrenciesController.h"
#include "engine/data/Enum.h"

namespace Corvel {

static Json ReportCurrencies() {
    Json balances = Json::MakeObject();
    for (const Currency currency : {Currency::CO, Currency::GE, Currency::XP, Currency::PNT_CHPT_1}) {
        balances.Set(Enum::Name(currency), CurrenciesController::GetCurrency(currency));
    }
    return balances;
}

Json ReportGame() {
    Json report = Json::MakeObject();
    // TODO(ui/framework): the type names of the current screen and of the open popups.
    report.Set("screen", nullptr);
    report.Set("popups", Json::MakeArray());
    report.Set("currencies", ReportCurrencies());
    // TODO(gameplay/match): {arena, players: [{id, local, alive, position, percent, zone, trail}]}, points as [x, y].
    report.Set("match", nullptr);
    return report;
}

} // namespace Corvel
