#include "appservices/localization/LanguageManager.h"
#include "appservices/localization/SupportedLanguage.h"
#include "core/services/ServiceController.h"
#include "core/time/ITimeController.h"
#include "engine/art/Art.h"
#include "engine/data/DateTime.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"
#include "engine/data/TimeSpan.h"
#include "engine/input/Key.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/TextLayout.h"
#include "flow/GameFlowController.h"
#include "flow/fsm/GameFSM.h"
#include "flow/states/PartyModeEndState.h"
#include "journeys/BackendJourney.h"
#include "journeys/NumbersFromTheRight.h"
#include "journeys/ScreenReads.h"
#include "meta/home/HomeScreenView.h"
#include "meta/home/events/EventButtonView.h"
#include "meta/home/events/EventButtonsGroupController.h"
#include "online/lobby/PartyScreenView.h"
#include "online/lobby/modes/PartyModeDropdownPanelView.h"
#include "online/lobby/results/PartyGameEndScreen.h"
#include "online/party/match/PartyModeGameplayController.h"
#include "online/views/results/TeamBattleResultsScreen.h"
#include "server/support/TestPeer.h"
#include "social/partyleaderboards/PartyLeaderboardService.h"
#include "social/partyleaderboards/popup/PartyLeaderboardsPopup.h"
#include "social/player/NakamaPlayerService.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace Corvel {
namespace {

constexpr SupportedLanguage FromTheRight[]{SupportedLanguage::Arabic, SupportedLanguage::Farsi,
                                           SupportedLanguage::Hebrew, SupportedLanguage::Urdu};

/// Numbers that stand beside words of a language that reads from the right, read in its order.
class NumbersFromTheRightJourney : public BackendJourney {
protected:
    static Handle<PartyScreenView> Lobby() {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<PartyScreenView>();
    }

    /// How many labels under `root` part two numbers by words, each of which must read from the right.
    static int ReadFromTheRight(const Node& root) {
        int read = 0;
        for (const Handle<Label>& label : root.GetAllInChildren<Label>()) {
            const std::string& text = label->Text();
            const auto digit = [](char each) { return each >= '0' && each <= '9'; };
            const auto first = std::ranges::find_if(text, digit);
            const auto word = std::find_if(first, text.end(), [](char each) { return (each & 0x80) != 0; });
            if (std::find_if(word, text.end(), digit) == text.end()) {
                continue;
            }
            ++read;
            for (const std::string& wrong : NumbersReadFromTheLeft(*label)) {
                ADD_FAILURE() << wrong;
            }
        }
        return read;
    }
};

// "1 ضد 5" once read as "5 vs 1". The list of modes counts its players as the lobby's pill does: the one against the
// five stands at the right, where a reader from the right begins.
TEST_F(NumbersFromTheRightJourney, TheListOfModesCountsItsPlayersFromTheRight) {
    ConfigureVariant("party-modes");
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
    Tap("PartyButton");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Lobby()); }));
    _game->Wait(1.f);
    const auto languages = ServiceController::Get<LanguageManager>();
    for (const SupportedLanguage language : FromTheRight) {
        SCOPED_TRACE(Enum::Name(language));
        languages->SetLanguage(language).Forget();
        _game->Wait(0.5f);
        Tap("ModePill");
        _game->Wait(0.6f);
        const auto panel = Lobby()->Owner().GetInChildren<PartyModeDropdownPanelView>();
        ASSERT_TRUE(panel && panel->IsOpen());
        _game->Draw();
        EXPECT_EQ(ReadFromTheRight(panel->Owner()), 2) << "each mode's card counts its players";
        Look(fmt::format("modes-{}", Enum::Name(language)));
        _game->Press(Key::Escape);
        _game->Wait(0.6f);
        ASSERT_FALSE(panel->IsOpen());
    }
    languages->SetLanguage(SupportedLanguage::English).Forget();
    _game->Wait(0.5f);
}

// An event's time left on its home button, "1ي 1س", reads its days before its hours, in the units of a language chosen
// while it stands: they once stayed those of the language before until the count of hours changed.
TEST_F(NumbersFromTheRightJourney, AnEventsTimeLeftReadsItsDaysFirst) {
    OpenHome();
    const auto home = ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>();
    ASSERT_TRUE(home);
    const auto group = home->Owner().GetInChildren<EventButtonsGroupController>();
    group->UnbindFeatures();
    const auto button = group->GetEventButton(EventId::TeamBattle);
    button->Initialize(ServiceController::Get<ITimeController>()->LocalNow() + TimeSpan::FromSeconds(90'000.0),
                       /*hasDate=*/true);
    button->SetIcon(Art::Get("swords"), /*isCharacter=*/false);
    const auto languages = ServiceController::Get<LanguageManager>();
    for (const SupportedLanguage language : FromTheRight) {
        SCOPED_TRACE(Enum::Name(language));
        languages->SetLanguage(language).Forget();
        _game->Wait(1.5f);
        _game->Draw();
        EXPECT_EQ(ReadFromTheRight(button->Owner()), 1) << "the button tells the time left";
        // In the units of the language chosen while it stood, not of the one before.
        const auto letters = [](std::string text) {
            std::erase_if(text, [](char each) { return each == ' ' || (each >= '0' && each <= '9'); });
            for (const std::string_view mark : {"\u200E", "\u200F", "\u00A0"}) {
                text = Strings::Replace(text, mark, "");
            }
            return text;
        };
        const std::string units =
            letters(Localization::Translate("Abbreviation_days") + Localization::Translate("Abbreviation_hours"));
        for (const Handle<Label>& label : button->Owner().GetAllInChildren<Label>()) {
            const std::string shown = letters(label->Text());
            EXPECT_TRUE(shown.empty() || shown == units) << label->Text();
        }
        Look(fmt::format("home-event-{}", Enum::Name(language)));
    }
    languages->SetLanguage(SupportedLanguage::English).Forget();
    _game->Wait(0.5f);
}

/// A party's results and its boards, where shares, places and trophies stand beside the players' names: in the
/// smallest window, where every text of them must also fit and keep its ink off the others.
class PartyNumbersFromTheRightJourney : public NumbersFromTheRightJourney {
protected:
    PartyNumbersFromTheRightJourney() {
        ConfigureVariant("party-leaderboards");
        _screenSize = {225, 400};
    }

    static void EndAMatch(MultiplayerGameMode mode) {
        std::vector<GameResultEntry> rows(6);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i].Name = fmt::format("Player {}", i);
            rows[i].SkinId = "robot";
            rows[i].TeamId = mode == MultiplayerGameMode::TeamBattle ? static_cast<int>(i / 3) : 0;
            rows[i].IsLocalPlayer = i == 2;
            rows[i].IsRealPlayer = i <= 2;
            rows[i].Score = 47.25f - static_cast<float>(i) * 7.5f;
        }
        auto properties = std::make_shared<PartyModeEndStateProperties>();
        properties->IsOnlineGame = PartyModeGameplayController::IsOnlineGame(rows);
        properties->Leaderboard = std::move(rows);
        properties->GameMode = mode;
        properties->TeamPercents = {55.f, 30.f};
        ServiceController::Get<GameFlowController>()->GameFsm().SwitchToState<PartyModeEndState>(std::move(properties));
    }

    void ExpectTheScreenToReadFromTheRight(std::string_view moment) {
        _game->Draw();
        ExpectTheScreenToRead(moment, nullptr);
        Look(fmt::format("{}-{}", Localization::CurrentLanguageCode(), moment));
    }
};

