#include "qa/autorun/sessions/AutoRunSessionUiNavigator.h"

#include "characters/shop/CharactersShopScreenView.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/async/Waits.h"
#include "engine/data/Enum.h"
#include "engine/data/FormatText.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/home/HomeController.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIViewData.h"
#include "ui/navbar/NavBarScreens.h"

namespace Corvel {

class WorldLeagueLeaderboardScreenView;

namespace {

void Warn(std::string_view message) {
    VandorLogger::LogWarning(message, LogCategory::AutoRun);
}

std::optional<UIOpenRequest> RequestFor(AutoRunSessionScreen screen) {
    switch (screen) {
    case AutoRunSessionScreen::CharacterShop:
        return UIOpenRequest{
            {},
            UIViewId::Of<CharactersShopScreenView>(),
            MakeRef<UIViewDataBox<CharactersShopScreenData>>(CharactersShopScreenData{.ScrollTarget = Currency::None})};
    case AutoRunSessionScreen::CharacterSelection:
        return UIOpenRequest{{}, UIViewId::Of<CharacterSelectionScreenView>()};
    case AutoRunSessionScreen::Chapters:
        return UIOpenRequest{{}, UIViewId::Of<ChaptersSeasonScreenView>()};
    case AutoRunSessionScreen::WorldLeague:
        return UIOpenRequest{{}, UIViewId::Of<WorldLeagueLeaderboardScreenView>()};
    }
    return std::nullopt;
}

/// The season's screen opens in the chapter mode only; a tour that has the season takes the player into it, as the
/// home's switch would.
void EnterTheSeasonFor(AutoRunSessionScreen screen) {
    if (screen != AutoRunSessionScreen::Chapters || !ChaptersController::Unlocked() ||
        ChaptersController::CurrentMode() == ProgressionMode::Chapter) {
        return;
    }
    if (const auto chapters = ServiceController::TryGet<ChaptersController>()) {
        chapters->SwapToMode(ProgressionMode::Chapter);
    }
}

} // namespace

Task<Handle<UIScreenView>> AutoRunSessionUiNavigator::OpenScreenAsync(AutoRunSessionScreen screen,
                                                                      CancellationToken token) {
    const Handle<UIController> ui = ServiceController::TryGet<UIController>();
    if (!ui) {
        Warn("UIController unavailable; skipping screen open.");
        co_return nullptr;
    }
    std::optional<UIOpenRequest> request = RequestFor(screen);
    if (!request) {
        Warn(FormatText("Unhandled screen '{0}'.", Enum::Name(screen)));
        co_return nullptr;
    }
    // A screen that this game does not offer would only be refused with an error.
    if (!ui->HasView(request->Type)) {
        Warn(FormatText("Screen '{0}' is not in this game; skipping screen open.", Enum::Name(screen)));
        co_return nullptr;
    }
    EnterTheSeasonFor(screen);
    // Refused by the navigator in silence otherwise; the tour says which screen it left out.
    if (!ui->IsScreenAvailable(request->Type)) {
        Warn(FormatText("Screen '{0}' is not open to this player; skipping screen open.", Enum::Name(screen)));
        co_return nullptr;
    }
    const Handle<UIView> opened = co_await ui->OpenScreen(std::move(*request), token);
    co_return opened.As<UIScreenView>();
}

Task<> AutoRunSessionUiNavigator::GoHomeAsync(CancellationToken token) {
    const Handle<HomeController> home = ServiceController::TryGet<HomeController>();
    if (!home) {
        Warn("HomeController unavailable; skipping Go Home.");
        co_return;
    }
    // The opening goes on when the session is cancelled; only the wait for it ends.
    Task<Handle<HomeScreenView>> opening = home->OpenAsync(HomeOpeningOrigin::Debug);
    co_await Wait::Until([opening] { return !opening.IsPending(); }, std::move(token));
}

} // namespace Corvel
