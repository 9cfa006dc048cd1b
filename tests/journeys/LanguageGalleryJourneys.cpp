#include "appservices/localization/LanguageManager.h"
#include "characters/CharactersManager.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"
#include "engine/input/Key.h"
#include "engine/platform/Files.h"
#include "engine/platform/Locale.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/PlayerDataModel.h"
#include "journeys/BackendJourney.h"
#include "journeys/ChapterEntry.h"
#include "journeys/EnglishLeftovers.h"
#include "journeys/ScreenReads.h"
#include "online/lobby/promo/PartyPromoPopupView.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>

#include <optional>
#include <set>
#include <stdexcept>

namespace Corvel {
namespace {

/// The main screens in every language that has texts, at a phone's two usual sizes: no text may be cut or pass the
/// sides of its rectangle. With CORVEL_GALLERY set, each screen in each language is kept as a picture; with
/// CORVEL_GALLERY_LANGUAGES set to codes ("ar,he"), only those languages are played.
class LanguageGalleryJourney : public BackendJourney, public testing::WithParamInterface<Vector2Int> {
protected:
    /// Over the server's pace for new accounts from one network: one a minute, past the first sixty.
    static constexpr int64_t NewAccountSpacingSeconds = 61;
    static constexpr int MostPopups = 5;
    /// Of the size at which a text fits its rectangle, the least that keeping its ink inside may shrink it to.
    static constexpr float ShrunkWordsShare = 0.75f;
    /// Steps from the top of a long list to its end.
    static constexpr int ListSteps = 4;
    static constexpr float OneFrame = 1.f / 60.f;

    LanguageGalleryJourney() {
        _screenSize = GetParam();
        Configure(R"({"Corvel.FTUE.IngameStartConfig": {"IsEnabled": false},
                      "Corvel.Missions.Model.MissionsV2Config": {"FirstTimeAppearance": 0},
                      "Corvel.BonusGame.BonusGameV2Config": {"BonusGameDuration": [0], "RvCountPerBonusGame": [0]}})");
    }

    static LanguageManager& Languages() { return *ServiceController::Get<LanguageManager>(); }

    ~LanguageGalleryJourney() override { Locale::Override(""); }

    /// The codes of English and of each language that has a folder of texts.
    static std::vector<std::pair<SupportedLanguage, std::string>> Written() {
        const char* chosen = std::getenv("CORVEL_GALLERY_LANGUAGES");
        const std::vector<std::string> only = chosen ? Strings::Split(chosen, ",") : std::vector<std::string>{};
        std::vector<std::pair<SupportedLanguage, std::string>> written;
        for (const SupportedLanguage language : Enum::Values<SupportedLanguage>()) {
            Languages().SetLanguage(language).Forget();
            const std::string& code = Localization::CurrentLanguageCode();
            if (!only.empty() && std::ranges::find(only, code) == only.end()) {
                continue;
            }
            if (!Files::List(Paths::Asset("text") / code, ".json").empty()) {
                written.emplace_back(language, code);
            }
        }
        return written;
    }

    /// Finds the texts that do not fit, and those left in English, and keeps a picture.
    void Check(std::string_view screen) {
        ExpectTheScreenToRead(screen, _english ? &*_english : nullptr);
        Look(fmt::format("{}-{}x{}-{}", Localization::CurrentLanguageCode(), _screenSize.x, _screenSize.y, screen));
    }

    /// The current screen's list scrolled from its top to its end: the texts of the cards that come into view fit too.
    void CheckDownTheList(std::string_view screen) {
        const auto current = ServiceController::Get<UIController>()->CurrentScreen();
        ASSERT_TRUE(current);
        const Handle<ScrollView> list = current->Owner().GetInChildren<ScrollView>();
        ASSERT_TRUE(list) << screen << " has no list";
        std::set<std::string> reported;
        for (int step = 0; step <= ListSteps; ++step) {
            list->SetNormalizedPosition(VerticalAxis, 1.f - static_cast<float>(step) / ListSteps);
            _game->Wait(OneFrame);
            for (const Handle<Label>& label : list->Owner().GetAllInChildren<Label>()) {
                if (!label->Text().empty() && label->Layout().Overflows() && reported.insert(label->Text()).second) {
                    ADD_FAILURE() << screen << " in " << Localization::CurrentLanguage() << ", down the list: \""
                                  << label->Text() << "\" does not fit " << CanvasQuery::PathOf(label->Owner());
                }
            }
        }
        list->SetNormalizedPosition(VerticalAxis, 1.f);
        _game->Wait(OneFrame);
    }

    /// What opened by itself, looked at and closed.
    void ClosePopups() {
        const auto ui = ServiceController::Get<UIController>();
        for (int closed = 0; ui->CurrentPopup() && closed < MostPopups; ++closed) {
            _game->Wait(1.f);
            Check(ui->CurrentPopup()->TypeName());
            ui->CloseCurrentPopup();
            _game->Wait(1.f);
        }
    }

    bool Reach(std::string_view screen, float limitSeconds = 10.f) {
        return _game->WaitUntil([&] { return CurrentScreenName() == screen; }, limitSeconds);
    }

