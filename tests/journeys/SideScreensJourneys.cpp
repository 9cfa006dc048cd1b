#include "characters/CharactersManager.h"
#include "chests/popup/PowersChestPopupView.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "engine/data/Strings.h"
#include "engine/input/Key.h"
#include "engine/platform/Locale.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "journeys/BackendJourney.h"
#include "journeys/EnglishLeftovers.h"
#include "journeys/ScreenReads.h"
#include "meta/chapters/ui/ChaptersIntroScreenView.h"
#include "ui/framework/UIController.h"
#include "ui/framework/UIScreenView.h"

#include <fmt/format.h>

#include <string>
#include <tuple>

namespace Corvel {
namespace {

/// The screens that lie off a new player's first hour, in one language, in the smallest window and a wide one: the data
/// page of the settings, the shop with its day's card offers and the outfit of the week, a classic chest from closed to
/// its skin, the world league's board and the season's intro. Every one reads: no text cut, left in English or touching
/// another, no numbers read the wrong way from the right. With CORVEL_GALLERY set, each is kept as a picture.
class SideScreensJourney : public BackendJourney,
                           public testing::WithParamInterface<std::tuple<std::string, Vector2Int>> {
protected:
    /// Where the shop's outfit of the week comes from, as a shipped game keeps it.
    static constexpr std::string_view OutfitInstanceKey = "Quorvin.Opti.CharacterOutfits.LastInstanceId";
    static constexpr int MostPopups = 5;

    SideScreensJourney() : _english(Code()) {
        _screenSize = std::get<1>(GetParam());
        Configure(R"({"Corvel.FTUE.IngameStartConfig": {"IsEnabled": false},
                      "Corvel.Missions.Model.MissionsV2Config": {"FirstTimeAppearance": 0}})");
        Locale::Override(Strings::Replace(Code(), "-", "_") + ".UTF-8");
    }

    static const std::string& Code() { return std::get<0>(GetParam()); }

    ~SideScreensJourney() override { Locale::Override(""); }

    static UIController& Ui() { return *ServiceController::Get<UIController>(); }

    void See(std::string_view moment) {
        ExpectTheScreenToRead(moment, Code() == "en" ? nullptr : &_english);
        Look(fmt::format("{}-{}x{}-{}", Code(), _screenSize.x, _screenSize.y, moment));
    }

    /// What opened by itself at home, closed.
    void ClosePopups() {
        for (int closed = 0; Ui().CurrentPopup() && closed < MostPopups; ++closed) {
            _game->Wait(1.f);
            Ui().CloseCurrentPopup();
            _game->Wait(1.f);
        }
    }

    EnglishLeftovers _english;
};

/// The season's own start, whose intro opens by itself at home.
class SeasonIntroJourney : public SideScreensJourney {
protected:
    SeasonIntroJourney() { ConfigureVariant("chapters"); }
};

TEST_P(SideScreensJourney, TheSettingsShopChestAndLeagueRead) {
    OpenHome();
    ClosePopups();

    Tap("Settings");
    Tap("Privacy");
    _game->Wait(1.f);
    See("data-sharing");
    // Two requests share a row: a long one takes a second line rather than shrink.
    ExpectToRead("Access/Content/Label");
    ExpectToRead("Delete/Content/Label");
    _game->Press(Key::Escape);
    _game->Wait(1.f);
    _game->Press(Key::Escape);
    _game->Wait(1.f);

    // Heroes of two rarities bring the day's card offers, and a kept outfit offer the outfit of the week.
    for (const char* id : {"dotti_char", "spook_char", "pengu_char", "cubby_char"}) {
        ServiceController::Get<CharactersManager>()->SelectCharacter(id);
    }
    VandorStorage::SetInt(OutfitInstanceKey, 7);
    CurrenciesController::SetCurrency(Currency::GE, 1000, /*broadcast=*/true);
    CurrenciesController::AddCurrency(Currency::CO, 10000, Placement::debug);
    Tap("Bar/Shop");
    ASSERT_TRUE(Reaches("ClassicChest/Card"));
    _game->Wait(1.f);
    See("shop");

    Tap("ClassicChest/Card");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Scenes::FindFirst<PowersChestPopupView>()); }, 5.f));
    _game->Wait(1.f);
    See("classic-chest");
    const Vector2 middle{_screenSize.x / 2.f, _screenSize.y / 2.f};
    _game->Tap(middle);
    _game->Wait(0.3f);
    _game->Tap(middle);
    ASSERT_TRUE(Reaches("Buttons/Continue"));
    _game->Wait(1.f);
    See("classic-skin");
    Tap("Buttons/Continue");
    ASSERT_TRUE(_game->WaitUntil([] { return !Ui().CurrentPopup(); }, 5.f));

    ASSERT_NO_FATAL_FAILURE(ComeHomeThirdInTheLeague());
    Tap("Crown");
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentScreenName() == "WorldLeagueLeaderboardScreenView"; }, 5.f));
    ASSERT_TRUE(Reaches("Ines"));
    _game->Wait(1.f);
    See("league");
    // The country's tab names the player's country, whatever its length in the language.
    ExpectToRead("Tabs/Country/Label");
}

TEST_P(SeasonIntroJourney, TheSeasonsIntroReads) {
    OpenHome();
    ASSERT_TRUE(
        _game->WaitUntil([] { return static_cast<bool>(Ui().TryGetCurrentScreen<ChaptersIntroScreenView>()); }, 5.f));
    _game->Wait(1.f);
    See("season-intro");
}

constexpr auto Languages = [] {
    return testing::Combine(testing::Values("en", "ar", "bg", "bn", "cs", "da", "de", "el", "es", "es-419", "fa", "fi",
                                            "fil", "fr", "he", "hi", "hu", "id", "it", "ja", "kk", "ko", "ms", "nl",
                                            "no", "pl", "pt", "pt-BR", "ro", "ru", "sv", "th", "tr", "uk", "ur", "uz",
                                            "vi", "zh"),
                            testing::Values(Vector2Int{225, 400}, Vector2Int{1280, 720}));
};

std::string CodeAndSize(const testing::TestParamInfo<std::tuple<std::string, Vector2Int>>& info) {
    const auto& [code, size] = info.param;
    return fmt::format("{}_{}x{}", Strings::Replace(code, "-", "_"), size.x, size.y);
}

INSTANTIATE_TEST_SUITE_P(Languages, SideScreensJourney, Languages(), CodeAndSize);
INSTANTIATE_TEST_SUITE_P(Languages, SeasonIntroJourney, Languages(), CodeAndSize);

} // namespace
} // namespace Corvel
