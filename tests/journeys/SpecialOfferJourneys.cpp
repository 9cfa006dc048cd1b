#include "core/services/ServiceController.h"
#include "drive/Driver.h"
#include "economy/CurrenciesController.h"
#include "engine/canvas/RectTransform.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Log.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "meta/offers/DynamicSpecialOfferController.h"
#include "meta/offers/DynamicSpecialOfferDataModel.h"
#include "meta/offers/SpecialOfferCheckmarkView.h"
#include "skins/SkinController.h"
#include "ui/framework/UIController.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace Corvel {
namespace {

namespace fs = std::filesystem;

class SpecialOfferJourney : public testing::Test {
protected:
    SpecialOfferJourney() {
        fs::create_directories(_folder);
        Files::Replace(_folder / "offer.json",
                       R"({"Corvel.DynamicSpecialOffer.Model.DynamicSpecialOfferConfig": {"FirstTimeAppearance": 0}})");
    }

    ~SpecialOfferJourney() override {
        _game.reset();
        fs::remove_all(_folder);
        EXPECT_EQ(Log::ErrorCount(), _errorsAtStart);
    }

    /// The same player each time, on that day.
    void Boot(DateTime date, std::vector<fs::path> overlays = {}) {
        _game.reset();
        overlays.insert(overlays.begin(), {Paths::Asset("config/variants/home-first.json"), _folder / "offer.json"});
        _game.emplace(DriveOptions{.data = _folder / "save", .overlays = std::move(overlays), .date = date});
        ASSERT_TRUE(_game->WaitUntil([] {
            const auto match = ServiceController::TryGet<GameplayController>();
            const auto arena = ServiceController::TryGet<PlaygroundView>();
            return match && match->IsStarted() && arena && arena->IsReady();
        }));
        _game->Wait(2.f);
    }

    /// Coming back on another day wins the skin of the days' mission, whose reveal comes before any offer.
    void TakeTheReturnsReveal() {
        ASSERT_EQ(Popup(), "PowersChestPopupView");
        _game->Tap(Vector2{270.f, 480.f});
        _game->Wait(2.f);
        Tap("Buttons/Continue");
    }

    static std::string Popup() {
        const auto popup = ServiceController::Get<UIController>()->CurrentPopup();
        return popup ? popup->TypeName() : "";
    }

    bool Shows(std::string_view text) const { return _game->Ui().Dump().find(text) != std::string::npos; }

    void Tap(std::string_view path) {
        _game->Tap(path);
        _game->Wait(1.f);
    }

    /// The stamps that the open popup shows.
    static std::size_t CheckMarksShown() {
        const auto popup = ServiceController::Get<UIController>()->CurrentPopup();
        return popup ? popup->Owner().GetAllInChildren<SpecialOfferCheckmarkView>().size() : 0;
    }

    static DynamicSpecialOfferController& Offer() { return *ServiceController::Get<DynamicSpecialOfferController>(); }

    const fs::path _folder = fs::temp_directory_path() / ("corvel-offer-" + std::to_string(getpid()));
    std::optional<Driver> _game;
    const int _errorsAtStart = Log::ErrorCount();
};

TEST_F(SpecialOfferJourney, TheOfferOpensOnHomeAndIsBoughtThroughTheTestStore) {
    const DateTime day{2027, 1, 4, 10};
    Boot(day);
    ASSERT_EQ(Popup(), "DynamicSpecialOfferPopupView");
    const SpecialOfferContent content = Offer().ActiveContent();
    ASSERT_FALSE(content.SkinId.empty());
    EXPECT_TRUE(Shows("$4.99"));
    EXPECT_TRUE(Shows("23h 59m"));
    // The offer's name runs by over the cards.
    const auto ticker =
        ServiceController::Get<UIController>()->CurrentPopup()->Owner().Find("Content/Panel/Tray/Box/Ticker");
    ASSERT_TRUE(ticker);
    const float before = ticker->Get<RectTransform>()->AnchoredPosition().x;
    _game->Wait(0.5f);
    EXPECT_LT(ticker->Get<RectTransform>()->AnchoredPosition().x, before);

    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    const std::int64_t gems = CurrenciesController::GetCurrency(Currency::GE);
    Tap("SpecialOffer/Content/Panel/Buy");
    EXPECT_TRUE(Shows("no money moves"));
    EXPECT_EQ(CheckMarksShown(), 0u);
    _game->Tap("Dialog/Canvas/Panel/Row/Buy");
    _game->Wait(0.4f);
    // The skin, the coins and the gems each get the offer's own check mark before the popup goes.
    EXPECT_EQ(CheckMarksShown(), 3u);
    _game->Wait(2.f);
    // The skin is revealed as a classic chest, which a tap opens.
    ASSERT_EQ(Popup(), "PowersChestPopupView");
    _game->Tap(Vector2{270.f, 480.f});
    _game->Wait(2.f);
    Tap("Buttons/Continue");
    EXPECT_EQ(Popup(), "");
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + 7500);
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::GE), gems + 300);
    EXPECT_TRUE(ServiceController::Get<SkinController>()->IsSkinUnlocked(content.SkinId));
    EXPECT_FALSE(Shows("DynamicSpecialOffer/Tag"));

    // Bought is bought after a restart; the next offer comes once this one and its pause are over.
    Boot(day.AddHours(1));
    EXPECT_EQ(Popup(), "");
    EXPECT_FALSE(Offer().HasActiveOffer());
    Boot(day.AddHours(24 + 48 + 1));
    ASSERT_NO_FATAL_FAILURE(TakeTheReturnsReveal());
    EXPECT_EQ(Popup(), "DynamicSpecialOfferPopupView");
    EXPECT_NE(Offer().ActiveContent().SkinId, content.SkinId);
}

