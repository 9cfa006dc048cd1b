#include "appservices/localization/LanguageManager.h"
#include "appservices/localization/SupportedLanguage.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/data/Strings.h"
#include "engine/runtime/Log.h"
#include "engine/text/Localization.h"
#include "gameplay/match/PlayerDataModel.h"
#include "journeys/BackendJourney.h"
#include "meta/world/ProfileController.h"
#include "meta/world/WorldLeagueController.h"
#include "server/support/HoldingRelay.h"
#include "skins/SkinController.h"
#include "social/leaderboards/LeaderboardService.h"
#include "social/player/NakamaPlayerService.h"
#include "social/player/PlayerActivityService.h"
#include "social/player/SkinInfo.h"
#include "social/session/NakamaFeaturesService.h"
#include "ui/framework/UIController.h"
#include "utils/countries/CountryNameUtils.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Corvel {
namespace {

constexpr const char* PartyBoard = "party_leaderboards";

constexpr std::string_view PingCall = "/nakama.api.Presence/PresencePing";

class SocialJourney : public BackendJourney {
protected:
    static NakamaPlayerService& Profile() { return *ServiceController::Get<NakamaPlayerService>(); }
    static LeaderboardService& Boards() { return *ServiceController::Get<LeaderboardService>(); }
    static std::string LocalName() { return PlayerDataModel::Instance().LocalPlayerName(); }

    template <class T>
    T Await(const Task<T>& task) {
        _game->WaitUntil([&] { return task.IsCompleted(); });
        return task.Result();
    }

    Backend::PlayerData AsTheServerHasIt() { return Await(Profile().GetPlayerData(Session().UserId())).value(); }

