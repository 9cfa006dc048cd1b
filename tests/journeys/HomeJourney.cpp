#include "journeys/HomeJourney.h"

#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "flow/GameFlowController.h"
#include "flow/GameReloader.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "meta/home/HomeScreenView.h"
#include "ui/framework/UIController.h"

#include <cstdint>

namespace Corvel {

HomeJourney::HomeJourney() {
    Configure(R"({"Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false}})");
}

void HomeJourney::OpenHome() {
    Boot(1);
    _game->Wait(1.f);
}

void HomeJourney::Relaunch() {
    const auto before = ServiceController::Get<GameFlowController>();
    GameReloader::ReloadGame();
    const auto atHome = [&] {
        const auto ui = ServiceController::TryGet<UIController>();
        return !before && ui && ui->TryGetCurrentScreen<HomeScreenView>();
    };
    ASSERT_TRUE(_game->WaitUntil(atHome, 20.f)) << "the game did not come back home";
    _game->Wait(1.f);
}

void HomeJourney::PlayFromHome() {
    _game->Tap("Play");
    _game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); });
    Match().SetReadyToSpawnBots(false);
}

void HomeJourney::Tap(std::string_view path) {
    _game->Tap(path);
    _game->Wait(0.7f);
}

bool HomeJourney::Shows(std::string_view text) const {
    return _game->Ui().Dump().find(text) != std::string::npos;
}

bool HomeJourney::Reaches(std::string_view text, float limitSeconds) {
    constexpr float Step = 0.25f;
    for (float waited = 0.f; waited < limitSeconds && !Shows(text); waited += Step) {
        _game->Wait(Step);
    }
    return Shows(text);
}

std::string HomeJourney::CurrentPopup() {
    const auto popup = ServiceController::Get<UIController>()->CurrentPopup();
    return popup ? popup->TypeName() : "";
}

std::int64_t HomeJourney::Gems() {
    return CurrenciesController::GetCurrency(Currency::GE);
}

} // namespace Corvel
