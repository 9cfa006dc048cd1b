#include "drive/GameReport.h"

#include "economy/CurrenciesController.h"
#include "engine/data/Enum.h"
#include "ui/framework/UIController.h"

namespace Corvel {

static Json ReportCurrencies() {
    Json balances = Json::MakeObject();
    for (const Currency currency : {Currency::CO, Currency::GE, Currency::XP, Currency::PNT_CHPT_1}) {
        balances.Set(Enum::Name(currency), CurrenciesController::GetCurrency(currency));
    }
    return balances;
}

static void ReportViews(Json& report) {
    const auto ui = ServiceController::TryGet<UIController>();
    const Handle<UIScreenView> screen = ui ? ui->CurrentScreen() : nullptr;
    report.Set("screen", screen ? Json(screen->TypeName()) : Json(nullptr));
    Json popups = Json::MakeArray();
    for (const Handle<UIPopupView>& popup : ui ? ui->OpenPopups() : std::vector<Handle<UIPopupView>>()) {
        popups.Add(popup->TypeName());
    }
    report.Set("popups", std::move(popups));
}

Json ReportGame() {
    Json report = Json::MakeObject();
    ReportViews(report);
    report.Set("currencies", ReportCurrencies());
    // TODO(gameplay/match): {arena, players: [{id, local, alive, position, percent, zone, trail}]}, points as [x, y].
    report.Set("match", nullptr);
    return report;
}

} // namespace Corvel