    /// A new player's game on a desktop that speaks the language, walked through its main screens.
    void Visit(SupportedLanguage language, const std::string& code) {
        // Every language is a new player from one network, which the server lets open only so many accounts at a time.
        _server.Advance(NewAccountSpacingSeconds);
        Locale::Override(Strings::Replace(code, "-", "_") + ".UTF-8");
        OpenHome();
        ASSERT_EQ(Languages().GetCurrentLanguage(), language);
        _english.emplace();
        ServiceController::Get<CharactersManager>()->SelectCharacter("kraby_char");
        _game->Wait(0.5f);
        ClosePopups();
        Check("home");

        Tap("Settings");
        Check("settings");
        Tap("Close");

        Tap("Bar/Shop");
        Check("shop");
        Tap("Bar/Missions");
        Check("missions");
        Tap("Bar/Characters");
        ASSERT_TRUE(Reach("CharacterSelectionScreenView"));
        _game->Wait(1.f);
        ClosePopups();
        Check("heroes");
        Tap("Bar/Home");
        ClosePopups();

        Tap("Island/Character/Character");
        ASSERT_TRUE(Reach("CharacterInfosScreenView"));
        _game->Wait(1.f);
        Check("hero");
        _game->Press(Key::Escape);
        ASSERT_TRUE(Reach("HomeScreenView"));
        _game->Wait(1.f);

        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
        Tap("PartyButton");
        ASSERT_TRUE(Reach("PartyScreenView"));
        _game->Wait(1.f);
        ClosePopups();
        Check("party");
        // The offer's words keep most of the size at which they fit: Nastaliq's strokes, kept off each other, shrank
        // them to 0.6 of it.
        for (const std::string_view path :
             {"Content/Popup/Panel/Description", "Content/Popup/Panel/Unlock/Content/Label"}) {
            const Handle<PartyPromoPopupView> offer = Scenes::FindFirst<PartyPromoPopupView>();
            ASSERT_TRUE(offer);
            const Handle<Node> node = offer->Owner().Find(path);
            ASSERT_TRUE(node) << path;
            const Label& words = *node->Get<Label>();
            TextStyle mayTouch = words.Style();
            mayTouch.keepsInkInside = false;
            TextLayout fitted;
            fitted.SetText(words.Text(), mayTouch);
            fitted.Arrange(words.GetRect());
            EXPECT_GE(words.Layout().FontSize(), ShrunkWordsShare * fitted.FontSize())
                << "the party offer's \"" << words.Text() << "\" at " << path << " in "
                << Localization::CurrentLanguage();
        }
        // Its video lets the player into the lobby.
        Tap("Unlock");
        ASSERT_TRUE(_game->WaitUntil([] { return VandorStorage::GetBool(PartyPromoPopupView::RvUnlockedKey); }));
        _game->Wait(1.5f);
        Check("lobby");
        // Until they choose a name, the player's own pedestal calls them as the match's ranking does.
        const std::vector<CanvasSighting> texts = CanvasQuery::Texts();
        const auto ownName = std::ranges::find_if(texts, [](const CanvasSighting& text) {
            return text.path.ends_with("Pedestal0/Front/PlayerInfo/Row/Name");
        });
        ASSERT_NE(ownName, texts.end()) << "the player's own pedestal shows no name";
        EXPECT_EQ(ownName->text, PlayerDataModel::GetLocalizedDefaultUserName());
        _game->Press(Key::Escape);
        ASSERT_TRUE(Reach("HomeScreenView"));
        _game->Wait(1.f);
        ClosePopups();

        _game->Tap("Play");
        if (Reach("CharacterPowersTutorialScreenView", 3.f)) {
            ASSERT_TRUE(_game->WaitUntil([] { return CanvasQuery::FindButton("Validate").has_value(); }, 10.f));
            Check("powers");
            _game->Tap("Validate");
        }
        ASSERT_TRUE(_game->WaitUntil([] { return Match().GetLocalPlayer() && Local().IsStarted(); }));
        Match().SetReadyToSpawnBots(false);
        _game->Wait(1.f);
        Check("match");
        _game->Tap("PauseButton");
        _game->Wait(1.f);
        Check("pause");
        _game->Tap("Resume");
        _game->Wait(1.f);
        Match().GetLocalPlayer()->DebugFillLevelCompletely();
        ASSERT_TRUE(Reach("LevelEndScreenView", 30.f));
        _game->Wait(2.f);
        Check("levelend");
        ClosePopups();

        // A painted country leads to the world, to choose the next.
        const auto isWorld = [] { return CurrentScreenName() == "WorldScreenView"; };
        for (int step = 0; step < MostPopups && !isWorld(); ++step) {
            const auto offers = [] { return CanvasQuery::FindButton("Claim") || CanvasQuery::FindButton("Continue"); };
            _game->WaitUntil([&] { return isWorld() || offers(); }, 20.f);
            if (!isWorld()) {
                _game->Tap(CanvasQuery::FindButton("Claim") ? "Claim" : "Continue");
                _game->WaitUntil(isWorld, 3.f);
            }
        }
        ASSERT_TRUE(Reach("WorldScreenView"));
        _game->Wait(4.f);
        Check("world");
    }

