#include "characters/CharacterController.h"
#include "characters/CharactersManager.h"
#include "characters/model/CharactersDataModel.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "economy/Currency.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/data/Json.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Node.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/DeathReason.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "journeys/HomeJourney.h"
#include "meta/home/HomeScreenView.h"
#include "meta/levelend/BaseLevelEndScreenView.h"
#include "meta/world/WorldDataModel.h"
#include "powers/core/PowersController.h"
#include "ui/framework/UIController.h"
#include "ui/kit/parts/KeyShortcut.h"
#include "ui/kit/parts/KeyboardFocus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace Corvel {
namespace {

/// Well past the level end's countdown into the next match, which starts once its filling is over.
constexpr int LongAfterTheCountdownFrames = 600;

/// A match given up from its pause, in Mexico, played on the keys: what the player meets from "Leave the match" on.
class LeaveJourney : public HomeJourney {
protected:
    static bool IsHomeScreen() {
        return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>());
    }
    static bool IsHome() { return IsHomeScreen() && !ServiceController::Get<UIController>()->CurrentPopup(); }

    /// What home has to show after a few matches (a chest of powers, an offer) is put away.
    void PutAwayHomesPopups() {
        for (int step = 0; step < 12 && IsHomeScreen() && !IsHome(); ++step) {
            // A chest being opened asks for a tap anywhere.
            if (Shows("/InputBlocker")) {
                _game->Tap("InputBlocker");
            } else {
                Strike(Key::Escape);
            }
            Frames(30);
        }
    }

    static bool IsLevelEnd() {
        return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<BaseLevelEndScreenView>());
    }

    static bool RingOnLeave() {
        const Handle<Node> ring = Kit::KeyboardFocus::Focused();
        return ring && CanvasQuery::PathOf(*ring).find("Leave") != std::string::npos;
    }

    /// The left match, or any other, running: a match in game, or a local player who could still move.
    static bool IsAnyMatchRunning() {
        const Handle<Player> player = Roster().GetPlayerByID(Player::LocalOwnerId);
        return Match().IsInGame() || (player && !player->IsDead() && player->Owner().ActiveInHierarchy());
    }

    void OpenMexico() {
        OpenHome();
        WorldDataModel& world = WorldDataModel::Instance();
        world.SetTotalCountriesConqueredCount(2);
        world.SetCurrentCountryCode("mx");
        world.SetCurrentCountryProgressInt(40);
        Match().OnGameEndScreen.Subscribe([this] { ++_endScreens; });
    }

    /// One frame, of the driver's steady clock, or of a slow machine's uneven one on which loads land when they land.
    void Frame() {
        if (_slowFrameSeconds <= 0.f) {
            _game->Wait(Driver::FrameSeconds);
            return;
        }
        ++_slowFrames;
        const float jitter = 0.7f + 0.06f * static_cast<float>((_slowFrames * 7) % 11);
        Engine::RunFrame(_slowFrameSeconds * jitter);
    }

    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            Frame();
        }
    }

    /// Down and up within one frame, as a key tool sends a key.
    void Strike(Key key) {
        Input::PostKey(key, true);
        Input::PostKey(key, false);
        Frame();
    }

    bool Until(const std::function<bool()>& condition, int frames) {
        for (int frame = 0; frame < frames && !condition(); ++frame) {
            Frame();
        }
        return condition();
    }

    /// Runs frames; false at the first one in which a match runs.
    bool NoMatchFor(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Frame();
            if (IsAnyMatchRunning()) {
                return false;
            }
        }
        return true;
    }

    /// From home, by Enter, into a match whose player is on its way out of its zone, steered by a held arrow.
    void PlayAndHeadOut(Key arrow, const std::string& run) {
        ASSERT_TRUE(Until(IsHome, 600)) << run;
        Strike(Key::Enter);
        ASSERT_TRUE(Until([] { return Match().GetLocalPlayer() && Local().IsStarted(); }, 2000)) << run;
        Frames(20);
        Input::PostKey(arrow, true);
        ASSERT_TRUE(Until([] { return !Local().IsInOwnZone(); }, 600)) << run;
    }

    /// Escape, then the arrows to the panel's "Leave the match", which Enter presses `leaveAfter` frames later.
    void PauseAndLeave(int leaveAfter, const std::string& run) {
        Strike(Key::Escape);
        ASSERT_TRUE(Until([] { return CurrentPopup() == "MatchPausePopupView"; }, 200)) << run;
        for (int press = 0; press < 6 && !RingOnLeave(); ++press) {
            Strike(Key::Down);
            Until(RingOnLeave, _slowFrameSeconds > 0.f ? 6 : 25);
        }
        ASSERT_TRUE(RingOnLeave()) << run;
        Frames(leaveAfter);
        Strike(Key::Enter);
        ASSERT_TRUE(Until([] { return !Match().IsInGame(); }, 5)) << run << ": the leave did not end the match";
    }

    /// Dies on the way out, and buys the revival from the offer with the keys: the same match plays on.
    void DieAndTakeTheRevive(const std::string& run) {
        CurrenciesController::SetCurrency(Currency::GE, 100, /*broadcast=*/true);
        Local().SetZonePercent(42.7f);
        Local().Die({.Reason = DeathReason::hit_trail, .IsTakingTerritory = false});
        ASSERT_TRUE(Until([] { return CurrentPopup() == "RevivePopupView"; }, 400)) << run;
        // The gems are the offer's one answer, which Enter takes as soon as they can be pressed.
        const auto onGems = [] {
            const Node* taker = Kit::KeyShortcut::Taker(Key::Enter);
            return taker && taker->Name() == "Gems";
        };
        ASSERT_TRUE(Until(onGems, 200)) << run;
        Strike(Key::Enter);
        ASSERT_TRUE(Until([] { return Match().IsInGame() && !Match().IsPaused() && !Local().IsDead(); }, 400)) << run;
        ASSERT_TRUE(Until([] { return Local().IsStarted() && !Local().IsInOwnZone(); }, 600)) << run;
    }

    int _endScreens = 0;
    float _slowFrameSeconds = 0.f;
    int _slowFrames = 0;
};