    void TypeName(std::string_view name) {
        _game->Tap("Name");
        ServiceController::Get<UIController>()->CurrentPopup()->Owner().GetInChildren<TextInput>()->SetText(name);
        _game->Press(Key::Enter);
        _game->Wait(0.7f);
    }
};

TEST_F(SocialJourney, ThePlayerGetsANameAndChangesItInTheProfile) {
    OpenHome();
    EXPECT_TRUE(LocalName().starts_with("Player"));
    EXPECT_EQ(AsTheServerHasIt().DisplayName, LocalName());

    Tap("Profile");
    TypeName("Odile");
    EXPECT_EQ(AsTheServerHasIt().DisplayName, "Odile");
    EXPECT_TRUE(Shows("Odile"));
    Look("profile-renamed");

    const auto profile = ServiceController::Get<ProfileController>();
    EXPECT_FALSE(Await(profile->SetPlayerName(std::string(40, 'x'), {})));
    EXPECT_TRUE(Reaches("not allowed"));
    _game->Wait(0.5f);
    Look("profile-refused");
    EXPECT_EQ(Profile().GetPlayerData().DisplayName, "Odile");

    const auto older = Profile().UpdatePlayerName("Older", {}, false);
    EXPECT_TRUE(Await(profile->SetPlayerName("Newer", {})));
    EXPECT_EQ(older.Result(), PlayerNameUpdateResult::Superseded);

    _server.Stop();
    TypeName("Unheard");
    EXPECT_TRUE(Reaches("Newer"));
    EXPECT_EQ(LocalName(), "Newer");
}

TEST_F(SocialJourney, ASavedNameThatTheServerRefusesGivesWayToARandomOne) {
    OpenHome();
    PlayerDataModel::Instance().SetLocalPlayerName(std::string(40, 'x'));
    PlayerDataModel::Instance().SetHasCustomName(true);
    Profile().SetDebugCountry("FRA");
    EXPECT_TRUE(_game->WaitUntil([] { return !PlayerDataModel::Instance().HasCustomName(); }));
    EXPECT_TRUE(LocalName().starts_with("Player"));
    EXPECT_EQ(AsTheServerHasIt().DisplayName, LocalName());
    EXPECT_EQ(AsTheServerHasIt().CountryCode, Strings::ToUpper(CountryNameUtils::GetCountryIsoCode("FRA")));
}

// A profile stored by an older build keeps the English word for a player who never chose a name. Signing in while
// another language is shown, the player still has none: the server is given a made-up name, not that word.
TEST_F(SocialJourney, AnotherLanguagesWordForAPlayerWithoutANameIsNoNameForTheServer) {
    _server.Stop();
    OpenHome();
    PlayerDataModel::Instance().SetLocalPlayerName("You");
    ServiceController::Get<LanguageManager>()->SetLanguage(SupportedLanguage::Arabic).Forget();
    _game->Wait(0.5f);
    ASSERT_EQ(Localization::CurrentLanguageCode(), "ar");
    _server.Start();
    ASSERT_TRUE(_game->WaitUntil([] { return Profile().GetPlayerData().DisplayName.has_value(); }, 35.f));
    _game->Wait(1.f);
    EXPECT_TRUE(NakamaPlayerService::IsRandomPlayerName(LocalName())) << LocalName();
    EXPECT_EQ(AsTheServerHasIt().DisplayName, LocalName());
    EXPECT_FALSE(PlayerDataModel::Instance().HasCustomName());
}

TEST_F(SocialJourney, FriendsSeeTheSkinAndWhatThePlayerIsDoing) {
    Configure(R"({"Corvel.Features.Multiplayer.VovedAdezid.VovedAdezidConfig": {"IsEnabled": true}})");
    OpenHome();
    const auto skins = ServiceController::Get<SkinController>();
    EXPECT_EQ(SkinInfo::TryGet(AsTheServerHasIt().AvatarId).value().skinId, skins->GetCurrentSkin()->Id())
        << "a new player's default skin";
    const Handle<SkinModel> skin = skins->GetAllShopSkins().back();
    skins->SetCurrentSkin(skin);
    _game->Wait(0.5f);
    EXPECT_EQ(SkinInfo::TryGet(AsTheServerHasIt().AvatarId).value().skinId, skin->Id());

    EXPECT_EQ(PlayerActivityService::GetFriendStatus(AsTheServerHasIt()).Type, PlayerActivityType::Online);
    PlayFromHome();
    _game->Wait(0.2f);
    EXPECT_EQ(PlayerActivityService::GetFriendStatus(AsTheServerHasIt()).Type, PlayerActivityType::Playing);
}

TEST_F(SocialJourney, ScoresAddUpAndSurviveAServerThatIsDown) {
    // Party mode would track its board by itself.
    Configure(R"({"Corvel.Features.Multiplayer.VovedAdezid.VovedAdezidConfig": {"IsEnabled": false}})");
    OpenHome();
    EXPECT_FALSE(Await(Boards().CheckLeaderboardsAvailable("unknown", {})));
    EXPECT_THROW(Await(Boards().SubmitScore(PartyBoard, {}, 1)), std::invalid_argument);
    Boards().AddLeaderboardToTrack(PartyBoard, "party", 120);
    EXPECT_TRUE(Await(Boards().GetLeaderboardData(PartyBoard, {}))->IsDirty) << "an empty board is not cached";

    Boards().SubmitScore(PartyBoard, {}, 5).Forget();
    EXPECT_EQ(Await(Boards().SubmitScore(PartyBoard, {}, 7)), ScoreSubmission::Sent);
    const LeaderboardInstanceData* board = Await(Boards().GetLeaderboardData(PartyBoard, {}));
    EXPECT_EQ(board->Leaderboards.value().Global.value().TopPlayers.at(0).Points, 12);
    EXPECT_TRUE(Boards().GetLeaderboardData(PartyBoard, {}).IsCompleted());

    const auto league = ServiceController::Get<WorldLeagueController>();
    league->AddCrowns(1);
    EXPECT_TRUE(_game->WaitUntil([&] { return league->WorldRank() == 1; }));

    // Points that could not reach the server are kept, and go with the next submission once it is back.
    _server.Stop();
    EXPECT_EQ(Await(Boards().SubmitScore(PartyBoard, {}, 3)), ScoreSubmission::Kept);
    EXPECT_EQ(Boards().GetCurrentScore(PartyBoard), 15);
    EXPECT_EQ(Boards().GetUnsentPoints(PartyBoard), 3);
    _server.Start();
    EXPECT_EQ(Await(Boards().SubmitScore(PartyBoard, {}, 1)), ScoreSubmission::Sent);
    EXPECT_EQ(Boards().GetUnsentPoints(PartyBoard), 0);
    board = Await(Boards().GetLeaderboardData(PartyBoard, {}));
    EXPECT_EQ(board->Leaderboards.value().Global.value().TopPlayers.at(0).Points, 16);
    EXPECT_EQ(Boards().GetCurrentScore(PartyBoard), 16);
}

/// The game reaches its server through a relay that can hold what goes through it, as a link that stalls does.
class StallingLinkJourney : public SocialJourney {
protected:
    StallingLinkJourney() : _relay(std::stoi(_server.Url().substr(_server.Url().rfind(':') + 1))) {
        setenv("CORVEL_BACKEND_HOST", fmt::format("https://127.0.0.1:{}", _relay.Number()).c_str(), /*replace=*/1);
    }

