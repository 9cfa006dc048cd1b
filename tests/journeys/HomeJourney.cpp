/*
 * Takes a running game from its home screen into matches, level ends and the party lobby, and back
 * again, for the tests that derive from this fixture. The steps act on the one game in `_game`, so
 * each relies on where the one before left it: `OpenHome` boots, `PlayFromHome` needs the home
 * screen, and the ways to lose need a player in a match. Steps tend to wait for a state of the
 * game and then for a short settling time. A failed ASSERT leaves just the step that it stands in,
 * so a test that must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
 */
#include "journeys/HomeJourney.h"

#include "appservices/localization/LanguageManager.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Enum.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Node.h"
#include "engine/text/Localization.h"
#include "flow/GameFlowController.h"
#include "flow/GameReloader.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/DeathReason.h"
#include "gameplay/match/player/Player.h"
#include "meta/home/HomeScreenView.h"
#include "online/lobby/PartyScreenView.h"
#include "online/lobby/promo/PartyPromoPopupView.h"
#include "ui/framework/UIController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace Corvel {

HomeJourney::HomeJourney() {
    Configure(R"({"Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false}})");
}

void HomeJourney::OpenHome() {
    Boot(1);
    _game->Wait(1.f);
}

void HomeJourney::OpenLobbyAlone() {
    Tap("PartyButton");
    ASSERT_TRUE(_game->WaitUntil([] {
        return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<PartyScreenView>());
    }));
    _game->Wait(1.f);
    Tap("Unlock");
    // The unlock is read from the key that it leaves in the storage, so the wait does not hang on
    // what the popup shows meanwhile.
    ASSERT_TRUE(_game->WaitUntil([] { return VandorStorage::GetBool(PartyPromoPopupView::RvUnlockedKey); }));
    _game->Wait(1.5f);
}

void HomeJourney::Relaunch() {
    // This handle turns false once the old game's controller is gone. Without it, the home screen
    // still standing at the call would pass for the new one.
    const auto before = ServiceController::Get<GameFlowController>();
    GameReloader::ReloadGame();
    const auto atHome = [&] {
        // `TryGet`, as the check also runs in the midst of the reload, when there may be no UI
        // controller to get.
        const auto ui = ServiceController::TryGet<UIController>();
        return !before && ui && ui->TryGetCurrentScreen<HomeScreenView>();
    };
    ASSERT_TRUE(_game->WaitUntil(atHome, 20.f)) << "the game did not come back home";
    _game->Wait(1.f);
}

void HomeJourney::PlayFromHome() {
    _game->Tap("Play");
    // The player is asked for first: `Local()` is not to be called before there is one.
    _game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); });
    Match().SetReadyToSpawnBots(false);
}

void HomeJourney::LoseAndGoHome() {
    Local().KillPlayer(/*fromVictory=*/false);
    // Which button comes depends on whether the level end has prizes, so either ends the wait.
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("/Claim") || Shows("/Continue"); }, 20.f));
    Tap(Shows("/Claim") ? "Claim" : "Continue");
    ASSERT_TRUE(_game->WaitUntil(
        [] { return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>()); },
        20.f));
    _game->Wait(1.5f);
}

void HomeJourney::LoseAndClaimUpToTheNextGame() {
    OpenHome();
    PlayFromHome();
    Local().SetMovementEnabled(false, &Match());
    Local().Die({.Reason = DeathReason::hit_own_trail, .Killer = Local()});
    ASSERT_TRUE(Reaches("Next game", 10.f));
    // A loss this early may bring no prize, and then the next game is on offer already.
    if (Shows("Claim")) {
        _game->Press(Key::Enter);
        ASSERT_TRUE(_game->WaitUntil([this] { return !Shows("Claim"); }, 1.f));
    }
}