// The level end of a match that the player gave up waits for the player: no next match starts by itself under the
// player's Escape, which goes home. A match lost to a death still counts down into the next one.
TEST_F(LeaveJourney, AMatchGivenUpEndsAtALevelEndThatStartsNoMatchByItselfAndGoesHome) {
    OpenMexico();
    PlayAndHeadOut(Key::Up, "given up");
    PauseAndLeave(/*leaveAfter=*/0, "given up");
    Input::PostKey(Key::Up, false);
    ASSERT_TRUE(Until(IsLevelEnd, 60));
    const int progress = WorldDataModel::Instance().CurrentCountryProgressInt();
    EXPECT_GT(progress, 40) << "the level end pays what was painted";
    EXPECT_TRUE(NoMatchFor(LongAfterTheCountdownFrames)) << "a match started by itself after the leave";
    EXPECT_TRUE(IsLevelEnd()) << "the level end waits for the player";
    EXPECT_FALSE(Shows("Next game"));
    Look("given-up-level-end");
    Strike(Key::Escape);
    EXPECT_TRUE(Until(IsHomeScreen, 300)) << _game->State().Dump();
    PutAwayHomesPopups();
    const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
    EXPECT_TRUE(NoMatchFor(180));
    EXPECT_EQ(_endScreens, 1);
    EXPECT_EQ(WorldDataModel::Instance().CurrentCountryProgressInt(), progress) << "paid once";
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins) << "nothing paid after";

    PlayAndHeadOut(Key::Left, "lost");
    Input::PostKey(Key::Left, false);
    Local().KillPlayer(/*fromVictory=*/false);
    ASSERT_TRUE(Until(IsLevelEnd, 60));
    EXPECT_TRUE(Until([] { return Match().IsInGame(); }, LongAfterTheCountdownFrames))
        << "the level end of a lost match counts down into the next";
}

struct Pacing {
    const char* name;
    /// 0 for the driver's steady clock with its loads waited for.
    float frameSeconds;

    friend void PrintTo(const Pacing& pacing, std::ostream* out) { *out << pacing.name; }
};

class LeaveSweepJourney : public LeaveJourney, public testing::WithParamInterface<Pacing> {
public:
    static std::string NameOf(const testing::TestParamInfo<Pacing>& info) { return info.param.name; }
};