    /// What the current language writes otherwise, unless it is English.
    std::optional<EnglishLeftovers> _english;

    /// A new player's game in the language, whose season's intro leads to the season's road.
    void VisitTheSeason(SupportedLanguage language, const std::string& code) {
        _server.Advance(NewAccountSpacingSeconds);
        Locale::Override(Strings::Replace(code, "-", "_") + ".UTF-8");
        OpenHome();
        ASSERT_EQ(Languages().GetCurrentLanguage(), language);
        ASSERT_TRUE(EnterSeasonThroughItsIntro(*_game));
        ServiceController::Get<ChaptersController>()->OpenSeasonView();
        ASSERT_TRUE(Reach("ChaptersSeasonScreenView"));
        _game->Wait(1.5f);
        ClosePopups();
        Check("season");
    }
};

/// The heroes page alone, down to its last card, on a small phone: each language's words for what unlocks a card keep
/// to the card.
class HeroesGalleryJourney : public LanguageGalleryJourney {};

/// The same, in the season of chapters.
class SeasonGalleryJourney : public LanguageGalleryJourney {
protected:
    SeasonGalleryJourney() { ConfigureVariant("chapters"); }
};

TEST_P(LanguageGalleryJourney, EveryTextOfTheMainScreensFitsInEveryLanguage) {
    OpenHome();
    for (const auto& [language, code] : Written()) {
        SCOPED_TRACE(Enum::Name(language));
        Visit(language, code);
    }
}

TEST_P(HeroesGalleryJourney, EveryCardOfTheHeroesPageFitsInEveryLanguage) {
    OpenHome();
    for (const auto& [language, code] : Written()) {
        SCOPED_TRACE(Enum::Name(language));
        _server.Advance(NewAccountSpacingSeconds);
        Locale::Override(Strings::Replace(code, "-", "_") + ".UTF-8");
        OpenHome();
        ASSERT_EQ(Languages().GetCurrentLanguage(), language);
        ClosePopups();
        Tap("Bar/Characters");
        ASSERT_TRUE(Reach("CharacterSelectionScreenView"));
        _game->Wait(1.f);
        ClosePopups();
        CheckDownTheList("heroes");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HeroesGalleryJourney, testing::Values(Vector2Int{540, 960}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

TEST_P(SeasonGalleryJourney, EveryTextOfTheSeasonsRoadFitsInEveryLanguage) {
    OpenHome();
    for (const auto& [language, code] : Written()) {
        SCOPED_TRACE(Enum::Name(language));
        VisitTheSeason(language, code);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SeasonGalleryJourney, testing::Values(Vector2Int{540, 960}, Vector2Int{1080, 2400}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

/// The tall strokes of Nastaliq rise far above their line, out of the play button: its word shrinks a little towards
/// the button, and the World and Season switch above it stands clear of what is left, but not so high that it reaches
/// the island; both stay as they are in a language whose word keeps inside its button.
TEST_P(LanguageGalleryJourney, ThePlayButtonsWordReachesNoControlAboveIt) {
    const auto control = [](std::string_view path) -> Node& {
        for (const ReachableControl& each : CanvasQuery::Controls()) {
            if (CanvasQuery::PathOf(*each.node).ends_with(path)) {
                return *each.node;
            }
        }
        throw std::runtime_error("No control " + std::string(path));
    };
    std::optional<float> englishSwitch;
    std::optional<float> englishSize;
    for (const std::string code : {"en", "ur"}) {
        SCOPED_TRACE(code);
        _server.Advance(NewAccountSpacingSeconds);
        Locale::Override(code + ".UTF-8");
        OpenHome();
        _game->Wait(1.f);
        ClosePopups();
        const auto& label = *control("WorldPlay/Play").Find("Content/Label")->Get<Label>();
        const auto& labelRect = RectTransform::Of(label.Owner());
        const auto corners = labelRect.WorldCorners();
        const float inkTop = corners[0].y + (label.Layout().InkExtent().YMax() - labelRect.GetRect().y) /
                                                labelRect.GetRect().height * (corners[1].y - corners[0].y);
        const auto switchCorners = RectTransform::Of(control("WorldSwitch")).WorldCorners();
        const float switchBottom = switchCorners[0].y;
        EXPECT_LT(inkTop, switchBottom);
        if (code == "en") {
            englishSwitch = switchBottom;
            englishSize = label.FontSize();
        } else {
            EXPECT_GT(switchBottom, *englishSwitch);
            EXPECT_LT(switchBottom - *englishSwitch, (switchCorners[1].y - switchBottom) / 3.f);
            EXPECT_LT(label.FontSize(), *englishSize);
            EXPECT_GE(label.FontSize(), *englishSize * 0.8f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LanguageGalleryJourney, testing::Values(Vector2Int{540, 960}, Vector2Int{1080, 2400}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
} // namespace Corvel