void HomeJourney::LoseWithPrizes(float percent) {
    Local().SetZonePercent(percent);
    // Raised by hand after the value is set, so that the listeners hear the same percentage that
    // the player now holds.
    Local().PercentUpdated.Raise(Local(), percent, 0.f, false);
    Local().SetMovementEnabled(false, &Match());
    Local().Die({.Reason = DeathReason::hit_own_trail, .Killer = Local()});
    ASSERT_TRUE(Reaches("Next game", 10.f));
    ASSERT_TRUE(Shows("Claim"));
}

void HomeJourney::Tap(std::string_view path) {
    _game->Tap(path);
    _game->Wait(0.7f);
}

// A plain search in the dumped JSON, so a short text also matches inside longer ones. A path with
// its closing quote, such as `/Play"`, matches only where a value ends so.
bool HomeJourney::Shows(std::string_view text) const {
    return _game->Ui().Dump().find(text) != std::string::npos;
}

bool HomeJourney::Reaches(std::string_view text, float limitSeconds) {
    constexpr float Step = 0.25f;
    // Looks before each wait and once more after the last: a limit of 10 gives up to 40 steps, and
    // a limit of 0 still looks once.
    for (float waited = 0.f; waited < limitSeconds && !Shows(text); waited += Step) {
        _game->Wait(Step);
    }
    return Shows(text);
}

void HomeJourney::ExpectTheDeclineInItsPanel(const Node& popup, std::string_view path) {
    const Handle<Node> decline = popup.Find(path);
    ASSERT_TRUE(decline) << path;
    // Both rectangles are measured in the popup's own space, which makes them comparable. With its
    // two opposite corners inside the panel, the whole of the text is inside.
    const Rect panel = RectTransform::Of(*decline->Parent()).ExtentIn(popup);
    const Rect words = RectTransform::Of(*decline).ExtentIn(popup);
    EXPECT_TRUE(panel.Contains(words.Min()) && panel.Contains(words.Max())) << path;
}

int HomeJourney::ExpectInPhoneWidth(std::string_view fragment, std::string_view kind) const {
    const float width = static_cast<float>(_screenSize.x);
    // A window of 1920 by 1080 gives 607.5, so paths must lie between 656.25 and 1263.75. A window
    // narrower than 9:16 is taken at its full width.
    const float phoneWidth = std::min(width, static_cast<float>(_screenSize.y) * 9.f / 16.f);
    const Json buttons = _game->Ui()[kind];
    int count = 0;
    for (const Json& button : buttons.Items()) {
        const std::string& path = button["path"].AsString();
        if (path.find(fragment) == std::string::npos) {
            continue;
        }
        ++count;
        // The driver rounds a rectangle to whole pixels, so what spans the page may pass its edge by half of one.
        const Json& rect = button["rect"];
        EXPECT_GE(rect.At(0).AsFloat(), (width - phoneWidth) / 2.f - 1.f) << path;
        EXPECT_LE(rect.At(0).AsFloat() + rect.At(2).AsFloat(), (width + phoneWidth) / 2.f + 1.f) << path;
    }
    // A fragment that matches nothing fails here, or a renamed button would pass unchecked.
    EXPECT_GT(count, 0) << fragment;
    return count;
}

std::string HomeJourney::CurrentPopup() {
    const auto popup = ServiceController::Get<UIController>()->CurrentPopup();
    return popup ? popup->TypeName() : "";
}

std::int64_t HomeJourney::Gems() {
    return CurrenciesController::GetCurrency(Currency::GE);
}

void HomeJourney::InEachLanguage(const std::function<void(SupportedLanguage)>& see) {
    const auto languages = ServiceController::Get<LanguageManager>();
    for (const SupportedLanguage language : Enum::Values<SupportedLanguage>()) {
        // Switched before its texts are looked for, because the folder is named by the current
        // language's code. A language without texts is thus set for a moment, but `see` is not
        // called for it.
        languages->SetLanguage(language).Forget();
        if (Files::List(Paths::Asset("text") / Localization::CurrentLanguageCode(), ".json").empty()) {
            continue;
        }
        _game->Wait(0.3f);
        see(language);
    }
    languages->SetLanguage(SupportedLanguage::English).Forget();
    _game->Wait(0.3f);
}

} // namespace Corvel