// The results of a brawl and of a team battle, and the boards of trophies: a place, a share or a count of trophies
// beside Arabic, Persian, Hebrew or Urdu words reads in the order that those words do.
TEST_F(PartyNumbersFromTheRightJourney, TheResultsAndTheBoardsReadTheirNumbersFromTheRight) {
    OpenHome();
    auto& board = *ServiceController::Get<PartyLeaderboardService>();
    ASSERT_TRUE(_game->WaitUntil([&] { return board.IsScoreInitialized(); }));
    for (const auto& [name, trophies] : {std::pair{"Mika", 61}, std::pair{"Odile", 44}, std::pair{"Bruno", 12}}) {
        Server::TestPeer peer(_server.Url(), _server.Key(), std::string("device-of-") + name);
        peer.SetProfile(name, "");
        peer.SetCountry(ServiceController::Get<NakamaPlayerService>()->CountryCode());
        peer.SubmitScore("party-1", trophies);
    }
    board.SubmitScore(45);
    ASSERT_TRUE(_game->WaitUntil([&] { return board.CurrentScore() == 45; }));
    const auto languages = ServiceController::Get<LanguageManager>();
    for (const SupportedLanguage language : FromTheRight) {
        SCOPED_TRACE(Enum::Name(language));
        languages->SetLanguage(language).Forget();
        _game->Wait(0.5f);
        EndAMatch(MultiplayerGameMode::PaintBrawl);
        ASSERT_TRUE(_game->WaitUntil([] {
            return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<PartyGameEndScreen>());
        }));
        _game->Wait(2.f);
        ExpectTheScreenToReadFromTheRight("brawl-results");
        EndAMatch(MultiplayerGameMode::TeamBattle);
        ASSERT_TRUE(_game->WaitUntil([] {
            return static_cast<bool>(
                ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::TeamBattleResultsScreen>());
        }));
        _game->Wait(2.f);
        ExpectTheScreenToReadFromTheRight("team-results");
        const auto opened = PartyLeaderboardsPopup::TryOpenAsync({});
        ASSERT_TRUE(_game->WaitUntil([&] { return opened.IsCompleted(); }));
        ASSERT_TRUE(opened.Result());
        _game->Wait(1.5f);
        ExpectTheScreenToReadFromTheRight("friends-board");
        Tap("World");
        // Once the milestone's reward has settled: the one reached grows and fades over the next as it goes.
        _game->Wait(3.f);
        ExpectTheScreenToReadFromTheRight("world-board");
        ServiceController::Get<UIController>()->CloseCurrentPopup();
        _game->Wait(1.f);
    }
    languages->SetLanguage(SupportedLanguage::English).Forget();
    _game->Wait(0.5f);
}

// The check itself: a number that a word of the left's script leads reads from the left, and a text that starts with
// the mark of the right reads from the right.
TEST_F(NumbersFromTheRightJourney, TheCheckTellsANumberThatReadsFromTheLeft) {
    OpenHome();
    ServiceController::Get<LanguageManager>()->SetLanguage(SupportedLanguage::Arabic).Forget();
    _game->Wait(0.5f);
    Node& probe = ServiceController::Get<UIController>()->CurrentScreen()->Owner().CreateChild("Probe");
    Label& label = probe.Add<Label>();
    label.SetFontSize(40.f);
    for (const auto& [text, wrong] :
         {std::pair{"Corvel 13\u0633 59\u062F", 1u}, std::pair{"\u200F13\u0633 59\u062F", 0u},
          std::pair{"\u200F\u0627\u0644\u0633\u0627\u0639\u0629 12:30", 0u}}) {
        label.SetText(text);
        _game->Draw();
        EXPECT_EQ(NumbersReadFromTheLeft(label).size(), wrong) << text;
    }
    DestroyImmediate(Handle<Object>(&probe));
    ServiceController::Get<LanguageManager>()->SetLanguage(SupportedLanguage::English).Forget();
    _game->Wait(0.5f);
}

} // namespace
} // namespace Corvel