    Server::HoldingRelay _relay;
};

// A submission that ran out of time used to be dropped, its trophies lost for good when the call had not landed, and
// points kept while the server was away waited for the next start. Both are kept with their ids and go out by
// themselves once the server answers again, counted once whether the held call had landed or not.
TEST_F(StallingLinkJourney, ASubmissionThatRunsOutOfTimeIsKeptAndGoesOutOnceTheServerAnswers) {
    Configure(R"({"Corvel.Features.Multiplayer.VovedAdezid.VovedAdezidConfig": {"IsEnabled": false}})");
    OpenHome();
    Boards().AddLeaderboardToTrack(PartyBoard, "party", 120);
    ASSERT_EQ(Await(Boards().SubmitScore(PartyBoard, {}, 4)), ScoreSubmission::Sent);
    const auto boardHolds = [this] {
        Boards().SetLeaderboardDirty(PartyBoard);
        return Await(Boards().GetLeaderboardData(PartyBoard, {}))
            ->Leaderboards.value()
            .Global.value()
            .TopPlayers.at(0)
            .Points;
    };
    struct Stall {
        const char* What;
        void (Server::HoldingRelay::*Hold)();
        int Points;
        int Total;
    };
    for (const Stall& stall : {Stall{"a call that never landed", &Server::HoldingRelay::HoldAll, 3, 7},
                               Stall{"a call whose answer was held", &Server::HoldingRelay::HoldAnswers, 2, 9}}) {
        (_relay.*stall.Hold)();
        EXPECT_EQ(Await(Boards().SubmitScore(PartyBoard, {}, stall.Points)), ScoreSubmission::Kept) << stall.What;
        EXPECT_EQ(Boards().GetCurrentScore(PartyBoard), stall.Total) << stall.What;
        EXPECT_EQ(Boards().GetUnsentPoints(PartyBoard), stall.Points) << stall.What;
        _relay.Release();
        EXPECT_TRUE(_game->WaitUntil([] { return Boards().GetUnsentPoints(PartyBoard) == 0; }, 60.f))
            << stall.What << ": the kept points waited for the next submission";
        EXPECT_EQ(boardHolds(), stall.Total) << stall.What;
        EXPECT_EQ(Boards().GetCurrentScore(PartyBoard), stall.Total) << stall.What;
    }
}

// A submission that landed with its answer lost, then more kept than the game remembers one by one while the server
// was away: the one that landed is still known by its id, and its points count once.
TEST_F(StallingLinkJourney, ALandedSubmissionKeptBeforeALongAbsenceCountsOnce) {
    Configure(R"({"Corvel.Features.Multiplayer.VovedAdezid.VovedAdezidConfig": {"IsEnabled": false}})");
    OpenHome();
    Boards().AddLeaderboardToTrack(PartyBoard, "party", 120);
    ASSERT_EQ(Await(Boards().SubmitScore(PartyBoard, {}, 4)), ScoreSubmission::Sent);
    _relay.HoldAnswers();
    ASSERT_EQ(Await(Boards().SubmitScore(PartyBoard, {}, 2)), ScoreSubmission::Kept);
    _server.Stop();
    _relay.Release();
    constexpr int Absent = 20;
    for (int match = 0; match < Absent; ++match) {
        ASSERT_EQ(Await(Boards().SubmitScore(PartyBoard, {}, 1)), ScoreSubmission::Kept) << match;
    }
    const int total = 4 + 2 + Absent;
    EXPECT_EQ(Boards().GetCurrentScore(PartyBoard), total);
    // The game is started again, and asks the server what it holds before it sends what it kept.
    Relaunch();
    Boards().AddLeaderboardToTrack(PartyBoard, "party", 120);
    _server.Start();
    ASSERT_TRUE(_game->WaitUntil([] { return Boards().GetUnsentPoints(PartyBoard) == 0; }, 240.f));
    Boards().SetLeaderboardDirty(PartyBoard);
    const auto* board = Await(Boards().GetLeaderboardData(PartyBoard, {}));
    EXPECT_EQ(board->Leaderboards.value().Global.value().TopPlayers.at(0).Points, total);
    EXPECT_EQ(Boards().GetCurrentScore(PartyBoard), total);
}

TEST_F(SocialJourney, FeaturesFailAtOnceWithoutASessionAndArriveWithOne) {
    _server.Stop();
    OpenHome();
    const auto features = ServiceController::Get<NakamaFeaturesService>();
    EXPECT_TRUE(features->WaitUntilFeatureConfigsReadyAsync().Failure());
    _server.Start();
    ASSERT_TRUE(_game->WaitUntil([&] { return features->IsFeatureConfigsFetchComplete(); }, 35.f));
    EXPECT_EQ(features->GetInstanceIds(NakamaFeaturesService::LeaderboardFeatureId).size(), 3u);
}

TEST_F(SocialJourney, AComputerLeftJustNowIsNoConflictAndOneStillPlayingIsWarnedOfOnceWhileItPlays) {
    std::vector<std::string> warnings;
    int notices = 0;
    const Log::Listener listener([&](LogType type, std::string_view message) {
        if (type == LogType::Warning && message.find("installation mutex CONFLICT") != std::string_view::npos) {
            warnings.emplace_back(message);
        } else if (type == LogType::Info && message.find("another device of this account") != std::string_view::npos) {
            ++notices;
        }
    });
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady(); }));
    const auto otherPing = [this] { _server.PingPresence(Session().AuthToken(), "the-other-computer"); };
    // A change of status is sent at once, so that this game's ping is the one that the server answers next.
    const auto changeStatus = [this] {
        ServiceController::Get<PlayerActivityService>()->SetStatus(PlayerActivityStatus::CreateOnline());
        _game->Wait(1.f);
    };

    // Its last word before it quit: the next ping here finds it, and the one after no longer does.
    otherPing();
    changeStatus();
    changeStatus();
    EXPECT_THAT(warnings, testing::IsEmpty());
    EXPECT_EQ(notices, 1);

    // Started again later for a moment and left: as lone a word as the first, however many came before.
    _game->Wait(60.f);
    otherPing();
    changeStatus();
    changeStatus();
    EXPECT_THAT(warnings, testing::IsEmpty());
    EXPECT_EQ(notices, 2);

    // Playing on beside this one: said once, however long both play.
    for (int ping = 0; ping < 4; ++ping) {
        otherPing();
        changeStatus();
    }
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(notices, 3);
}

TEST_F(SocialJourney, ThePresenceGoesOutAsOftenAsTheServerAsksAndNoMore) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady(); }));
    _game->Wait(5.f);
    const int before = _server.Calls(PingCall);
    // The server asks for the next ping in 15 s.
    _game->Wait(60.f);
    EXPECT_EQ(_server.Calls(PingCall) - before, 4);
}

TEST_F(SocialJourney, APlayerWhoClosesTheGameIsSaidToBeOfflineAsItCloses) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady(); }));
    _game->Wait(1.f);
    const int before = _server.Calls(PingCall);
    _game->Quit();
    // Its friends need not wait for its pings to run out.
    EXPECT_EQ(_server.Calls(PingCall), before + 1);
}

} // namespace
} // namespace Corvel