// A game killed at any moment of a purchase leaves on the disk what the next start delivers as bought: the coins and
// the gems once, and the skin shown as the offer's until the player has seen it, also when the kill comes as the
// skin first appears.
TEST_F(SpecialOfferJourney, APurchaseCutOffByAKillArrivesAtTheNextStartAsBought) {
    const DateTime day{2027, 1, 4, 10};
    Boot(day);
    ASSERT_EQ(Popup(), "DynamicSpecialOfferPopupView");
    DynamicSpecialOfferDataModel::Instance().SetSkinId("CLOUD");
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    const std::int64_t gems = CurrenciesController::GetCurrency(Currency::GE);
    struct Moment {
        std::string name;
        float after;
        std::string_view action;
    };
    // Each moment comes the given seconds after the action before it.
    const Moment moments[] = {{"bought", 0.05f, "Dialog/Canvas/Panel/Row/Buy"},
                              {"checked", 0.4f, ""},
                              {"chest", 2.f, ""},
                              {"opening", 0.3f, "tap"},
                              {"appearing", 1.1f, ""},
                              {"revealed", 0.6f, ""},
                              {"seen", 1.f, "Buttons/Continue"}};
    const fs::path live = _folder / "save";
    Tap("SpecialOffer/Content/Panel/Buy");
    for (const Moment& moment : moments) {
        if (moment.action == "tap") {
            _game->Tap(Vector2{270.f, 480.f});
        } else if (!moment.action.empty()) {
            _game->Tap(moment.action);
        }
        _game->Wait(moment.after);
        // The save as it stands on the disk, as a game killed now leaves it.
        fs::copy(live, _folder / moment.name, fs::copy_options::recursive);
    }
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        _game.reset();
        fs::remove_all(live);
        fs::rename(_folder / moment.name, live);
        Boot(day.AddHours(1));
        EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins + 7500);
        EXPECT_EQ(CurrenciesController::GetCurrency(Currency::GE), gems + 300);
        EXPECT_TRUE(ServiceController::Get<SkinController>()->IsSkinUnlocked("CLOUD"));
        if (moment.name == "seen") {
            EXPECT_EQ(Popup(), "") << "what was seen is not shown again";
            continue;
        }
        ASSERT_EQ(Popup(), "PowersChestPopupView");
        EXPECT_TRUE(Shows("\"Special offer\"")) << "as what was bought, not as a chest";
        EXPECT_FALSE(Shows("Classic chest"));
        _game->Tap(Vector2{270.f, 480.f});
        _game->Wait(2.f);
        EXPECT_TRUE(Shows("\"Cloud\""));
        if (moment.name == "appearing") {
            if (const char* gallery = std::getenv("CORVEL_GALLERY")) {
                _game->Shot(fs::path(gallery) / "APurchaseCutOffByAKillArrivesAtTheNextStartAsBought.png");
            }
        }
        Tap("Buttons/Continue");
        EXPECT_EQ(Popup(), "");
    }
}

TEST_F(SpecialOfferJourney, AClosedOfferWaitsOnItsButtonAndEnds) {
    const DateTime day{2027, 1, 4, 10};
    Boot(day);
    Tap("SpecialOffer/Content/Panel/Close");
    ASSERT_TRUE(Shows("DynamicSpecialOffer/Tag"));

    // It does not open by itself again so soon, and a refusal in the store grants nothing.
    Boot(day.AddHours(2));
    EXPECT_EQ(Popup(), "");
    Tap("Events/Buttons/Column[1]/DynamicSpecialOffer");
    ASSERT_EQ(Popup(), "DynamicSpecialOfferPopupView");
    const std::int64_t gems = CurrenciesController::GetCurrency(Currency::GE);
    Tap("SpecialOffer/Content/Panel/Buy");
    Tap("Dialog/Canvas/Panel/Row/Cancel");
    EXPECT_EQ(Popup(), "DynamicSpecialOfferPopupView");
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::GE), gems);
    Tap("SpecialOffer/Content/Panel/Close");

    Boot(day.AddHours(9));
    EXPECT_EQ(Popup(), "DynamicSpecialOfferPopupView");
    Tap("SpecialOffer/Content/Panel/Close");
    Boot(day.AddHours(25));
    ASSERT_NO_FATAL_FAILURE(TakeTheReturnsReveal());
    EXPECT_EQ(Popup(), "");
    EXPECT_FALSE(Shows("DynamicSpecialOffer/Tag"));
}

TEST_F(SpecialOfferJourney, TheImprovedOfferListsEachItemWithItsValue) {
    Boot({2027, 1, 4, 10}, {Paths::Asset("config/variants/improved-special-offer.json")});
    ASSERT_EQ(Popup(), "DynamicSpecialOfferPopupView");
    EXPECT_TRUE(Shows("New skin!"));
    EXPECT_TRUE(Shows("300% more value"));
    EXPECT_TRUE(Shows("Coins"));
}

} // namespace
} // namespace Corvel