/// The shipped heroes, by their ids.
std::vector<std::string> Heroes() {
    std::vector<std::string> heroes;
    const Json characters = Json::Parse(Files::Read(Paths::Asset("config/characters.json")));
    for (const Json& hero : characters.Find("CharacterConfigs")->Items()) {
        heroes.push_back(hero["id"].AsString());
    }
    return heroes;
}

// Leaves at every moment of the pause panel's way in, with or without a hero whose power was fired just before the
// pause, now and then after a revival bought from the offer, and Escapes at every moment of the level end's way in and
// past its countdown: once "Leave the match" is pressed no match runs again, one level end pays once, and Escape
// reaches home.
TEST_P(LeaveSweepJourney, NoMomentOfLeaveOrEscapeBringsAMatchBackOrPaysTwice) {
    // Revivals sold for gems, so that the keys can buy one from the offer.
    Configure(R"({"GemReviveConfig": {"FirstReviveSink": "ge_06"}})");
    OpenMexico();
    CharactersDataModel::MarkPowersDiscovered();
    VandorStorage::SetInt("cp_tuto_screen", 1);
    _slowFrameSeconds = GetParam().frameSeconds;
    const std::vector<std::string> heroes = Heroes();
    const Key arrows[] = {Key::Up, Key::Left, Key::Down, Key::Right};
    WorldDataModel& world = WorldDataModel::Instance();
    int run = 0;
    int powersFired = 0;
    for (const int leaveAfter : {0, 1, 4, 16}) {
        for (const int escapeAfter : {0, 1, 3, 8, 21, 55, 150, LongAfterTheCountdownFrames}) {
            const std::string name = std::to_string(leaveAfter) + "/" + std::to_string(escapeAfter);
            const bool hasHero = run > 0;
            if (hasHero) {
                ServiceController::Get<CharactersManager>()->SelectCharacter(heroes[run % heroes.size()]);
            }
            world.SetCurrentCountryProgressInt(40);
            const int ends = _endScreens;
            const Key arrow = arrows[run % 4];
            ++run;
            PlayAndHeadOut(arrow, name);
            if (run % 4 == 3) {
                DieAndTakeTheRevive(name);
            }
            Frames(run % 7);
            if (const Handle<CharacterController> host = Local().GetCharacterController();
                hasHero && run % 2 == 0 && host && host->PowerController()) {
                host->PowerController()->ChargePowersInstantly();
                host->PowerController()->Activate(true);
                powersFired += host->PowerController()->IsActive() ? 1 : 0;
                Frame();
            }
            PauseAndLeave(leaveAfter, name);
            Input::PostKey(arrow, false);
            ASSERT_TRUE(NoMatchFor(escapeAfter)) << name << ": a match runs before the Escape";
            for (int press = 0; press < 6 && !IsHomeScreen(); ++press) {
                Strike(Key::Escape);
                ASSERT_TRUE(NoMatchFor(12 + 9 * press)) << name << ": a match runs after Escape " << press;
            }
            ASSERT_TRUE(Until(IsHomeScreen, 600)) << name << _game->State().Dump();
            PutAwayHomesPopups();
            ASSERT_TRUE(IsHome()) << name << _game->State().Dump();
            const int progress = world.CurrentCountryProgressInt();
            const std::int64_t coins = CurrenciesController::GetCurrency(Currency::CO);
            ASSERT_TRUE(NoMatchFor(90)) << name << ": a match runs at home";
            EXPECT_EQ(_endScreens, ends + 1) << name << ": one level end";
            EXPECT_GT(progress, 40) << name;
            EXPECT_EQ(world.CurrentCountryProgressInt(), progress) << name << ": paid once";
            EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins) << name << ": nothing paid after";
        }
    }
    EXPECT_GE(powersFired, 10) << "the heroes' powers were in flight as the pause came";
}

INSTANTIATE_TEST_SUITE_P(Pacings, LeaveSweepJourney,
                         testing::Values(Pacing{"Steady", 0.f}, Pacing{"SlowWithLoadsInFlight", 1.f / 13.f}),
                         LeaveSweepJourney::NameOf);

} // namespace
} // namespace Corvel
