#include "appservices/localization/LanguageManager.h"
#include "appservices/localization/SupportedLanguage.h"
#include "appservices/notifications/NotificationPermissionService.h"
#include "appservices/notifications/NotificationPlatform.h"
#include "characters/screens/CharacterInfosScreenView.h"
#include "core/camera/MainCameraController.h"
#include "core/storage/VandorStorage.h"
#include "core/time/ITimeController.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/DateTime.h"
#include "engine/data/Enum.h"
#include "engine/data/Json.h"
#include "engine/data/Preferences.h"
#include "engine/input/Key.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Files.h"
#include "engine/platform/IncomingLinks.h"
#include "engine/platform/Paths.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/TextLayout.h"
#include "flow/GameFlowController.h"
#include "flow/states/PartyModeState.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/PlayerDataModel.h"
#include "journeys/BackendJourney.h"
#include "journeys/KeysRing.h"
#include "journeys/LoggedWarnings.h"
#include "meta/home/HomeController.h"
#include "meta/home/HomeScreenView.h"
#include "online/lobby/PartyScreenView.h"
#include "online/lobby/RoomInviteService.h"
#include "online/lobby/modes/PartyModeSelector.h"
#include "online/lobby/pedestals/PartyLayoutManager.h"
#include "online/lobby/pedestals/PartyPedestal.h"
#include "online/lobby/pedestals/Silhouettes.h"
#include "online/lobby/promo/PartyPromoPopupView.h"
#include "online/lobby/ready/NotAllReadyPopup.h"
#include "online/lobby/results/PartyGameEndScreen.h"
#include "online/party/GameModeConfig.h"
#include "online/party/GameModeUtils.h"
#include "online/party/MultiplayerRoomService.h"
#include "online/party/PartyModeService.h"
#include "online/party/PartyRoomCoordinator.h"
#include "online/party/maps/MapRotation.h"
#include "online/party/match/PartyModeGameplayController.h"
#include "online/party/settings/PartyBotFiller.h"
#include "online/party/settings/PartyKickListManager.h"
#include "online/party/settings/TeamBattleSeatsData.h"
#include "online/rooms/RoomClient.h"
#include "online/rooms/RoomRelayTransport.h"
#include "online/simulation/MatchGame.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/model/MatchComponents.h"
#include "online/simulation/model/PlayerComponents.h"
#include "online/views/kit/LockstepMatchRunner.h"
#include "online/views/results/TeamBattleResultsScreen.h"
#include "online/views/screen/InGameLeaderboard.h"
#include "online/views/screen/MatchIntroView.h"
#include "online/views/screen/PartyGameplayView.h"
#include "qa/debug/SROptions.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "server/support/HoldingRelay.h"
#include "server/support/TestPeer.h"
#include "server/support/TestPostgres.h"
#include "skins/SkinController.h"
#include "social/FriendsListPopupView.h"
#include "social/friends/FriendListConfig.h"
#include "social/friends/FriendsService.h"
#include "social/friends/list/FriendsManagementDataProvider.h"
#include "social/leaderboards/LeaderboardService.h"
#include "social/notifications/LiveNotificationService.h"
#include "social/partyleaderboards/PartyLeaderboardService.h"
#include "social/partyleaderboards/PartyTrophiesFormula.h"
#include "social/player/PlayerActivityService.h"
#include "social/player/PlayerActivityStatus.h"
#include "social/session/ServerAway.h"
#include "ui/framework/UIController.h"
#include "ui/kit/Theme.h"
#include "ui/playerhud/PlayerHudView.h"
#include "ui/playerhud/PlayerHudViewsPool.h"
#include "utils/BuildInfo.h"
#include "utils/loading/LoadingView.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <ranges>
#include <set>
#include <thread>

namespace Corvel {
namespace {

using testing::ElementsAre;

/// The game signed in to a server of its own, whose rooms it finds as ./play has them found, where the server says
/// they are, and a friend whose room client runs beside it in this process.
class PartyJourney : public BackendJourney {
protected:
    explicit PartyJourney(bool onPostgres = false)
        : BackendJourney(onPostgres), _friend(_server.SignInDevice("device-of-a-friend")) {}

    // Those whom the party turned away stand on no pedestal until they go, which is no fault to warn of.
    void TearDown() override {
        for (const std::string& warning : _warnings.Seen()) {
            EXPECT_EQ(warning.find("UpdatePedestals hiding"), std::string::npos) << warning;
        }
        BackendJourney::TearDown();
    }

    ~PartyJourney() override {
        _friendClient = {};
        _friendElsewhere = {};
        Stop();
    }

    static PartyModeService& Party() { return *ServiceController::Get<PartyModeService>(); }
    /// As the lobby's not-all-ready check reads a member.
    static bool IsReady(const std::string& userId) {
        const auto player = Party().RoomCoordinator().FindPlayer(userId);
        return player && NotAllReadyPopup::IsPlayerReady(*player);
    }
    /// What friends read of this player.
    static PlayerActivityStatus Presence() {
        return ServiceController::Get<PlayerActivityService>()->CurrentStatus().value_or(PlayerActivityStatus{});
    }

    /// Out of the lobby, friends and invitations are looked at as seldom as before it.
    static void ExpectOrdinaryRefresh() {
        EXPECT_EQ(ServiceController::Get<FriendsService>()->RefreshInterval(),
                  FriendListConfig::Load().DefaultRefreshInterval);
        EXPECT_EQ(ServiceController::Get<RoomInviteService>()->RefreshInterval(),
                  RoomInvitesConfig::Load().DefaultRefreshInterval);
    }

    /// Hosts a lobby and makes its room, as the first invitation does.
    void HostRoom() {
        OpenHome();
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
        OpenOwnLobby();
    }

    void OpenOwnLobby() {
        Party().OpenLobby(false);
        const Task<bool> inRoom = Party().EnsureRoomRoom(PartyErrorPhase::InviteSend, true);
        ASSERT_TRUE(Settle([&] { return inRoom.IsCompleted(); }));
        ASSERT_TRUE(inRoom.Result());
    }

    /// Signed in at home, with the lobby's video lock behind it, ready to join the friend's room.
    void OpenHomeAsGuest() {
        OpenHome();
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
        VandorStorage::SetBool(PartyPromoPopupView::RvUnlockedKey, true);
    }

    static Task<> JoinFriendsRoom(const std::string& friendId, const std::string& room) {
        return Party().JoinPartyAsGuest(friendId, room, MultiplayerRoomService::DefaultRegion, std::nullopt,
                                        PartyModeErrorHandler::JoinFallback::Home);
    }

    void FriendJoins() { FriendEnters(Party().PartyRoom(), /*joinOnly=*/true); }

    static Handle<PartyScreenView> Lobby() {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<PartyScreenView>();
    }

    /// Presses the lobby's Start by its key, and returns the sheet that asks whether to start without those who are
    /// not ready: null unless it opened.
    Handle<NotAllReadyPopup> PressStart() {
        const auto lobby = Lobby();
        const auto sheet = lobby ? lobby->Owner().GetInChildren<NotAllReadyPopup>(Search::IncludeInactive) : nullptr;
        if (!sheet) {
            return nullptr;
        }
        _game->Press(Key::Enter);
        return _game->WaitUntil([&] { return sheet->IsShown(); }, 3.f) ? sheet : nullptr;
    }

    /// The friend hosts `room`, which is there first, and this player joins it as a guest.
    void JoinAsGuestOfAFriendHosting(const std::string& room) {
        OpenHomeAsGuest();
        FriendEnters(room, /*joinOnly=*/false);
        const Task<> joined = JoinFriendsRoom(_friend.UserId, room);
        ASSERT_TRUE(Settle([&] { return joined.IsCompleted() && Party().PlayersInParty().size() == 2; }, 20.f));
    }

    /// The friend's room is there, but the friend has left it: this player joins it as his guest, holds it alone with
    /// its lobby open, and waits for him a while.
    void HoldTheRoomOfAnAbsentFriend(Task<>& joined) {
        OpenHomeAsGuest();
        const std::string room = "room-of-an-absent-friend";
        FriendEnters(room, /*joinOnly=*/false);
        _friendClient->LeaveRoom(false);
        _friendClient->Disconnect();
        joined = JoinFriendsRoom(_friend.UserId, room);
        ASSERT_TRUE(Settle([&] { return Party().RoomCoordinator().IsMaster() && Lobby(); }, 20.f));
    }

    /// Another friend beside the one who hosts, with a room client of his own.
    struct ThirdMember {
        Server::TestServer::DeviceSession Who;
        Ref<RoomClient> Client = MakeRef<RoomClient>();
    };

    /// The player takes the friend's invitation into a party of three whose next game is to be in `nextRoom`.
    void JoinAPartyOfThree(const std::string& room, const std::string& nextRoom, ThirdMember& third) {
        FriendEnters(room, /*joinOnly=*/false);
        Enters(*third.Client, third.Who, room, /*joinOnly=*/true);
        _friendClient->SetRoomProperties({{PartyRoomKeys::NextRoom, nextRoom}});
        const Task<> joined = Party().JoinPartyAsGuest(_friend.UserId, room, MultiplayerRoomService::DefaultRegion,
                                                       std::vector<std::string>{_friend.UserId},
                                                       PartyModeErrorHandler::JoinFallback::OwnLobby);
        ASSERT_TRUE(Settle(
            [&] {
                third.Client->Service();
                return joined.IsCompleted() && Party().PlayersInParty().size() == 3;
            },
            20.f));
        ASSERT_EQ(Party().CurrentHostId(), _friend.UserId);
    }

    /// The other two leave the match's room and come to the next one, where the player is already.
    void TheOthersComeToTheNextRoom(const std::string& nextRoom, ThirdMember& third) {
        _friendClient->LeaveRoom(false);
        _friendClient->Disconnect();
        third.Client->LeaveRoom(false);
        third.Client->Disconnect();
        third.Client = MakeRef<RoomClient>();
        Enters(*third.Client, third.Who, nextRoom, /*joinOnly=*/true);
        _friendClient = MakeRef<RoomClient>();
        FriendEnters(nextRoom, /*joinOnly=*/true);
        ASSERT_TRUE(Settle(
            [&] {
                third.Client->Service();
                return Party().PlayersInParty().size() == 3;
            },
            10.f))
            << Party().PlayersInParty().size();
    }

    /// A newcomer opens a first friend's link and allows the question; the friend, hosting `room`, invites at once,
    /// and the newcomer takes it, unlocks party play and stands in the friend's party.
    void ANewcomerJoinsTheFirstFriendsParty(Server::TestPeer& host, const std::string& room) {
        OpenHome();
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady(); }, 20.f));
        OpenTheLinkOfAFirstFriend(host);
        ASSERT_TRUE(Reaches("Stay in the loop?", 15.f));
        Tap("Dialog/Canvas/Panel/Row/Allow");
        const auto ui = ServiceController::Get<UIController>();
        ASSERT_TRUE(Settle([] { return static_cast<bool>(Lobby()); }, 10.f));
        Settle([] { return false; }, 2.f);
        const auto promo = Lobby()->Owner().GetInChildren<PartyPromoPopupView>(Search::IncludeInactive);
        ASSERT_TRUE(promo->IsShown() && promo->IsRvLockMode());
        EXPECT_FALSE(ui->TryGetOpenPopup<FriendsListPopupView>()) << "the invitations list stood over the lock";

        FriendEnters(room, /*joinOnly=*/false);
        ASSERT_TRUE(host.InviteToRoom(room, Session().UserId(), 60, MultiplayerRoomService::DefaultRegion));
        auto& banners = *ServiceController::Get<LiveNotificationService>();
        const Task<> update = ServiceController::Get<RoomInviteService>()->UpdateInvites({});
        ASSERT_TRUE(Settle([&] { return update.IsCompleted(); }));
        ASSERT_TRUE(Settle(
            [&] {
                const auto& shown = banners.CurrentNotification();
                return banners.IsShowing() && shown &&
                       shown->Message.find("invites you to a party") != std::string::npos;
            },
            5.f));
        Settle([] { return false; }, 0.5f);
        Tap("Banner/Body/Row/Confirm");
        ASSERT_TRUE(Settle([&] { return host.OutgoingInvitationStatus(room, Session().UserId()) == 1; }));
        Settle([] { return false; }, 1.f);
        ASSERT_TRUE(Lobby());
        const auto lock = Lobby()->Owner().GetInChildren<PartyPromoPopupView>(Search::IncludeInactive);
        EXPECT_TRUE(lock->IsShown() && lock->IsRvLockMode()) << "the invitation asks for the unlock first";
        EXPECT_FALSE(ui->TryGetOpenPopup<FriendsListPopupView>()) << "and nothing stands in front of it";
        Look("first-invitation-asks-for-the-unlock");
        // What stands in front of the lock, the player closes first.
        if (ui->TryGetOpenPopup<FriendsListPopupView>()) {
            _game->Press(Key::Escape);
            Settle([] { return false; }, 1.f);
        }
        Tap("Unlock");
        EXPECT_TRUE(Settle(
            [] { return Party().PlayersInParty().size() == 2 && Party().CurrentHostId() != Session().UserId(); }, 20.f))
            << "the player stands in a party of " << Party().PlayersInParty().size() << ", as host "
            << Party().IsCurrentHost();
        EXPECT_EQ(Party().PartyRoom(), room);
        Settle([] { return false; }, 2.f);
        EXPECT_TRUE(Shows("Waiting for Hosty to start")) << "the lobby names the host it waits for";
    }

    /// Creates the room when `joinOnly` is off; `rejoin` takes back the seat that the friend kept.
    void FriendEnters(const std::string& room, bool joinOnly, bool rejoin = false) {
        FriendEnters(*_friendClient, room, joinOnly, rejoin);
    }

    void FriendEnters(RoomClient& client, const std::string& room, bool joinOnly, bool rejoin = false) {
        Enters(client, _friend, room, joinOnly, rejoin);
    }

    void Enters(RoomClient& client, const Server::TestServer::DeviceSession& who, const std::string& room,
                bool joinOnly, bool rejoin = false) {
        RoomRequest request;
        request.Settings.NameServer = _friendsServer->RoomsAddress();
        request.Settings.Fingerprint = _friendsServer->Fingerprint();
        request.Settings.FixedRegion = MultiplayerRoomService::DefaultRegion;
        request.RoomName = room;
        request.JoinOnly = joinOnly;
        request.Auth = {.UserId = who.UserId, .Parameters = {{"userId", who.UserId}, {"token", who.Token}}};
        const Task<> joined =
            rejoin ? client.ReconnectToRoomAsync(std::move(request)) : client.ConnectToRoomAsync(std::move(request));
        ASSERT_TRUE(Settle([&] { return joined.IsCompleted(); }));
        joined.Result();
    }

    /// Enters `room` through the game's room service, whose connection then drops: the room keeps this player's seat,
    /// and the record of it is kept for a rejoin.
    void LeaveASeatIn(const std::string& room) {
        auto& rooms = *ServiceController::Get<MultiplayerRoomService>();
        const Task<Ref<RoomClient>> entered = rooms.EnterRoomAsync({}, room, std::nullopt, true);
        ASSERT_TRUE(Settle([&] { return entered.IsCompleted(); }));
        const Ref<RoomClient> dropped = entered.Result();
        ASSERT_TRUE(dropped && dropped->InRoom());
        RoomClient::SaveReconnectionRecord(
            *dropped->CurrentReconnectionRecord(MultiplayerRoomService::PlayerTtlSeconds));
        dropped->Disconnect();
        ASSERT_FALSE(rooms.Client());
    }

    /// Runs the game, servicing the friend's client too. The friend's messages travel in real time, which a frame of
    /// the virtual clock lets pass.
    bool Settle(const std::function<bool()>& condition, float limitSeconds = 10.f) {
        return _game->WaitUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                _friendClient->Service();
                if (_friendElsewhere) {
                    _friendElsewhere->Service();
                }
                return condition();
            },
            limitSeconds);
    }

    /// What a guest whose host's server went out of reach is shown over `seconds`: the game's word that it can't reach
    /// the server, and whether it was shown `instead` at any moment.
    struct ToldOfTheServer {
        bool server = false;
        bool instead = false;
    };
    ToldOfTheServer WatchWhatTheGuestIsTold(std::string_view instead, float seconds) {
        ToldOfTheServer told;
        Settle(
            [&] {
                told.server = told.server || Shows(ServerAway::Toast());
                told.instead = told.instead || Shows(instead);
                return false;
            },
            seconds);
        return told;
    }

    /// Where the friend plays: this game's server, or another of its community.
    const Server::TestServer* _friendsServer = &_server;
    Server::TestServer::DeviceSession _friend;
    LoggedWarnings _warnings;
    Ref<RoomClient> _friendClient = MakeRef<RoomClient>();
    /// The friend's second game, in another room.
    Ref<RoomClient> _friendElsewhere;
};

TEST_F(PartyJourney, AFriendJoinsTheHostsRoomReadiesAndLeaves) {
    HostRoom();
    std::vector<std::string> joined;
    std::vector<std::string> left;
    Party().OnPlayerJoinedParty.Subscribe([&](const std::string& id) { joined.push_back(id); });
    Party().OnPlayerLeftParty.Subscribe([&](const std::string& id) { left.push_back(id); });
    EXPECT_TRUE(Party().IsCurrentHost());
    EXPECT_EQ(Party().VisibleBotCount(), 5);
    // A host alone in the lobby is simply online: friends invite them rather than ask to join.
    EXPECT_EQ(Presence().Type, PlayerActivityType::Online);

    FriendJoins();
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 2; }));
    EXPECT_THAT(joined, ElementsAre(_friend.UserId));
    EXPECT_EQ(Presence().Type, PlayerActivityType::InParty);
    EXPECT_EQ(Presence().RoomId, Party().PartyRoom());
    EXPECT_EQ(Party().PlayersInParty().front(), Session().UserId()) << "the host comes first";
    EXPECT_EQ(Party().VisibleBotCount(), 4);
    // The host's room carries what its guests read on joining; the host reads its own writes once the room echoes them.
    MultiplayerGameMode mode{};
    std::string nextRoom;
    EXPECT_TRUE(Settle([&] {
        return Party().RoomCoordinator().TryGetGameMode(mode) && Party().RoomCoordinator().TryGetNextRoom(nextRoom);
    }));
    EXPECT_EQ(nextRoom.size(), 36u);

    bool hostSawReady = false;
    Party().RoomCoordinator().OnPlayerReadyChanged.Subscribe(
        [&](const RoomPlayer& player, bool ready) { hostSawReady = player.UserId == _friend.UserId && ready; });
    _friendClient->SetLocalPlayerProperties({{PartyRoomKeys::Ready, true}});
    ASSERT_TRUE(Settle([&] { return hostSawReady; }));
    EXPECT_TRUE(IsReady(_friend.UserId));

    _friendClient->LeaveRoom(false);
    _friendClient->Disconnect();
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 1; }));
    EXPECT_THAT(left, ElementsAre(_friend.UserId));
    EXPECT_EQ(Presence().Type, PlayerActivityType::Online);
}

/// The game's server and the friend's are two of one community, on one PostgreSQL database: the friend joins the
/// host's room through its own server, which sends it to the host's.
class PartyAcrossServersJourney : public PartyJourney {
protected:
    PartyAcrossServersJourney() : PartyJourney(HasPostgres()) {
        if (HasPostgres()) {
            _second = _server.Beside();
            _friendsServer = _second.get();
            _friend = _second->SignInDevice("device-of-a-friend");
        }
    }

    ~PartyAcrossServersJourney() override {
        _friendClient = {};
        Stop();
        _second.reset();
    }

    void SetUp() override {
        if (!HasPostgres()) {
            GTEST_SKIP() << "No PostgreSQL for the tests: " << WhyNoPostgres();
        }
        PartyJourney::SetUp();
    }

    static bool HasPostgres() { return Server::TestPostgres::Shared(WhyNoPostgres()) != nullptr; }
    static std::string& WhyNoPostgres() {
        static std::string whyNot;
        return whyNot;
    }

    std::unique_ptr<Server::TestServer> _second;
};

TEST_F(PartyAcrossServersJourney, AFriendOnAnotherServerJoinsTheHostsRoomThere) {
    OpenHomeAsGuest();
    OpenOwnLobby();
    EXPECT_NE(_second->RoomsAddress(), _server.RoomsAddress());
    FriendJoins();
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 2; }));
    EXPECT_EQ(Party().PlayersInParty().back(), _friend.UserId);
    _friendClient->SetLocalPlayerProperties({{PartyRoomKeys::Ready, true}});
    ASSERT_TRUE(Settle([&] { return IsReady(_friend.UserId); }));
    Settle([] { return false; }, 1.f);
    Look("party-across-servers");
}

// The guest's game has not named its player in the room yet, and the backend knows no name: the host's lobby shows
// none, never the raw user id.
TEST_F(PartyJourney, AGuestWithoutANameYetIsShownNamelessNotByItsId) {
    HostRoom();
    FriendJoins();
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 2; }));
    Backend::RoomInvitesOutgoingInvite accepted;
    accepted.RoomId = Party().PartyRoom();
    accepted.Invitee = Backend::PlayerData{};
    accepted.Invitee->Id = _friend.UserId;
    ServiceController::Get<RoomInviteService>()->OnFriendAcceptedMyInvite.Raise(accepted);
    auto& banners = *ServiceController::Get<LiveNotificationService>();
    ASSERT_TRUE(Settle([&] { return banners.IsShowing() && banners.CurrentNotification(); }, 5.f));
    EXPECT_THAT(banners.CurrentNotification()->Message,
                testing::AllOf(testing::HasSubstr(">A friend<"), testing::HasSubstr("joined your party")));
    EXPECT_THAT(banners.CurrentNotification()->Message, testing::Not(testing::HasSubstr(_friend.UserId)));
    Settle([] { return false; }, 0.6f);
    Look("nameless-guest-banner");
    // Nor does the party's row in the friends list, until the room or the party's memory names the guest.
    const Backend::Friend row = FriendsToInviteDataProvider::CreatePlaceholderFriend(_friend.UserId);
    ASSERT_TRUE(row.Player);
    EXPECT_EQ(row.Player->Id, _friend.UserId);
    EXPECT_EQ(row.Player->DisplayName, "");
}

TEST_F(PartyJourney, TheHostWaitsForAGuestWhoIsNotReadyByEscape) {
    OpenHomeAsGuest();
    OpenOwnLobby();
    FriendJoins();
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 2; }));
    _game->Wait(1.5f);
    const auto notAllReady = PressStart();
    ASSERT_TRUE(notAllReady) << "the friend is not ready yet";
    _game->Wait(1.f);
    Look("not-all-ready");
    _game->Press(Key::Escape);
    EXPECT_TRUE(_game->WaitUntil([&] { return !notAllReady->IsShown(); }, 3.f)) << "Escape waits, as its words do";
    EXPECT_TRUE(Lobby());
    EXPECT_TRUE(GameManager::IsInDefaultMode());
}

/// A guest who is ready has no cross: Escape takes the ready back as its Cancel does, and then asks before leaving as
/// the cross does.
TEST_F(PartyJourney, EscapeTakesAReadyGuestsReadyBackAndThenAsksBeforeLeaving) {
    ASSERT_NO_FATAL_FAILURE(JoinAsGuestOfAFriendHosting("room-of-a-friend"));
    ASSERT_TRUE(Settle([] { return static_cast<bool>(Lobby()); }));
    _game->Wait(1.5f);
    _game->Press(Key::Enter);
    ASSERT_TRUE(Settle([] { return Party().IsLocalPlayerReady(); }, 3.f)) << "Enter readies the guest";
    _game->Wait(1.f);
    Look("ready-guest");
    _game->Press(Key::Escape);
    ASSERT_TRUE(Settle([] { return !Party().IsLocalPlayerReady(); }, 3.f)) << "Escape took the ready back";
    EXPECT_TRUE(Lobby());
    EXPECT_TRUE(CurrentPopup().empty()) << CurrentPopup();
    _game->Wait(1.f);
    _game->Press(Key::Escape);
    EXPECT_TRUE(Settle([] { return CurrentPopup() == "GenericConfirmationPopup"; }, 3.f)) << CurrentPopup();
    EXPECT_TRUE(Lobby());
}

// The not-all-ready sheet stood 0.8-1.1 s after the last guest's READY had reached the host: it looked for it once
// a second. It goes as the READY comes in, while its cards still follow the party each second.
TEST_F(PartyJourney, TheNotAllReadySheetGoesAsTheLastGuestIsReady) {
    OpenHomeAsGuest();
    OpenOwnLobby();
    FriendJoins();
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 2; }));
    _game->Wait(1.5f);
    const auto sheet = PressStart();
    ASSERT_TRUE(sheet) << "the friend is not ready yet";
    Settle([] { return false; }, 1.f);
    _friendClient->SetLocalPlayerProperties({{PartyRoomKeys::Ready, true}});
    ASSERT_TRUE(Settle([&] { return IsReady(_friend.UserId); }, 5.f));
    const float seen = Time::UnscaledNow();
    ASSERT_TRUE(Settle([&] { return !sheet->IsShown(); }, 3.f));
    const float stood = Time::UnscaledNow() - seen;
    EXPECT_LE(stood, 0.35f) << "the sheet stood " << stood << " s after the READY came";
}

/// Escape on the question before leaving friends stays, as Enter does: only "Leave" itself leaves.
TEST_F(PartyJourney, EscapeInALobbyWithAFriendAsksAndASecondEscapeStays) {
    OpenHomeAsGuest();
    OpenOwnLobby();
    FriendJoins();
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 2; }));
    _game->Wait(1.5f);
    const auto popup = [] {
        const auto open = ServiceController::Get<UIController>()->CurrentPopup();
        return open ? open->TypeName() : std::string();
    };
    for (const Key answer : {Key::Escape, Key::Enter}) {
        _game->Press(Key::Escape);
        ASSERT_TRUE(Settle([&] { return popup() == "GenericConfirmationPopup"; }, 3.f)) << popup();
        _game->Wait(0.5f);
        _game->Press(answer);
        ASSERT_TRUE(Settle([&] { return popup().empty(); }, 3.f)) << popup();
        _game->Wait(0.5f);
        EXPECT_TRUE(Lobby()) << "stays";
    }
    _game->Press(Key::Escape);
    ASSERT_TRUE(Settle([&] { return popup() == "GenericConfirmationPopup"; }, 3.f)) << popup();
    _game->Wait(0.5f);
    _game->Tap("Cancel");
    EXPECT_TRUE(Settle([] { return !Lobby(); }, 5.f)) << "\"Leave\" leaves";
}

TEST_F(PartyJourney, TheNotAllReadySheetOfAFullPartyShowsEveryMemberAndItsButtons) {
    OpenHomeAsGuest();
    OpenOwnLobby();
    FriendJoins();
    _friendClient->SetNickname("Ana");
    _friendClient->SetLocalPlayerProperties({{PartyRoomKeys::Skin, std::string("FROG")}});
    // Four more friends fill the party: two of them are ready, and Ana and the two others are not.
    const std::array<std::pair<const char*, const char*>, 4> friends{
        {{"Bea", "STRAWBERRY"}, {"Cid", "CUBE"}, {"Dot", "WATERMELON"}, {"Eli", "FROG"}}};
    std::vector<Ref<RoomClient>> others;
    for (const auto& [name, skin] : friends) {
        const auto session = _server.SignInDevice(std::string("device-of-") + name);
        Enters(*others.emplace_back(MakeRef<RoomClient>()), session, Party().PartyRoom(), /*joinOnly=*/true);
        others.back()->SetNickname(name);
        others.back()->SetLocalPlayerProperties(
            {{PartyRoomKeys::Skin, std::string(skin)}, {PartyRoomKeys::Ready, others.size() % 2 == 0}});
    }
    const auto readyCount = [&] {
        return std::ranges::count_if(Party().PlayersInParty(), [](const std::string& id) { return IsReady(id); });
    };
    ASSERT_TRUE(Settle([&] {
        for (const auto& other : others) {
            other->Service();
        }
        return Party().PlayersInParty().size() == PartyModeService::MaxPartySize && readyCount() == 2;
    }));
    _game->Wait(1.5f);
    const auto sheet = PressStart();
    ASSERT_TRUE(sheet);
    _game->Wait(1.5f);
    Look("six");
    Node& screen = Lobby()->Owner();
    const Rect whole = RectTransform::Of(screen).ExtentIn(screen);
    const auto extent = [&](std::string_view name) {
        const Handle<Node> found = sheet->Owner().Find(fmt::format("Container/Sheet/Column/{}", name));
        EXPECT_TRUE(found) << name;
        return found ? RectTransform::Of(*found).ExtentIn(screen) : Rect{};
    };
    const Rect title = extent("Ribbon");
    const Rect start = extent("StartAnyway");
    const Rect wait = extent("Wait");
    EXPECT_GE(title.Min().y, whole.Min().y) << "the title stands on the screen";
    EXPECT_LE(title.Max().y, whole.Max().y) << "the title stands on the screen";
    int cards = 0;
    for (const auto& cell : sheet->Cells()) {
        if (!cell->Owner().ActiveSelf()) {
            continue;
        }
        ++cards;
        const Rect card = RectTransform::Of(cell->Owner()).ExtentIn(screen);
        EXPECT_FALSE(card.Overlaps(title)) << "the title covers a card";
        EXPECT_FALSE(card.Overlaps(start)) << "\"Start anyway\" covers a card";
        EXPECT_FALSE(card.Overlaps(wait)) << "\"Wait\" covers a card";
    }
    EXPECT_EQ(cards, PartyModeService::MaxPartySize);
    EXPECT_GE(wait.Min().y, whole.Min().y) << "\"Wait\" stands clear of the screen's edge";
    EXPECT_LE(wait.Max().y, whole.Max().y) << "\"Wait\" stands clear of the screen's edge";
}

/// The invite list as it shows in the window, by the keys: where its rows and its sign stand, in pixels from the
/// bottom left.
class InviteListByKeys {
public:
    explicit InviteListByKeys(const Node& popup) : _popup(popup) {}

    Rect View() const { return OnTheScreen("Content/Panel/Body/Default/List"); }
    bool SaysThereIsMore() const {
        const Handle<Node> sign = _popup.Find("Content/Panel/Body/Default/MoreBelow");
        return sign && sign->ActiveInHierarchy();
    }
    /// Whether `name`'s row shows whole in the list's view.
    bool ShowsWhole(std::string_view name) const {
        const Rect view = View();
        return std::ranges::any_of(CanvasQuery::Texts(), [&](const CanvasSighting& text) {
            return text.text == name && text.rect.Min().y >= view.Min().y - 1.f &&
                   text.rect.Max().y <= view.Max().y + 1.f;
        });
    }
    /// Whether the keys' ring stands on `name`'s row.
    static bool RingsRowOf(std::string_view name) {
        const std::optional<Rect> ring = KeysRing::Where();
        return ring && std::ranges::any_of(CanvasQuery::Texts(), [&](const CanvasSighting& text) {
                   return text.text == name &&
                          std::abs(text.rect.Center().y - ring->Center().y) < 2.f * text.rect.height;
               });
    }

private:
    Rect OnTheScreen(std::string_view path) const {
        const Handle<Node> node = _popup.Find(path);
        const Canvas* canvas = node ? Canvas::Above(*node) : nullptr;
        if (!canvas) {
            ADD_FAILURE() << path;
            return {};
        }
        const auto corners = RectTransform::Of(*node).WorldCorners();
        return Rect::FromMinMax(canvas->WorldToScreen(corners[0]), canvas->WorldToScreen(corners[2]));
    }

    const Node& _popup;
};

// A host with two guests and friends outside the party fills it from the invite list: every row of a short list shows,
// and a longer one says that it holds more, and the keys' ring scrolls each row into view as it goes down to it.
TEST_F(PartyJourney, TheInviteListShowsEveryRowOrSaysThereIsMoreAndTheKeysScrollToIt) {
    OpenHomeAsGuest();
    OpenOwnLobby();
    FriendJoins();
    const auto bea = _server.SignInDevice("device-of-Bea");
    const Ref<RoomClient> beaClient = MakeRef<RoomClient>();
    Enters(*beaClient, bea, Party().PartyRoom(), /*joinOnly=*/true);
    ASSERT_TRUE(Settle([&] {
        beaClient->Service();
        return Party().PlayersInParty().size() == 3;
    }));
    auto& friends = *ServiceController::Get<FriendsService>();
    const auto befriend = [&](const std::string& name) {
        Server::TestPeer peer(_server.Url(), _server.Key(), "device-of-" + name);
        peer.SetProfile(name, "");
        peer.SendFriendRequest(Session().UserId());
        const Task<> update = friends.UpdateFriendsList({});
        ASSERT_TRUE(Settle([&] { return update.IsCompleted(); }));
        const Task<> accepted = friends.AcceptFriendRequest(peer.UserId(), {});
        ASSERT_TRUE(Settle([&] { return accepted.IsCompleted(); }));
    };
    const auto openTheList = [&] {
        const FriendsListPopupData invite(FriendsListPopupData::OpenMode::FriendsToInvite, "party", false);
        const auto opened = ServiceController::Get<UIController>()->OpenPopup<FriendsListPopupView>({}, invite);
        EXPECT_TRUE(Settle([&] {
            beaClient->Service();
            return opened.IsCompleted() && opened.Result();
        }));
        _game->Wait(1.f);
        return opened.Result();
    };
    befriend("Cid");
    befriend("Dot");
    {
        const auto list = openTheList();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->RowCount(), 7) << "the party's title, three members, the friends' title and two friends";
        const InviteListByKeys rows(list->Owner());
        for (const char* name : {"Cid", "Dot"}) {
            EXPECT_TRUE(rows.ShowsWhole(name)) << name << " stands below the fold";
        }
        EXPECT_FALSE(rows.SaysThereIsMore());
        Look("invite-list-whole");
        Tap("Close");
        ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 3.f));
    }
    befriend("Eve");
    befriend("Fay");
    const auto list = openTheList();
    ASSERT_TRUE(list);
    const InviteListByKeys rows(list->Owner());
    EXPECT_TRUE(rows.SaysThereIsMore());
    Look("invite-list-more");
    // Down through the list: each friend's row comes into view as the ring reaches it.
    std::set<std::string> reached;
    for (int press = 0; press < 16 && reached.size() < 4; ++press) {
        KeysRing::Strike(*_game, Key::Down);
        for (const char* name : {"Cid", "Dot", "Eve", "Fay"}) {
            if (InviteListByKeys::RingsRowOf(name) && rows.ShowsWhole(name)) {
                reached.insert(name);
            }
        }
    }
    EXPECT_EQ(reached.size(), 4u) << "the ring took the rows below the fold into view";
    EXPECT_FALSE(rows.SaysThereIsMore()) << "at its end";
    Look("invite-list-end");
}

TEST_F(PartyJourney, AKickedGuestLeavesThePartyWithAToast) {
    HostRoom();
    FriendJoins();
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 2; }));
    std::string kick;
    _friendClient->RoomPropertiesUpdated.Subscribe([&](const RoomProperties& changed) {
        if (const auto* list = RoomValues::Find<std::string>(changed, PartyRoomKeys::Kick)) {
            kick = *list;
        }
    });

    Party().KickPlayer(_friend.UserId);

    ASSERT_TRUE(Settle([&] { return !kick.empty() && Party().RoomCoordinator().IsKicked(_friend.UserId); }));
    EXPECT_EQ(kick, "[\"" + _friend.UserId + "\"]");
    EXPECT_THAT(Party().PlayersInParty(), ElementsAre(Session().UserId()));
    EXPECT_TRUE(Party().RoomCoordinator().IsKicked(_friend.UserId));
    EXPECT_EQ(Party().RoomCoordinator().GetKickReason(_friend.UserId), PartyKickReason::HostDecision);
}

/// This game a guest of the friend, who kicks it as the host's lobby does: by hand, or as not ready when it starts.
class KickedGuestJourney : public PartyJourney, public testing::WithParamInterface<bool> {};

TEST_P(KickedGuestJourney, IsToldAtOnce) {
    const bool atTheStart = GetParam();
    ASSERT_NO_FATAL_FAILURE(JoinAsGuestOfAFriendHosting("room-of-a-friend"));
    ASSERT_EQ(Party().CurrentHostId(), _friend.UserId);
    _game->Wait(1.f);

    const float kickedAt = Time::UnscaledNow();
    if (atTheStart) {
        PartyKickListManager::Add(_friendClient.Get(), std::vector{Session().UserId()}, PartyKickReason::NotReady);
        _friendClient->SetRoomProperties({{PartyRoomKeys::Start, true}});
    } else {
        PartyKickListManager::Add(_friendClient.Get(), Session().UserId(), PartyKickReason::HostDecision);
    }
    const auto told = [&] { return _game->Ui().Dump().find("removed you from the party") != std::string::npos; };
    ASSERT_TRUE(Settle(told));
    EXPECT_LT(Time::UnscaledNow() - kickedAt, 1.f) << "the toast came late";
    _game->Wait(0.3f);
    Look(atTheStart ? "kicked-at-the-start" : "kicked");
    EXPECT_TRUE(Party().PartyRoom().empty());
    ExpectOrdinaryRefresh();
}

INSTANTIATE_TEST_SUITE_P(ByTheHost, KickedGuestJourney, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "AsNotReadyWhenTheMatchStarts" : "ByHand";
});

TEST_F(PartyJourney, AGuestChoosingALookWhenTheServerRestartsIsHomeOutOfThePartyAndInvitedAgain) {
    // Each start of the game here is a new player: all that the guest makes comes after it joins.
    ASSERT_NO_FATAL_FAILURE(JoinAsGuestOfAFriendHosting("room-of-a-friend"));
    ASSERT_TRUE(Settle([] { return static_cast<bool>(Lobby()); }));
    auto& friends = *ServiceController::Get<FriendsService>();
    auto& invites = *ServiceController::Get<RoomInviteService>();
    ASSERT_EQ(friends.RefreshInterval(), friends.Config().FrequentUpdatesInterval) << "the lobby looks often";
    // The host becomes a friend, before the restart.
    Server::TestPeer host(_server.Url(), _server.Key(), "device-of-a-friend");
    ASSERT_EQ(host.UserId(), _friend.UserId);
    host.SendFriendRequest(Session().UserId());
    ASSERT_TRUE(Settle([] { return Session().IsReady(); }, 20.f));
    const Task<> told = friends.UpdateFriendsList({});
    ASSERT_TRUE(Settle([&] { return told.IsCompleted(); }));
    const Task<> accepting = friends.AcceptFriendRequest(host.UserId(), {});
    ASSERT_TRUE(Settle([&] { return accepting.IsCompleted() && friends.GetFriend(host.UserId()); }));
    Settle([] { return false; }, 1.f);
    const auto ui = ServiceController::Get<UIController>();
    Tap("Pedestal0");
    ASSERT_TRUE(Settle([&] { return static_cast<bool>(ui->TryGetCurrentScreen<CharacterInfosScreenView>()); }));

    // The server stops and comes back: the party's room is gone with it, and the friendship stays.
    _server.Stop();
    Settle([] { return false; }, 3.f);
    _server.Start();

    ASSERT_TRUE(Settle([&] { return static_cast<bool>(ui->TryGetCurrentScreen<HomeScreenView>()); }, 20.f));
    EXPECT_TRUE(Settle([] { return Party().PartyRoom().empty() && Party().PlayersInParty().empty(); }, 20.f))
        << "home, and still in the lost party of " << Party().PlayersInParty().size();
    EXPECT_EQ(Presence().Type, PlayerActivityType::Online);
    Look("guest-home-after-the-lost-room");

    // The lobby's frequent look at friends and invitations has ended with it.
    ExpectOrdinaryRefresh();
    ASSERT_TRUE(Settle([] { return Session().IsReady(); }, 20.f));
    constexpr const char* FriendsListCall = "/nakama.api.Friends/GetFriends";
    const int looks = _server.Calls(FriendsListCall);
    Settle([] { return false; }, 30.f);
    EXPECT_LE(_server.Calls(FriendsListCall) - looks, 1) << "the friends list is still fetched every few seconds";

    // The host, a friend still, invites this player to the lobby it opens anew.
    auto& banners = *ServiceController::Get<LiveNotificationService>();
    ASSERT_TRUE(Settle([&] { return !banners.IsShowing(); }, 20.f));
    ASSERT_TRUE(host.InviteToRoom("room-after-the-restart", Session().UserId(), 60)) << "the friendship held";
    const Task<> update = invites.UpdateInvites({});
    ASSERT_TRUE(Settle([&] { return update.IsCompleted(); }));
    EXPECT_TRUE(Settle(
        [&] {
            const auto& shown = banners.CurrentNotification();
            return banners.IsShowing() && shown && shown->Message.find("invites you to a party") != std::string::npos;
        },
        5.f))
        << "the host's new invitation shows";
}

// A guest who took the host's invitation, then left the party for home and turned down another server's link, is still
// the host's friend: each of the host's later invitations shows its banner, and its tick brings the guest back.
TEST_F(PartyJourney, AGuestWhoLeftThePartyMeetsTheHostsNextInvitations) {
    Server::TestPeer host(_server.Url(), _server.Key(), "device-of-a-friend");
    const std::string room = "room-of-the-first-friend";
    ASSERT_NO_FATAL_FAILURE(ANewcomerJoinsTheFirstFriendsParty(host, room));
    auto& banners = *ServiceController::Get<LiveNotificationService>();
    // By the game's own look at its invitations, as often as it looks without a push.
    const auto showsInvitation = [&] {
        return Settle(
            [&] {
                const auto& shown = banners.CurrentNotification();
                return banners.IsShowing() && shown &&
                       shown->Message.find("invites you to a party") != std::string::npos;
            },
            12.f);
    };
    // The server's clock runs as a real one does, with the game's.
    const auto invite = [&] {
        _server.SetNow(ServiceController::Get<ITimeController>()->UtcNow().ToUnixSeconds());
        return host.InviteToRoom(room, Session().UserId(), 20, MultiplayerRoomService::DefaultRegion);
    };

    // Out of the party by the lobby's way out and its question.
    Lobby()->CloseLobby();
    ASSERT_TRUE(Reaches(Localization::Translate("Multiplayer/pa_leave_confirmation_title"), 5.f));
    Settle([] { return false; }, 0.5f);
    Tap("Cancel");
    const auto ui = ServiceController::Get<UIController>();
    ASSERT_TRUE(Settle([&] { return static_cast<bool>(ui->TryGetCurrentScreen<HomeScreenView>()); }, 10.f));
    ASSERT_TRUE(Settle([] { return Party().PartyRoom().empty(); }, 10.f));

    // Another server's link, turned down.
    Server::TestServer elsewhere{Server::TestServer::EngineTime};
    IncomingLinks::Open(fmt::format("{}://server?address={}&key={}&pin={}", BuildInfo::ApplicationId,
                                    elsewhere.Url().substr(std::string_view("https://").size()), elsewhere.Key(),
                                    elsewhere.Fingerprint()));
    ASSERT_TRUE(Reaches(Localization::Translate("Server/SwitchTitle"), 5.f));
    Settle([] { return false; }, 0.5f);
    Tap("Dialog/Canvas/Panel/Row/NotNow");
    Settle([] { return false; }, 2.f);

    // The host, still in the room, invites again from its own window, twice over: once let run out, once taken.
    _game->Focus(false);
    const std::shared_ptr<void> refocus(nullptr, [this](void*) { _game->Focus(true); });
    ASSERT_TRUE(invite());
    ASSERT_TRUE(showsInvitation()) << "the host's invitation after the guest left never showed";
    ASSERT_TRUE(Settle([&] { return !banners.IsShowing(); }, 30.f));
    ASSERT_TRUE(invite());
    ASSERT_TRUE(showsInvitation()) << "the host's second invitation after the guest left never showed";
    Settle([] { return false; }, 1.f);
    Tap("Banner/Body/Row/Confirm");
    EXPECT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 2 && Party().PartyRoom() == room; }, 20.f))
        << "the tick did not bring the guest back into the party";
}

// A newcomer's first friend comes by the friend's link, whose lobby opens the invitations list by itself while party
// play is still locked; the friend invites at once. The lock stands in front of the list, and the invitation taken
// under it goes on to the friend's room once the lock is answered.
TEST_F(PartyJourney, ALockedNewcomerTakesTheFirstInvitationAndJoinsOnceUnlocked) {
    Server::TestPeer host(_server.Url(), _server.Key(), "device-of-a-friend");
    ANewcomerJoinsTheFirstFriendsParty(host, "room-of-the-first-friend");
    Look("first-invitation-joined");
}

TEST_F(PartyJourney, AStartTheHostCallsOffLeavesLaterKicksToCount) {
    HostRoom();
    FriendJoins();
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 2; }));
    _friendClient->SetLocalPlayerProperties({{PartyRoomKeys::Ready, true}});
    ASSERT_TRUE(Settle([&] { return IsReady(_friend.UserId); }));
    const auto friendSeesStart = [&] {
        const RoomState* room = _friendClient->CurrentRoom();
        return room && RoomValues::IsTrue(room->Properties, PartyRoomKeys::Start);
    };

    Party().SetMyselfReady(true);
    ASSERT_TRUE(Settle(friendSeesStart)) << "the host starts";
    Party().SetMyselfReady(false);
    ASSERT_TRUE(Settle([&] { return !friendSeesStart(); })) << "the start called off still stands in the room";

    // A guest told of a kick now leaves: the room's start no longer says that a match is on its way.
    bool kickedWhileStarting = true;
    _friendClient->RoomPropertiesUpdated.Subscribe([&](const RoomProperties& changed) {
        if (RoomValues::Find<std::string>(changed, PartyRoomKeys::Kick)) {
            kickedWhileStarting = friendSeesStart();
        }
    });
    Party().KickPlayer(_friend.UserId);
    ASSERT_TRUE(Settle([&] { return Party().RoomCoordinator().IsKicked(_friend.UserId); }));
    Settle([] { return false; }, 0.5f);
    EXPECT_FALSE(kickedWhileStarting);
}

TEST_F(PartyJourney, TheGuestBecomesHostWhenTheHostDrops) {
    HostRoom();
    FriendJoins();
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 2; }));
    const std::string host = Session().UserId();
    std::vector<std::string> masters;
    _friendClient->MasterClientSwitched.Subscribe([&](const RoomPlayer& master) { masters.push_back(master.UserId); });

    const Task<> hungUp = ServiceController::Get<MultiplayerRoomService>()->HangUpAsync();
    ASSERT_TRUE(Settle([&] { return hungUp.IsCompleted() && !masters.empty(); }));
    EXPECT_THAT(masters, ElementsAre(_friend.UserId));
    // The host's seat is kept for its return.
    const RoomState* room = _friendClient->CurrentRoom();
    ASSERT_TRUE(room);
    const auto seat =
        std::ranges::find_if(room->Players, [&](const auto& entry) { return entry.second.UserId == host; });
    ASSERT_NE(seat, room->Players.end());
    EXPECT_TRUE(seat->second.IsInactive);
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

TEST_F(PartyJourney, AloneTheHostPlaysALocalMatchWithBotsAndComesBackToTheLobby) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
    Party().OpenLobby(false);
    ASSERT_TRUE(_game->WaitUntil([] { return !Party().PartyRoom().empty() && Party().IsCurrentHost(); }));
    const std::string lobby = Party().PartyRoom();
    std::vector<std::string> announced;
    Party().OnBotAddedToParty.Subscribe([&](const Simulation::BotInfo& bot) { announced.push_back(bot.SkinId); });

    Party().SetMyselfReady(true);

    ASSERT_TRUE(_game->WaitUntil([] { return GameManager::IsInDefaultMode() == false; }, 20.f));
    EXPECT_EQ(announced.size(), 5u) << "the lobby's free pedestals";
    EXPECT_EQ(Party().BotFiller().Bots().size(), 5u) << "a match of six";
    EXPECT_EQ(Party().HostOwnedSettings.TotalPlayers, 6);
    // The arena is one of the shipped rotation's, at the size that the rotation gives it.
    const auto rotation = MapRotation::TryCreate(GameModeUtils::GetConfig(MultiplayerGameMode::PaintBrawl).MapsJson);
    ASSERT_TRUE(rotation);
    const auto& settings = Party().HostOwnedSettings;
    const auto map = std::ranges::find(rotation->Maps(), settings.ArenaName, &MapEntry::Shape);
    ASSERT_NE(map, rotation->Maps().end()) << settings.ArenaName;
    EXPECT_EQ(settings.ArenaSizeRaw, std::int64_t{map->Size} << 16);
    EXPECT_GT(rotation->Maps().size(), 1u) << "the shipped rotation plays more than one arena";
    const auto results = [] {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<PartyGameEndScreen>();
    };
    ASSERT_TRUE(_game->WaitUntil([&] { return static_cast<bool>(results()); }, 120.f))
        << "the match ends on its results";
    _game->Wait(0.3f);
    Look("podiums-rising");
    _game->Wait(2.f);
    Look("results");
    // The player's own row calls them as the match's ranking and the lobby's pedestal do.
    EXPECT_TRUE(Shows(fmt::format("\"text\":\"{}\"", PlayerDataModel::Instance().NameShownToThemselves(""))));
    const auto& rows = results()->Data().Leaderboard;
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(std::ranges::count_if(rows, &GameResultEntry::IsLocalPlayer), 1);
    EXPECT_EQ(std::ranges::count_if(rows, &GameResultEntry::IsRealPlayer), 1);
    results()->ClosePartyMode();
    ASSERT_TRUE(_game->WaitUntil([] { return GameManager::IsInDefaultMode(); }, 20.f));
    ASSERT_TRUE(_game->WaitUntil([&] { return !Party().PartyRoom().empty() && Party().PartyRoom() != lobby; }, 20.f));
    EXPECT_THAT(Party().PlayersInParty(), ElementsAre(Session().UserId()));

    // As the end of a match with friends readies the lobby's silhouettes.
    SilhouetteCamera::Prewarm();
    Party().OnLobbyClosed();
    EXPECT_FALSE(SilhouetteCamera::IsPrewarmed()) << "leaving lets the lobby's silhouettes go";
}

// A profile made in English stored its default name, and the server made one up; in Arabic the player who never chose
// one sees their own tag in Arabic, as the lobby's pedestal and the results call them.
TEST_F(PartyJourney, APlayerWhoNeverChoseANameIsCalledInTheLanguageShownInTheMatch) {
    PlayerDataModel::Instance().SetLocalPlayerName("You");
    PlayerDataModel::Instance().Save();
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
    ServiceController::Get<LanguageManager>()->SetLanguage(SupportedLanguage::Arabic).Forget();
    _game->Wait(0.5f);
    ASSERT_EQ(Localization::CurrentLanguageCode(), "ar");
    Party().OpenLobby(false);
    ASSERT_TRUE(_game->WaitUntil([] { return !Party().PartyRoom().empty() && Party().IsCurrentHost(); }));
    Party().SetMyselfReady(true);
    ASSERT_TRUE(_game->WaitUntil([] { return GameManager::IsInDefaultMode() == false; }, 20.f));
    _game->Wait(6.f);
    Look("own-name-ar");
    const std::string arabic = Localization::Translate("You");
    ASSERT_NE(arabic, "You");
    EXPECT_TRUE(Shows(fmt::format("\"text\":\"{}\"", arabic))) << "the player's own tag";
    const auto seenByOthers = ServiceController::Get<NakamaPlayerService>()->GetPlayerData().DisplayName;
    ASSERT_TRUE(seenByOthers && !seenByOthers->empty());
    EXPECT_FALSE(Shows(*seenByOthers)) << "the name that the server made up";
    EXPECT_FALSE(Shows("\"You\""));
}

// Players run past the screen's sides; their name tags slide in from the edge rather than be cut by it, for as long
// as the players stand on the screen.
TEST_F(PartyJourney, NameTagsInAMatchStayWholeOnTheScreen) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
    Party().OpenLobby(false);
    ASSERT_TRUE(_game->WaitUntil([] { return !Party().PartyRoom().empty() && Party().IsCurrentHost(); }));
    Party().SetMyselfReady(true);
    ASSERT_TRUE(_game->WaitUntil([] { return GameManager::IsInDefaultMode() == false; }, 20.f));
    const Handle<Camera> camera = ServiceController::Get<MainCameraController>()->GetCamera();
    const float width = camera->PixelSize().x;
    int atTheEdge = 0;
    for (float waited = 0.f; waited < 40.f; waited += 0.25f) {
        _game->Steer(std::fmod(waited * 9.f, 360.f));
        _game->Wait(0.25f);
        for (const Handle<PlayerHudView>& tag : ServiceController::Get<PlayerHudViewsPool>()->GetActiveItems()) {
            if (!tag->NamePlate()->ActiveInHierarchy() || tag->NameText()->Text().empty()) {
                continue;
            }
            const auto corners = RectTransform::Of(*tag->NamePlate()).WorldCorners();
            const auto [least, most] = std::ranges::minmax(
                corners | std::views::transform([&](const Vector3& at) { return camera->WorldToScreenPoint(at).x; }));
            // A player who runs out of view takes the tag along.
            const Handle<Node>& player = tag->GetFollowTarget()->Target();
            const float middle = player ? camera->WorldToScreenPoint(player->Position()).x : -1.f;
            if (middle < 0.f || middle > width) {
                continue;
            }
            if (least < 30.f || most > width - 30.f) {
                if (++atTheEdge % 8 == 1) {
                    Look(fmt::format("at-the-edge-{}", atTheEdge));
                }
            }
            ASSERT_TRUE(least >= -0.5f && most <= width + 0.5f)
                << tag->NameText()->Text() << " stands from " << least << " to " << most << " after " << waited << " s";
        }
    }
    EXPECT_GT(atTheEdge, 0) << "no tag came near the edge";
}

TEST_F(PartyJourney, AMemberWhoLingersOnTheResultsFindsThePartyGone) {
    HostRoom();
    FriendJoins();
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 2; }));
    // The end of a match says when it ended, in the presence between games.
    PlayerActivityStatus status = PlayerActivityStatus::CreateBetweenGames(Party().PartyRoom(), "VovedAdezid");
    status.LastSeen = DateTime::UtcNow().ToUnixSeconds() - 121;
    ServiceController::Get<PlayerActivityService>()->SetCurrentStatus(status);

    Party().RecreateRoom();

    EXPECT_TRUE(Reaches("Oops! Party no longer available."));
    EXPECT_TRUE(Party().PartyRoom().empty());
    EXPECT_FALSE(Lobby());
    ExpectOrdinaryRefresh();
}

TEST_F(PartyJourney, AGuestHoldingTheRoomHandsItBackToTheHostWhoComesBack) {
    const std::string room = "room-of-a-friend";
    ASSERT_NO_FATAL_FAILURE(JoinAsGuestOfAFriendHosting(room));
    ASSERT_EQ(Party().CurrentHostId(), _friend.UserId);

    // The host drops, and the room falls to this player while the host is expected back.
    _friendClient->Disconnect();
    ASSERT_TRUE(Settle([&] { return Party().RoomCoordinator().IsMaster(); }));
    EXPECT_EQ(Party().CurrentHostId(), _friend.UserId);
    std::vector<std::string> masters;
    _friendClient->MasterClientSwitched.Subscribe([&](const RoomPlayer& master) { masters.push_back(master.UserId); });

    FriendEnters(room, /*joinOnly=*/true, /*rejoin=*/true);

    ASSERT_TRUE(Settle([&] { return !masters.empty() && !Party().RoomCoordinator().IsMaster(); }));
    EXPECT_THAT(masters, ElementsAre(_friend.UserId));
    EXPECT_EQ(Party().CurrentHostId(), _friend.UserId);
}

TEST_F(PartyJourney, AGuestStartingAndCallingOffAMatchLeavesTheRoomToItsHost) {
    std::vector<std::string> refusals;
    const Log::Listener listener([&](LogType, std::string_view message) {
        if (message.find("refused a request") != std::string_view::npos) {
            refusals.emplace_back(message);
        }
    });
    const std::string room = "room-of-a-friend";
    ASSERT_NO_FATAL_FAILURE(JoinAsGuestOfAFriendHosting(room));
    ASSERT_FALSE(Party().RoomCoordinator().IsMaster());
    Party().SetMyselfReady(true);
    ASSERT_TRUE(Settle([&] { return Party().RoomCoordinator().LocalPlayerIsReady(); }));

    // The host starts: every member closes up for the match, and this one reports its bots filled.
    _friendClient->SetRoomProperties({{PartyRoomKeys::Start, true}, {PartyRoomKeys::Bots, std::string("[]")}});
    ASSERT_TRUE(Settle([&] {
        const RoomPlayer* local = Party().RoomCoordinator().Client()->LocalPlayer();
        return local && RoomValues::IsTrue(local->Properties, PartyRoomKeys::RoomFilled);
    }));
    // This player calls it off, and the lobby opens again.
    Party().SetMyselfReady(false);
    ASSERT_TRUE(Settle([&] { return !Party().RoomCoordinator().LocalPlayerIsReady(); }));
    // What the room service answers comes within a few frames.
    Settle([] { return false; }, 0.5f);
    EXPECT_THAT(refusals, testing::IsEmpty());
    EXPECT_TRUE(_friendClient->CurrentRoom()->IsOpen);
}

TEST_F(PartyJourney, AGuestSeatsNobodyBeyondAFullParty) {
    const std::string room = "room-of-a-friend";
    ASSERT_NO_FATAL_FAILURE(JoinAsGuestOfAFriendHosting(room));

    // Four more friends fill the party; a seventh walks into the room before the host turns him away.
    std::vector<Ref<RoomClient>> others;
    const auto enter = [&](const std::string& device) {
        const auto session = _server.SignInDevice(device);
        Enters(*others.emplace_back(MakeRef<RoomClient>()), session, room, /*joinOnly=*/true);
        return session.UserId;
    };
    for (int friendNumber = 2; friendNumber <= 5; ++friendNumber) {
        enter("device-of-friend-" + std::to_string(friendNumber));
    }
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == PartyModeService::MaxPartySize; }));
    std::vector<std::string> joinedParty;
    Party().OnPlayerJoinedParty.Subscribe([&](const std::string& id) { joinedParty.push_back(id); });
    const std::string seventh = enter("device-of-a-seventh");
    ASSERT_TRUE(Settle([&] { return Party().RoomCoordinator().IsUserInRoom(seventh); }));
    _game->Wait(0.5f);
    EXPECT_EQ(Party().PlayersInParty().size(), static_cast<std::size_t>(PartyModeService::MaxPartySize));
    EXPECT_TRUE(joinedParty.empty());

    // The host may see a seat free before this player does, and keep the seventh: he is seated here once it frees.
    others.front()->LeaveRoom(false);
    ASSERT_TRUE(Settle([&] { return !joinedParty.empty(); }));
    EXPECT_THAT(joinedParty, ElementsAre(seventh));
    EXPECT_EQ(Party().PlayersInParty().size(), static_cast<std::size_t>(PartyModeService::MaxPartySize));
}

TEST_F(PartyJourney, AWaitForAnAbsentHostEndsWithThePartyThatWaited) {
    Task<> joined;
    ASSERT_NO_FATAL_FAILURE(HoldTheRoomOfAnAbsentFriend(joined));
    // The player leaves before the wait is over.
    Party().OnLobbyClosed();
    ASSERT_TRUE(Settle([&] { return joined.IsCompleted() && !Party().RoomCoordinator().Client(); }));

    // In a lobby of its own, the player hands the room to a friend: no longer host, and not ready.
    OpenOwnLobby();
    _friendClient = MakeRef<RoomClient>();
    FriendJoins();
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 2; }));
    const auto guest = Party().RoomCoordinator().FindPlayer(_friend.UserId);
    ASSERT_TRUE(guest);
    Party().RoomCoordinator().HandMasterTo(*guest);
    ASSERT_TRUE(Settle([&] { return Party().CurrentHostId() == _friend.UserId; }));
    _game->Wait(0.5f);
    EXPECT_FALSE(Party().IsLocalPlayerReady());
    EXPECT_FALSE(Party().RoomCoordinator().LocalPlayerIsReady());
}

/// The lobby's waiting line says "Waiting for other players" to a host, and names the host to a guest; `shown` asks
/// for it on the screen, where otherwise its text is enough.
static bool LobbyWaitsFor(std::string_view term, bool shown = false) {
    const auto lobby = ServiceController::Get<UIController>()->TryGetCurrentScreen<PartyScreenView>();
    if (!lobby) {
        return false;
    }
    // The host's name stands between the pieces of the text.
    const std::string text = Localization::Translate(term);
    const auto name = std::min(text.find("{0}"), text.size());
    const std::string before = text.substr(0, name);
    const std::string after = text.substr(std::min(name + 3, text.size()));
    const auto labels = lobby->Owner().GetAllInChildren<Label>(Search::IncludeInactive);
    return std::ranges::any_of(labels, [&](const auto& label) {
        const std::string& seen = label->Text();
        return (!shown || label->Owner().ActiveInHierarchy()) && seen.size() >= before.size() + after.size() &&
               seen.starts_with(before) && seen.ends_with(after);
    });
}

TEST_F(PartyJourney, AGuestWhoBecomesHostAsItsHostsNameIsLookedUpIsToldItWaitsForOthers) {
    Task<> joined;
    ASSERT_NO_FATAL_FAILURE(HoldTheRoomOfAnAbsentFriend(joined));
    ASSERT_FALSE(Party().IsCurrentHost());
    ASSERT_TRUE(Settle([] { return LobbyWaitsFor("Multiplayer/pa_wait_for_host"); }));

    const float waitEnds = Time::UnscaledNow() + PartyModeService::TimeoutToJoinRoomForFriend;

    // Just as the wait runs out, the player steps back from Ready; its session has ended meanwhile, so that the lobby's
    // new look at the absent host's name takes a new session first, and the room falls to the player before the
    // answer is in.
    ASSERT_TRUE(Settle([&] { return Time::UnscaledNow() >= waitEnds - 1.5f * Driver::FrameSeconds; }));
    ASSERT_FALSE(Party().IsCurrentHost());
    _server.ExpireSessions();
    Party().SetMyselfReady(false);
    ASSERT_TRUE(Settle([] { return Party().IsCurrentHost(); }));
    Settle([] { return false; }, 1.f);
    EXPECT_TRUE(LobbyWaitsFor("Multiplayer/pa_wait_for_other_players"));
    EXPECT_FALSE(LobbyWaitsFor("Multiplayer/pa_wait_for_host")) << "a lookup for the former host wrote last";
}

TEST_F(PartyJourney, TheLobbysWaitingLineAndOwnNameFollowALanguageChosenInTheLobby) {
    OpenHomeAsGuest();
    const std::string room = "room-of-a-friend";
    FriendEnters(room, /*joinOnly=*/false);
    const Task<> joined = JoinFriendsRoom(_friend.UserId, room);
    ASSERT_TRUE(Settle([&] { return joined.IsCompleted() && Party().PlayersInParty().size() == 2; }, 20.f));
    ASSERT_TRUE(Settle([] { return LobbyWaitsFor("Multiplayer/pa_wait_for_host", /*shown=*/true); }));
    const auto languages = ServiceController::Get<LanguageManager>();
    languages->SetLanguage(SupportedLanguage::Arabic).Forget();
    Settle([] { return false; }, 0.5f);
    ASSERT_EQ(Localization::CurrentLanguageCode(), "ar");
    EXPECT_TRUE(LobbyWaitsFor("Multiplayer/pa_wait_for_host", /*shown=*/true)) << "the guest's line, in Arabic";
    EXPECT_TRUE(Shows(Localization::Translate("You"))) << "the player's own pedestal";
    EXPECT_TRUE(Shows(Localization::Translate("Multiplayer/pa_mode_paintbrawl"))) << "the mode's name";
    Look("waiting-line-ar");

    // The host leaves; the room is the player's, who starts alone and waits while the bots come: the host's line.
    _friendClient->LeaveRoom(false);
    _friendClient->Disconnect();
    ASSERT_TRUE(Settle([] { return Party().IsCurrentHost(); }, 20.f));
    Party().SetMyselfReady(true);
    ASSERT_TRUE(Settle([] { return LobbyWaitsFor("Multiplayer/pa_wait_for_other_players", /*shown=*/true); }, 1.f));
    languages->SetLanguage(SupportedLanguage::German).Forget();
    Settle([] { return false; }, 0.3f);
    ASSERT_EQ(Localization::CurrentLanguageCode(), "de");
    EXPECT_TRUE(LobbyWaitsFor("Multiplayer/pa_wait_for_other_players", /*shown=*/true)) << "the host's line, in German";
}

// The mode's "1v5" in a language that reads from the right: the one stands at the right, where the reader begins.
TEST_F(PartyJourney, TheModesPlayerCountReadsFromTheRightInEachLanguageThatDoes) {
    OpenHome();
    OpenLobbyAlone();
    const auto languages = ServiceController::Get<LanguageManager>();
    for (const SupportedLanguage language :
         {SupportedLanguage::Arabic, SupportedLanguage::Farsi, SupportedLanguage::Hebrew, SupportedLanguage::Urdu}) {
        SCOPED_TRACE(Enum::Name(language));
        languages->SetLanguage(language).Forget();
        _game->Wait(0.5f);
        _game->Draw();
        const Handle<Node> pill =
            ServiceController::Get<UIController>()->CurrentScreen()->Owner().Find("Content/Front/Buttons/ModePill");
        ASSERT_TRUE(pill);
        bool found = false;
        for (const Handle<Label>& label : pill->GetAllInChildren<Label>()) {
            const std::string& text = label->Text();
            const std::size_t one = text.find('1');
            const std::size_t five = text.rfind('5');
            if (one == std::string::npos || five == std::string::npos || one > five) {
                continue;
            }
            found = true;
            std::optional<float> oneAt;
            std::optional<float> fiveAt;
            for (const PlacedGlyph& glyph : label->Layout().Glyphs()) {
                if (glyph.byteOffset == one) {
                    oneAt = glyph.origin.x;
                } else if (glyph.byteOffset == five) {
                    fiveAt = glyph.origin.x;
                }
            }
            ASSERT_TRUE(oneAt && fiveAt) << text;
            EXPECT_GT(*oneAt, *fiveAt) << text;
        }
        EXPECT_TRUE(found);
    }
    Look("player-count-rtl");
    languages->SetLanguage(SupportedLanguage::English).Forget();
}

TEST_F(PartyJourney, TheHostComingBackAfterAFriendStopsExpectingHim) {
    HostRoom();
    FriendJoins();
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 2; }));
    const RoomState* room = _friendClient->CurrentRoom();
    ASSERT_TRUE(room);
    const auto* next = RoomValues::Find<std::string>(room->Properties, PartyRoomKeys::NextRoom);
    ASSERT_TRUE(next) << "the host names the room of the next game";
    const std::string nextRoom = *next;

    // After the match the friend is quicker through the results, and makes the next room.
    _friendElsewhere = MakeRef<RoomClient>();
    FriendEnters(*_friendElsewhere, nextRoom, /*joinOnly=*/false);
    Party().RecreateRoom();

    ASSERT_TRUE(Settle([&] { return Party().PartyRoom() == nextRoom && Party().RoomCoordinator().IsInRoom(); }, 20.f));
    ASSERT_TRUE(Settle([] { return !Party().IsConnectingToLobby(); }));
    EXPECT_THAT(Party().PlayersInParty(), testing::UnorderedElementsAre(Session().UserId(), _friend.UserId));
    EXPECT_THAT(Party().ExpectedReturningPlayers(), testing::IsEmpty()) << "the friend is back already";
}

/// The friend's game reached the next room first and made it; once it hands the room to the host, the host names the
/// room after that and the mode, and the Start that it pressed before the room was its own goes on.
TEST_F(PartyJourney, AHostHandedTheRoomThatAGuestMadeFirstStartsTheNextMatchAndNamesTheRoomAfterIt) {
    HostRoom();
    FriendJoins();
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 2; }));
    const std::string nextRoom =
        *RoomValues::Find<std::string>(_friendClient->CurrentRoom()->Properties, PartyRoomKeys::NextRoom);
    _friendElsewhere = MakeRef<RoomClient>();
    FriendEnters(*_friendElsewhere, nextRoom, /*joinOnly=*/false);
    Party().RecreateRoom();
    ASSERT_TRUE(Settle([&] { return Party().PartyRoom() == nextRoom && Party().RoomCoordinator().IsInRoom(); }, 20.f));
    ASSERT_TRUE(Settle([] { return !Party().IsConnectingToLobby(); }));
    ASSERT_FALSE(Party().RoomCoordinator().IsMaster());
    _friendElsewhere->SetLocalPlayerProperties({{PartyRoomKeys::Ready, true}});
    ASSERT_TRUE(Settle([&] { return IsReady(_friend.UserId); }));
    const auto room = [&] { return _friendElsewhere->CurrentRoom(); };
    Party().SetMyselfReady(true);
    Settle([] { return false; }, 0.5f);
    ASSERT_FALSE(RoomValues::IsTrue(room()->Properties, PartyRoomKeys::Start)) << "only the room's master starts";

    for (const auto& [actor, player] : room()->Players) {
        if (player.UserId == Session().UserId()) {
            _friendElsewhere->SetMasterClient(actor);
        }
    }
    ASSERT_TRUE(Settle([] { return Party().RoomCoordinator().IsMaster(); }));
    EXPECT_TRUE(Settle([&] { return RoomValues::IsTrue(room()->Properties, PartyRoomKeys::Start); }, 5.f))
        << "the Start pressed before goes on";
    const auto* after = RoomValues::Find<std::string>(room()->Properties, PartyRoomKeys::NextRoom);
    ASSERT_TRUE(after) << "the party finds each other again after this match";
    EXPECT_NE(*after, nextRoom);
    EXPECT_TRUE(RoomValues::Find<std::uint8_t>(room()->Properties, PartyRoomKeys::GameMode));
}

/// Back from a match, the guest's game makes the next room and the host comes in at about the same time, also while
/// the guest's game is still joining and has not yet heard of anyone entering: the guest hands the room to the host
/// whenever in its join the host came.
TEST_F(PartyJourney, AGuestWhoMadeTheNextRoomHandsItToTheHostWhoCameInAsItJoined) {
    const std::string room = "room-of-a-friend";
    ASSERT_NO_FATAL_FAILURE(JoinAsGuestOfAFriendHosting(room));
    // When the host sets off after the guest: frames, then milliseconds. The server lets a user make a few rooms at
    // once, so a few tries.
    constexpr std::array<std::pair<int, int>, 6> delays{{{1, 2}, {1, 3}, {2, 0}, {1, 1}, {2, 1}, {0, 3}}};
    for (std::size_t round = 0; round < delays.size(); ++round) {
        const std::string nextRoom = fmt::format("next-room-{}", round);
        _friendClient->SetRoomProperties({{PartyRoomKeys::NextRoom, nextRoom}});
        ASSERT_TRUE(Settle([&] {
            std::string next;
            return Party().RoomCoordinator().TryGetNextRoom(next) && next == nextRoom;
        }));
        _friendClient->LeaveRoom(false);
        _friendClient->Disconnect();
        Party().RecreateRoom();
        for (int frame = 0; frame < delays[round].first; ++frame) {
            _game->Wait(1.f / 60.f);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delays[round].second));
        auto host = MakeRef<RoomClient>();
        RoomRequest request;
        request.Settings.NameServer = _server.RoomsAddress();
        request.Settings.Fingerprint = _server.Fingerprint();
        request.Settings.FixedRegion = MultiplayerRoomService::DefaultRegion;
        request.RoomName = nextRoom;
        request.Auth = {.UserId = _friend.UserId, .Parameters = {{"userId", _friend.UserId}, {"token", _friend.Token}}};
        const Task<> hostIn = host->ConnectToRoomAsync(std::move(request));
        _friendClient = host;
        ASSERT_TRUE(Settle(
            [&] {
                return hostIn.IsCompleted() && Party().PartyRoom() == nextRoom &&
                       Party().RoomCoordinator().IsInRoom() && !Party().IsConnectingToLobby();
            },
            20.f));
        EXPECT_TRUE(Settle(
            [&] {
                const RoomPlayer* self = host->LocalPlayer();
                return self && host->CurrentRoom()->MasterClientActorNumber == self->ActorNumber;
            },
            3.f))
            << "the host holds the room in round " << round;
        EXPECT_EQ(Party().CurrentHostId(), _friend.UserId);
    }
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

/// A friend in the host's room, both ready, and the host starting the match.
class PartyMatchJourney : public PartyJourney {
protected:
    /// Plays the friend's side of the start, reporting its bots as in once the host has dealt them, until `started`.
    bool StartWithAFriend(const std::function<bool()>& started,
                          MultiplayerGameMode mode = MultiplayerGameMode::PaintBrawl) {
        HostRoom();
        ServiceController::Get<PartyModeSelector>()->Select(mode);
        FriendJoins();
        if (!Settle([&] { return Party().PlayersInParty().size() == 2; })) {
            return false;
        }
        // As the friend's game names its player in the room.
        _friendClient->SetNickname("Ana");
        _friendClient->SetLocalPlayerProperties({{PartyRoomKeys::Ready, true}});
        if (!Settle([&] { return IsReady(_friend.UserId); })) {
            return false;
        }
        Party().SetMyselfReady(true);
        bool filled = false;
        return Settle(
            [&] {
                const RoomState* room = _friendClient->CurrentRoom();
                if (!filled && room && room->Properties.contains(PartyRoomKeys::Bots)) {
                    _friendClient->SetLocalPlayerProperties({{PartyRoomKeys::RoomFilled, true}});
                    filled = true;
                }
                return started();
            },
            30.f);
    }
};

TEST_F(PartyMatchJourney, TheHostStartsAMatchWithAFriendThroughTheRoomsRelay) {
    const auto match = [] { return ServiceController::TryGet<Online::LockstepMatchRunner>(); };
    ASSERT_TRUE(StartWithAFriend([&] { return match() && match()->Runner(); }));
    const RoomState* room = _friendClient->CurrentRoom();
    ASSERT_TRUE(room);
    EXPECT_FALSE(room->IsOpen) << "closed for joining while the match runs";
    EXPECT_TRUE(RoomValues::IsTrue(room->Properties, PartyRoomKeys::LoadSimulation));
    EXPECT_EQ(RoomValues::Get<std::int32_t>(room->Properties, PartyRoomKeys::TotalPlayers), 6);
    EXPECT_TRUE(match()->Runner()->IsOnline()) << "through the room's relay";
}

/// The match cannot wait: Escape, a pad's B, asks before it drops the player out of the party, a second Escape stays,
/// and the cross, a deliberate tap, still leaves at once. The match plays on in sight under the question.
TEST_F(PartyMatchJourney, EscapeInAFriendsMatchAsksBeforeLeavingAndASecondEscapeStays) {
    const auto ui = [] { return ServiceController::Get<UIController>(); };
    const auto screen = [ui] { return ui()->TryGetCurrentScreen<Online::PartyGameplayView>(); };
    const auto popup = [ui] {
        const auto open = ui()->CurrentPopup();
        return open ? open->TypeName() : std::string();
    };
    const auto position = [] {
        const auto match = ServiceController::TryGet<Online::LockstepMatchRunner>();
        const Simulation::Frame* frame = match ? match->VerifiedFrame() : nullptr;
        if (frame) {
            for (const Simulation::Entity player : frame->Filter<Simulation::PlayerOwnedEntities>()) {
                if (Simulation::EntityHelpers::IsLocalPlayer(*frame, player) &&
                    frame->Has<Simulation::Transform2D>(player)) {
                    return std::optional(Simulation::EntityHelpers::PositionOf(*frame, player));
                }
            }
        }
        return std::optional<Lockstep::FixedVector2>();
    };
    // The top of the window, clear of the question in the middle: the arena and the match's timer.
    const auto topRows = [&] {
        _game->Draw();
        Bitmap picture = Rendering::ReadPixels();
        picture.pixels.resize(picture.pixels.size() / 6);
        return picture.pixels;
    };
    ASSERT_TRUE(StartWithAFriend([&] { return static_cast<bool>(screen()); }));
    // Past the countdown, when the drops set off.
    ASSERT_TRUE(Settle(
        [] {
            const auto match = ServiceController::TryGet<Online::LockstepMatchRunner>();
            const Simulation::Frame* frame = match ? match->VerifiedFrame() : nullptr;
            return frame && frame->ExistsAny<Simulation::MatchTimer>();
        },
        20.f));
    Settle([] { return false; }, 2.f);

    _game->Press(Key::Escape);
    ASSERT_TRUE(Settle([&] { return popup() == "GenericConfirmationPopup"; }, 3.f)) << popup();
    EXPECT_TRUE(screen()) << "still in the match";
    EXPECT_THAT(_game->Ui().Dump(),
                testing::HasSubstr(Localization::Translate("Multiplayer/pa_leave_confirmation_title")));
    Settle([] { return false; }, 0.5f);
    Look("leave-party-match");
    EXPECT_FALSE(ui()->CurrentPopup()->HasBackgroundBlitCapture()) << "no still picture over a live match";
    EXPECT_FALSE(screen()->IsRenderingSuspended());
    const auto before = position();
    const auto seenBefore = topRows();
    Settle([] { return false; }, 1.f);
    ASSERT_TRUE(before && position());
    EXPECT_NE(*before, *position()) << "the drop moves on under the question";
    EXPECT_NE(seenBefore, topRows()) << "the match is drawn under the question";
    _game->Press(Key::Escape);
    ASSERT_TRUE(Settle([&] { return popup().empty(); }, 3.f)) << popup();
    Settle([] { return false; }, 1.f);
    EXPECT_TRUE(screen()) << "Escape on the question stays";
    EXPECT_TRUE(Party().IsInPartyRoom());
    const auto stayed = position();
    Settle([] { return false; }, 0.5f);
    ASSERT_TRUE(stayed && position());
    EXPECT_NE(*stayed, *position()) << "play goes on";

    _game->Press(Key::Escape);
    ASSERT_TRUE(Settle([&] { return popup() == "GenericConfirmationPopup"; }, 3.f)) << popup();
    Settle([] { return false; }, 0.5f);
    _game->Tap("Cancel");
    EXPECT_TRUE(Settle([ui] { return static_cast<bool>(ui()->TryGetCurrentScreen<HomeScreenView>()); }, 20.f));
}

TEST_F(PartyMatchJourney, AnOnlineTeamBattleShowsItsBarsAndNoPlayersRanking) {
    ConfigureVariant("party-team-battle");
    const auto screen = [] {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::PartyGameplayView>();
    };
    // The match screen opens before the first frame is verified, so the mode is not known from it yet.
    ASSERT_TRUE(StartWithAFriend([&] { return static_cast<bool>(screen()); }, MultiplayerGameMode::TeamBattle));
    // The intro deals both teams their cards from the host's seats, the friend's among them.
    const auto intro = screen()->Owner().GetInChildren<Online::MatchIntroView>(Search::IncludeInactive);
    ASSERT_TRUE(intro);
    ASSERT_TRUE(Settle([&] { return intro->IsShown(); }, 5.f));
    EXPECT_EQ(intro->LeftShown() + intro->RightShown(), 6);
    const RoomState* room = _friendClient->CurrentRoom();
    ASSERT_TRUE(room);
    for (const auto& [actor, player] : room->Players) {
        if (player.UserId == _friend.UserId) {
            EXPECT_FALSE(player.Nickname.empty());
            EXPECT_THAT(intro->ShownNames(), testing::Contains(player.Nickname));
        }
    }
    Settle([] { return false; }, 1.f);
    EXPECT_FALSE(screen()->Ranking()->Owner().ActiveInHierarchy()) << "the players' ranking would cover the bars";
    // Fewer than four humans play on one side, against the bots.
    const auto& seats = Party().TeamBattleHumanSeats();
    ASSERT_EQ(seats.size(), 2u);
    EXPECT_EQ(seats.begin()->second.TeamId, std::next(seats.begin())->second.TeamId);
}

TEST_F(PartyMatchJourney, TheIntroShowsEveryPlayerAndTheFriendAmongThem) {
    const auto intro = [] {
        const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::PartyGameplayView>();
        return screen ? screen->Owner().GetInChildren<Online::PaintBrawlMatchIntroView>(Search::IncludeInactive)
                      : nullptr;
    };
    ASSERT_TRUE(StartWithAFriend([&] { return intro() && intro()->IsShown(); }));
    EXPECT_EQ(intro()->LeftShown(), 3) << "three and three, not four against two";
    EXPECT_EQ(intro()->RightShown(), 3);
    const RoomState* room = _friendClient->CurrentRoom();
    ASSERT_TRUE(room);
    std::string friendsName;
    for (const auto& [actor, player] : room->Players) {
        if (player.UserId == _friend.UserId) {
            friendsName = player.Nickname;
        }
    }
    EXPECT_FALSE(friendsName.empty());
    EXPECT_THAT(intro()->ShownNames(), testing::Contains(friendsName)) << "the other human has a card of their own";
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

TEST_F(PartyJourney, AFriendWhoDropsKeepsASeatUntilTheLimitAndIsThenGivenUp) {
    HostRoom();
    FriendJoins();
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 2; }));

    // His seat stays, inactive, and the lobby keeps his pedestal.
    _friendClient->Disconnect();
    ASSERT_TRUE(Settle([&] { return !Party().ExpectedReturningPlayers().empty(); }, 20.f));
    EXPECT_THAT(Party().ExpectedReturningPlayers(), ElementsAre(_friend.UserId));
    EXPECT_TRUE(Party().HasPartySeatFor(_friend.UserId));

    // The host waits for him for two minutes from the drop, then lets the room know he is gone.
    EXPECT_FALSE(Settle([&] { return Party().ExpectedReturningPlayers().empty(); }, 100.f));
    ASSERT_TRUE(Settle([&] { return Party().ExpectedReturningPlayers().empty(); }, 30.f));
    ASSERT_TRUE(Settle([&] { return !Party().RoomCoordinator().GetPendingRemovedList().empty(); }));
    EXPECT_THAT(Party().RoomCoordinator().GetPendingRemovedList(), ElementsAre(_friend.UserId));
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

TEST_F(PartyJourney, AForcedOnlineMatchOfOnePlaysThroughARoomOfItsOwn) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
    Party().ForceOnlineMatch = true;
    Party().OpenLobby(false);
    ASSERT_TRUE(_game->WaitUntil([] { return !Party().PartyRoom().empty() && Party().IsCurrentHost(); }));
    ASSERT_FALSE(ServiceController::Get<MultiplayerRoomService>()->Client()) << "a lobby of one has no room";

    Party().SetMyselfReady(true);

    const auto match = [] { return ServiceController::TryGet<Online::LockstepMatchRunner>(); };
    ASSERT_TRUE(Settle([&] { return match() && match()->Runner() && match()->VerifiedFrame(); }, 30.f));
    EXPECT_TRUE(match()->Runner()->IsOnline()) << "through the room's relay";
    const RoomState* room = ServiceController::Get<MultiplayerRoomService>()->Client()->CurrentRoom();
    ASSERT_TRUE(room);
    EXPECT_NE(room->Name, Party().PartyRoom());
    EXPECT_EQ(room->Players.size(), 1u);

    // The worst of the testers' network presets slows the relay's packets down but keeps the match going.
    SROptions::SetBadCafeWifiCondition();
    const int before = match()->Runner()->Verified()->Number();
    ASSERT_TRUE(Settle([&] { return match()->Runner()->Verified()->Number() > before + 60; }, 20.f))
        << "a second of the match verified through lag, jitter and loss";
    EXPECT_TRUE(match()->Runner()->IsOnline());
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

TEST_F(PartyJourney, AHostAloneInTheRoomLetsItGoAndPlaysHere) {
    HostRoom();
    Party().SetMyselfReady(true);

    const auto match = [] { return ServiceController::TryGet<Online::LockstepMatchRunner>(); };
    ASSERT_TRUE(Settle([&] { return match() && match()->Runner() && match()->VerifiedFrame(); }, 30.f));
    EXPECT_FALSE(match()->Runner()->IsOnline());
    EXPECT_FALSE(ServiceController::Get<MultiplayerRoomService>()->Client()) << "the room was left";
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

/// A party match whose relay connection drops, and the way back into it.
/// Two takes of one seat after a drop race, as the match's rejoin and the lobby's can: the one that loses fails after
/// the other is back in the room, and that room stays the game's, serviced, with its relay still heard.
TEST_F(PartyJourney, ARejoinThatFailsLateLeavesTheRoomThatTheOtherTookBackServiced) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
    auto& rooms = *ServiceController::Get<MultiplayerRoomService>();
    ASSERT_NO_FATAL_FAILURE(LeaveASeatIn("held-room"));

    const Task<Ref<RoomClient>> one = rooms.TryReconnect("held-room", {});
    const Task<Ref<RoomClient>> other = rooms.TryReconnect("held-room", {});
    ASSERT_TRUE(Settle([&] { return one.IsCompleted() && other.IsCompleted(); }));
    const bool oneWon = one.Status() == TaskStatus::Succeeded;
    ASSERT_NE(oneWon, other.Status() == TaskStatus::Succeeded) << "the seat is taken back once";
    const Ref<RoomClient> back = oneWon ? one.Result() : other.Result();
    EXPECT_TRUE((oneWon ? other : one).Failure()) << "the loser was turned away";

    EXPECT_EQ(rooms.Client().Get(), back.Get());
    EXPECT_EQ(rooms.State(), ConnectionState::InRoom);
    ASSERT_TRUE(back->InRoom());
    // The service keeps the seat fresh while it services the room.
    RoomClient::ResetReconnectionRecord();
    EXPECT_TRUE(Settle([] { return RoomClient::LoadReconnectionRecord().has_value(); }, 5.f))
        << "the room is still serviced";
}

/// Two joins asked for at once while the game is in a third room go one after the other: each leaves the room before
/// it, and the game ends in the room of the one that went last, with no other connection left open.
TEST_F(PartyJourney, JoinsAskedForTogetherGoOneAfterTheOther) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
    auto& rooms = *ServiceController::Get<MultiplayerRoomService>();
    const Task<Ref<RoomClient>> before = rooms.EnterRoomAsync({}, "room-before", std::nullopt, true);
    ASSERT_TRUE(Settle([&] { return before.IsCompleted(); }));
    ASSERT_TRUE(before.Result()->InRoom());

    const Task<Ref<RoomClient>> one = rooms.EnterRoomAsync({}, "one-room", std::nullopt, true);
    const Task<Ref<RoomClient>> other = rooms.EnterRoomAsync({}, "other-room", std::nullopt, true);
    ASSERT_TRUE(Settle([&] { return one.IsCompleted() && other.IsCompleted(); }));

    ASSERT_EQ(one.Status(), TaskStatus::Succeeded);
    ASSERT_EQ(other.Status(), TaskStatus::Succeeded);
    EXPECT_FALSE(before.Result()->IsConnected());
    const bool oneLast = rooms.Client().Get() == one.Result().Get();
    ASSERT_TRUE(oneLast || rooms.Client().Get() == other.Result().Get());
    const Ref<RoomClient> current = oneLast ? one.Result() : other.Result();
    ASSERT_TRUE(current->InRoom());
    EXPECT_EQ(current->CurrentRoom()->Name, oneLast ? "one-room" : "other-room");
    EXPECT_EQ(rooms.State(), ConnectionState::InRoom);
    EXPECT_FALSE((oneLast ? other : one).Result()->IsConnected()) << "the room that went first was left";
}

/// A join that keeps being turned away while this player's seat in its room is still held elsewhere, and is let in
/// only after another join has taken the game into another room: it comes too late, and that other room stays.
TEST_F(PartyJourney, AJoinThatSucceedsLateLeavesTheRoomThatAnotherJoinBroughtIn) {
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
    auto& rooms = *ServiceController::Get<MultiplayerRoomService>();
    // A seat to take back in the room that the game goes on with.
    ASSERT_NO_FATAL_FAILURE(LeaveASeatIn("match-room"));
    // This player's seat in the lobby's room, held by a connection that the service does not know.
    const auto holder = MakeRef<RoomClient>();
    RoomRequest request;
    request.Settings = MultiplayerRoomService::GetRoomSettings();
    request.Settings.FixedRegion = rooms.Region();
    request.RoomName = "lobby-room";
    request.Auth = rooms.GetAuthValues(Session().UserId());
    const Task<> held = holder->ConnectToRoomAsync(std::move(request));
    ASSERT_TRUE(Settle([&] { return held.IsCompleted(); }));
    held.Result();
    const auto settle = [&](const std::function<bool()>& condition, float seconds) {
        return Settle(
            [&] {
                holder->Service();
                return condition();
            },
            seconds);
    };

    const Task<Ref<RoomClient>> late = rooms.EnterRoomAsync({}, "lobby-room", std::nullopt, true);
    settle([] { return false; }, 0.3f);
    ASSERT_FALSE(late.IsCompleted()) << "the lobby's room turns the join away while the seat is held";
    const Task<Ref<RoomClient>> back = rooms.TryReconnect("match-room", {});
    ASSERT_TRUE(settle([&] { return back.IsCompleted(); }, 10.f));
    ASSERT_TRUE(back.Result() && back.Result()->InRoom());
    holder->Disconnect();
    ASSERT_TRUE(settle([&] { return late.IsCompleted(); }, 10.f));

    EXPECT_NE(late.Status(), TaskStatus::Succeeded) << "the late join did not take over";
    EXPECT_EQ(rooms.Client().Get(), back.Result().Get());
    EXPECT_EQ(rooms.State(), ConnectionState::InRoom);
    ASSERT_TRUE(back.Result()->InRoom());
    EXPECT_EQ(back.Result()->CurrentRoom()->Name, "match-room");
    RoomClient::ResetReconnectionRecord();
    EXPECT_TRUE(Settle(
        [] {
            const auto record = RoomClient::LoadReconnectionRecord();
            return record && record->RoomName == "match-room";
        },
        5.f))
        << "the match's room is still serviced";
}

class PartyRejoinJourney : public PartyMatchJourney {
protected:
    /// The toast of a party closed by a connection error.
    static constexpr const char* ConnectionLost = "Connection lost! Please try again.";

    ~PartyRejoinJourney() override {
        PartyModeService::DebugOverrideMatchTimeSeconds = -1;
        Reachability::SetOnline(true);
    }

    static Online::LockstepMatchRunner* Match() {
        return ServiceController::TryGet<Online::LockstepMatchRunner>().Get();
    }
    static PartyModeState* State() {
        const auto flow = ServiceController::TryGet<GameFlowController>();
        return flow ? dynamic_cast<PartyModeState*>(flow->GameFsm().CurrentState().Get()) : nullptr;
    }
    static bool Verifies() { return Match() && Match()->Runner() && Match()->VerifiedFrame(); }
    static int VerifiedTick() { return Verifies() ? Match()->Runner()->Verified()->Number() : 0; }
    static bool IsRejoining() { return State() && State()->IsRejoining(); }
    static bool IsLoadingViewUp() {
        const auto loading = ServiceController::TryGet<LoadingView>();
        return loading && loading->IsVisible();
    }

    /// The room's connection ends at once, as when the network goes; the room keeps the seat.
    static void DropTheConnection() { ServiceController::Get<MultiplayerRoomService>()->Client()->Disconnect(); }

    /// A party of one played through a room of its own, until its first frames are verified.
    void StartAForcedOnlineMatch(bool pastTheFirstGame = false) {
        OpenHome();
        if (pastTheFirstGame) {
            // The connectivity gate stands in the way from the second game on.
            AnalyticsHelper::IncreaseGameCount();
        }
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
        Party().ForceOnlineMatch = true;
        Party().OpenLobby(false);
        ASSERT_TRUE(_game->WaitUntil([] { return !Party().PartyRoom().empty() && Party().IsCurrentHost(); }));
        Party().SetMyselfReady(true);
        ASSERT_TRUE(Settle([] { return VerifiedTick() > 60; }, 60.f));
        ASSERT_TRUE(Match()->Runner()->IsOnline());
    }

    /// The friend's own game of the match, through the same relay, as its client would play it.
    void FriendPlaysTheMatch(const std::string& name = "Friend") {
        const PartyModeState* state = State();
        ASSERT_TRUE(state && state->Assets());
        auto arguments = Simulation::MatchGame::Arguments(state->Properties()->RuntimeConfig, state->Assets());
        arguments.Link = std::make_shared<RoomRelayTransport>(_friendClient);
        _friendMatch = std::make_unique<Lockstep::SessionRunner>(std::move(arguments));
        // In a team battle, the seat that the host dealt the friend.
        const auto& seats = Party().TeamBattleHumanSeats();
        const auto seat = seats.find(_friend.UserId);
        const int team = seat != seats.end() ? seat->second.TeamId : -1;
        const int slot = seat != seats.end() ? seat->second.SlotIndex : -1;
        _friendMatch->AddPlayer(Simulation::RuntimePlayer{name, SkinController::CubeSkin(), "", team, slot}.Encode());
        _friendDesync = _friendMatch->Events().Subscribe<Lockstep::CallbackChecksumError>(
            [this](const Lockstep::CallbackChecksumError& error) { _desyncTick = error.Tick; });
        _friendClock = Server::TestServer::EngineTime();
    }

    /// Runs the game and the friend's session, which keeps the relay's time: the game's.
    bool Play(const std::function<bool()>& condition, float limitSeconds) {
        return Settle(
            [&] {
                if (_friendMatch) {
                    const auto now = Server::TestServer::EngineTime();
                    _friendMatch->Update(
                        std::chrono::duration_cast<std::chrono::microseconds>(now - _friendClock).count());
                    _friendClock = now;
                }
                return condition();
            },
            limitSeconds);
    }

    std::unique_ptr<Lockstep::SessionRunner> _friendMatch;
    std::chrono::steady_clock::time_point _friendClock;
    Lockstep::EventSubscription _friendDesync;
    std::optional<int> _desyncTick;
};

TEST_F(PartyRejoinJourney, AHostWhoseConnectionDropsRejoinsAndFinishesTheMatchAsTheFriendSawIt) {
    PartyModeService::DebugOverrideMatchTimeSeconds = 20;
    std::optional<int> gamesBefore;
    std::optional<int> onlineGamesBefore;
    ASSERT_TRUE(StartWithAFriend([&] {
        // The friend's last readiness comes first: the match cannot have started yet.
        gamesBefore = gamesBefore.value_or(ServiceController::Get<GameManager>()->SessionGameCount());
        onlineGamesBefore = onlineGamesBefore.value_or(MultiplayerAnalyticsHelper::GetMultiplayerGameCount());
        return State() && State()->Assets() && Match() && Match()->Runner();
    }));
    FriendPlaysTheMatch();
    ASSERT_TRUE(Play([] { return VerifiedTick() > 5 * 60; }, 120.f)) << "five seconds into the match";
    const Ref<RoomClient> dropped = ServiceController::Get<MultiplayerRoomService>()->Client();

    DropTheConnection();

    ASSERT_TRUE(Play([] { return IsRejoining(); }, 5.f));
    ASSERT_TRUE(Play([] { return IsLoadingViewUp(); }, 5.f)) << "the reconnection overlay covers the match";
    Look("rejoin-overlay");
    ASSERT_TRUE(Play([] { return !IsRejoining(); }, 30.f));
    ASSERT_TRUE(Verifies()) << "the rejoin ended in the match, not out of it";
    EXPECT_TRUE(Match()->Runner()->IsOnline());
    EXPECT_FALSE(Match()->Runner()->IsCatchingUp()) << "the relay's history was played through behind the overlay";
    EXPECT_GT(VerifiedTick(), 5 * 60) << "the match goes on from where it was";
    const Ref<RoomClient> rejoined = ServiceController::Get<MultiplayerRoomService>()->Client();
    ASSERT_TRUE(rejoined && rejoined->InRoom());
    EXPECT_NE(rejoined.Get(), dropped.Get());
    EXPECT_TRUE(ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::PartyGameplayView>());
    ASSERT_TRUE(Play([] { return !IsLoadingViewUp(); }, 5.f));
    Look("rejoin-resumed");

    const auto results = [] {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<PartyGameEndScreen>();
    };
    const auto finished = [] {
        const auto controller = ServiceController::TryGet<PartyModeGameplayController>();
        return controller && !controller->IsInGame();
    };
    ASSERT_TRUE(Play(finished, 400.f));
    // A drop after the end changes nothing: the results are this game's own.
    DropTheConnection();
    ASSERT_TRUE(Play([&] { return IsRejoining() || static_cast<bool>(results()); }, 30.f));
    ASSERT_TRUE(results()) << "the match ends on its results, and no rejoin started";
    EXPECT_FALSE(_desyncTick) << "the rejoined game played the relay's ticks as the friend did";
    int place = 0;
    const auto friendRows = PartyModeGameplayController::BuildFreeForAllResults(
        *Simulation::MatchGame::VerifiedFrame(*_friendMatch), place);
    const auto& rows = results()->Data().Leaderboard;
    ASSERT_EQ(rows.size(), friendRows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(rows[row].Name, friendRows[row].Name);
        EXPECT_EQ(rows[row].Score, friendRows[row].Score);
    }
    EXPECT_EQ(std::ranges::count_if(rows, &GameResultEntry::IsRealPlayer), 2);
    EXPECT_EQ(ServiceController::Get<GameManager>()->SessionGameCount(), *gamesBefore + 1) << "one game, rejoined";
    EXPECT_EQ(MultiplayerAnalyticsHelper::GetMultiplayerGameCount(), *onlineGamesBefore + 1);
}

TEST_F(PartyRejoinJourney, WithoutASeatToTakeBackThePartyClosesWithAnError) {
    StartAForcedOnlineMatch();
    DropTheConnection();
    // The seat is forgotten, as when its time has passed.
    RoomClient::ResetReconnectionRecord();
    // The one error is the rejoin's, turned down for want of a seat; on a slow machine that can come within the very
    // frame the rejoin starts in, so its state is not waited for.
    ExpectErrors(1);

    EXPECT_TRUE(Reaches(ConnectionLost, 25.f));
    EXPECT_FALSE(IsRejoining());
    EXPECT_TRUE(GameManager::IsInDefaultMode());
    EXPECT_TRUE(Party().PartyRoom().empty()) << "the party was disbanded";
}

/// A host away until the friend's match is over comes back to a relay that waits for the room's next match: it does
/// not take that for the match it left and play it alone, but leaves it at once, and the party closes.
TEST_F(PartyRejoinJourney, AHostBackAfterTheMatchEndedPlaysNoMatchAlone) {
    ASSERT_TRUE(StartWithAFriend([] { return State() && State()->Assets() && Match() && Match()->Runner(); }));
    FriendPlaysTheMatch();
    ASSERT_TRUE(Play([] { return VerifiedTick() > 60; }, 60.f));
    Reachability::SetOnline(false);
    DropTheConnection();
    ASSERT_TRUE(Play([] { return IsRejoining(); }, 5.f));

    // The friend's match ends while the host is away, and its goodbye lets the match's relay go.
    _friendMatch->Shutdown();
    Play([] { return false; }, 1.f);
    Reachability::SetOnline(true);

    // The rejoin meets the server's relay, which keeps real time: the frames leave it that time, or on a busy machine
    // the virtual seconds would run out before the relay's first answer and the host would take it for a silent one.
    EXPECT_TRUE(Play([this] { return Shows(ConnectionLost); }, 10.f))
        << "well before the relay's wait for the friend would end";
    Look("back-after-the-end");
    EXPECT_TRUE(GameManager::IsInDefaultMode());
    EXPECT_FALSE(Verifies() && Match()->Runner()->State() == Lockstep::SessionState::Running)
        << "no match of the host's alone";
}

TEST_F(PartyRejoinJourney, WithoutTheInternetTheRejoinGivesUpAfterFifteenSeconds) {
    StartAForcedOnlineMatch();
    Reachability::SetOnline(false);
    DropTheConnection();

    ASSERT_TRUE(Settle([] { return IsRejoining(); }, 5.f));
    EXPECT_FALSE(Settle([] { return !IsRejoining(); }, 13.f)) << "it waits, looking again every second";
    EXPECT_TRUE(Reaches(ConnectionLost, 5.f));
    EXPECT_TRUE(GameManager::IsInDefaultMode());
}

TEST_F(PartyRejoinJourney, LeavingDuringTheRejoinEndsItSilently) {
    StartAForcedOnlineMatch();
    Reachability::SetOnline(false);
    DropTheConnection();
    ASSERT_TRUE(Settle([] { return IsRejoining(); }, 5.f));
    int closes = 0;
    ServiceController::Get<GameManager>()->GameModeChanged.Subscribe(
        [&](GameMode mode) { closes += mode == GameMode::Default ? 1 : 0; });

    // The player leaves, as the match screen's X does.
    Party().ForceClosePartyMode(/*showError=*/false);

    ASSERT_TRUE(Settle([] { return GameManager::IsInDefaultMode() && !IsRejoining(); }, 10.f));
    EXPECT_FALSE(Reaches(ConnectionLost, 20.f)) << "past the rejoin's own limit";
    EXPECT_EQ(closes, 1);
    ExpectOrdinaryRefresh();
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

TEST_F(PartyRejoinJourney, AConnectionThatFallsSilentIsNoticedAndRejoined) {
    StartAForcedOnlineMatch();
    const int before = VerifiedTick();
    // As the debug menu's drop: nothing goes out or comes in, and the service keeps the seat active meanwhile.
    ServiceController::Get<MultiplayerRoomService>()->Client()->SimulateConnectionLoss();

    ASSERT_TRUE(Settle([] { return IsRejoining(); }, 15.f)) << "the relay's silence is noticed";
    ASSERT_TRUE(Settle([] { return !IsRejoining(); }, 30.f));
    ASSERT_TRUE(Verifies());
    EXPECT_TRUE(Match()->Runner()->IsOnline());
    EXPECT_GT(VerifiedTick(), before);
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

TEST_F(PartyRejoinJourney, APlayerWhoRejoinsWhileDeadSeesTheCountdownToComingBack) {
    StartAForcedOnlineMatch();
    // Long enough to be waiting still when the match is back.
    SROptions{}.SetRespawnTime(20.f);
    const auto isDead = [] {
        const Simulation::Frame* frame = Match()->VerifiedFrame();
        for (const Simulation::Entity player : frame->Filter<Simulation::RespawnState>()) {
            if (Simulation::EntityHelpers::IsLocalPlayer(*frame, player)) {
                return true;
            }
        }
        return false;
    };
    // Straight on, out of the land, until the player falls.
    _game->Steer(0.f);
    const bool died = Settle(isDead, 300.f);
    _game->Steer(std::nullopt);
    ASSERT_TRUE(died);

    DropTheConnection();

    ASSERT_TRUE(Settle([] { return IsRejoining(); }, 5.f));
    ASSERT_TRUE(Settle([] { return !IsRejoining(); }, 30.f));
    ASSERT_TRUE(isDead());
    Look("dead-after-rejoin");
    EXPECT_TRUE(Reaches("Back in", 2.f)) << "the countdown of a death from before the rejoin";
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

TEST_F(PartyRejoinJourney, ADropWhileTheConnectivityPopupHoldsTheGameIsStillRejoined) {
    StartAForcedOnlineMatch(/*pastTheFirstGame=*/true);
    Reachability::SetOnline(false);
    // The gate notices within seconds, and holds the game's clock while it shows.
    ASSERT_TRUE(Settle([] { return Time::Scale() == 0.f; }, 10.f)) << "the connectivity popup shows";
    Look("connectivity-popup");

    DropTheConnection();

    ASSERT_TRUE(Settle([] { return IsRejoining(); }, 5.f)) << "the match's connection is watched in real time";
    // The rejoin waits for the internet, behind its overlay.
    EXPECT_FALSE(Settle([] { return !IsRejoining(); }, 2.f));
    Look("rejoin-waiting");
    Reachability::SetOnline(true);
    if (Settle([] { return Verifies() && Match()->Runner()->IsCatchingUp(); }, 10.f)) {
        Look("rejoin-catching-up");
    }
    ASSERT_TRUE(Settle([] { return !IsRejoining(); }, 30.f));
    ASSERT_TRUE(Verifies()) << "the rejoin ended in the match, not out of it";
    EXPECT_TRUE(Match()->Runner()->IsOnline());
    EXPECT_EQ(Time::Scale(), 1.f) << "the game's clock runs again";
    const int rejoinedAt = VerifiedTick();
    EXPECT_TRUE(Settle([&] { return VerifiedTick() > rejoinedAt + 60; }, 60.f)) << "and the match goes on";
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

TEST_F(PartyRejoinJourney, ATeamBattleRejoinedAfterAFriendLeftStillShowsTheFriendInTheResults) {
    ConfigureVariant("party-team-battle");
    PartyModeService::DebugOverrideMatchTimeSeconds = 25;
    ASSERT_TRUE(StartWithAFriend([] { return State() && State()->Assets() && Match() && Match()->Runner(); },
                                 MultiplayerGameMode::TeamBattle));
    FriendPlaysTheMatch();
    const auto friendEntry = []() -> const Simulation::LeaderboardEntry* {
        const Simulation::Frame* frame = Verifies() ? Match()->VerifiedFrame() : nullptr;
        const auto* board = frame ? frame->TryGetSingleton<Simulation::Leaderboard>() : nullptr;
        if (!board) {
            return nullptr;
        }
        for (const auto& entry : board->Entries) {
            if (entry.Name.View() == "Friend") {
                return &entry;
            }
        }
        return nullptr;
    };
    const auto remembered = [&] {
        const auto controller = ServiceController::TryGet<PartyModeGameplayController>();
        return controller && friendEntry() &&
               controller->TeamIdByPlayerIdentity().contains(
                   PartyModeGameplayController::GetPlayerIdentityKey(*friendEntry()));
    };
    // Until the match has seen the friend's team.
    ASSERT_TRUE(Play([&] { return remembered() && VerifiedTick() > 3 * 60; }, 120.f));

    // The friend leaves the match for good.
    _friendMatch->Shutdown();
    _friendMatch.reset();
    ASSERT_TRUE(Play([&] { return friendEntry() && !friendEntry()->PlayerEntity; }, 30.f));
    DropTheConnection();
    ASSERT_TRUE(Play([] { return IsRejoining(); }, 5.f));
    ASSERT_TRUE(Play([] { return !IsRejoining(); }, 30.f));
    ASSERT_TRUE(Verifies());

    const auto results = [] {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::TeamBattleResultsScreen>();
    };
    ASSERT_TRUE(Play([&] { return static_cast<bool>(results()); }, 400.f));
    const auto& rows = results()->Data().Leaderboard;
    const auto gone = std::ranges::find(rows, std::string("Friend"), &GameResultEntry::Name);
    ASSERT_NE(gone, rows.end()) << "the friend played for a team until leaving";
    EXPECT_TRUE(gone->IsDisconnected);
    const auto local = std::ranges::find_if(rows, &GameResultEntry::IsLocalPlayer);
    ASSERT_NE(local, rows.end());
    EXPECT_EQ(gone->TeamId, local->TeamId) << "friends play on one side";
    _game->Wait(1.f);
    Look("results-with-the-friend-gone");
}

/// The save's folder turns into a file as the party's match loads: the disk refuses every write from then on.
TEST_F(PartyRejoinJourney, ASaveRefusedAsThePartysMatchLoadsIsToldOnItsResults) {
    PartyModeService::DebugOverrideMatchTimeSeconds = 20;
    ASSERT_TRUE(StartWithAFriend([] { return State() != nullptr; }));
    const std::filesystem::path save = Paths::DataDirectory();
    // Whatever the match writes finds no folder either: its analytics, and its replay if it ends before the save
    // comes back.
    int refused = 0;
    const Log::Listener listener([&](LogType type, std::string_view message) {
        refused += type == LogType::Error && message.find(save.string()) != std::string_view::npos;
    });
    std::filesystem::rename(save, save.string() + ".away");
    Files::Replace(save, "not a folder");
    Preferences::SaveInBackground();
    const auto told = [this] { return Shows("Progress not saved"); };
    const auto results = [] {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<PartyGameEndScreen>();
    };
    ASSERT_FALSE(Play([&] { return told() || (State()->Assets() && Match() && Match()->Runner()); }, 30.f) && told())
        << "told over the match on its way in";
    FriendPlaysTheMatch();
    EXPECT_FALSE(Play([&] { return told() || static_cast<bool>(results()); }, 400.f) && told())
        << "told over the match";
    EXPECT_TRUE(Play(told, 5.f)) << "told on the results";
    EXPECT_TRUE(results());
    Look("save-failed-on-the-partys-results");
    _game->Tap("Dialog/Canvas/Panel/Row/Continue");
    std::filesystem::remove(save);
    std::filesystem::rename(save.string() + ".away", save);
    EXPECT_TRUE(Preferences::Save());
    EXPECT_GE(refused, 1);
    ExpectErrors(refused);
}

/// A party of four whose two other guests close their games in the lobby: one as the game closes, leaving its room,
/// and one killed, whose connection just ends. The friend stays and plays.
class PartyGuestsWhoCloseJourney : public PartyRejoinJourney {
protected:
    struct Guest {
        Server::TestServer::DeviceSession Who;
        std::string Name;
        Ref<RoomClient> Client = MakeRef<RoomClient>();
    };

    PartyGuestsWhoCloseJourney()
        : _closes{_server.SignInDevice("device-of-bruno"), "Bruno"},
          _killed{_server.SignInDevice("device-of-chiara"), "Chiara"} {}

    ~PartyGuestsWhoCloseJourney() override {
        _closes.Client = {};
        _killed.Client = {};
    }

    bool SettleAll(const std::function<bool()>& condition, float limitSeconds) {
        return Play(
            [&] {
                for (Guest* guest : {&_closes, &_killed}) {
                    guest->Client->Service();
                }
                return condition();
            },
            limitSeconds);
    }

    void GuestJoins(Guest& guest) {
        Enters(*guest.Client, guest.Who, Party().PartyRoom(), /*joinOnly=*/true);
        guest.Client->SetNickname(guest.Name);
    }

    static std::vector<std::string> PedestalUsers() {
        std::vector<std::string> users;
        for (const auto& pedestal : Lobby()->LayoutManager()->Pedestals()) {
            if (pedestal->CurrentState() != PartyPlayerState::Default && !pedestal->IsBot) {
                users.push_back(pedestal->UserId());
            }
        }
        return users;
    }

    Guest _closes;
    Guest _killed;
};

TEST_F(PartyGuestsWhoCloseJourney, TheHostsLobbyDropsThemAtOnceAndTheMatchNamesOnlyThoseWhoPlay) {
    PartyModeService::DebugOverrideMatchTimeSeconds = 20;
    OpenHomeAsGuest();
    OpenOwnLobby();
    FriendJoins();
    _friendClient->SetNickname("Ana");
    GuestJoins(_closes);
    GuestJoins(_killed);
    ASSERT_TRUE(SettleAll([&] { return Party().PlayersInParty().size() == 4 && PedestalUsers().size() == 4; }, 20.f));
    ASSERT_TRUE(SettleAll([&] { return Shows("Bruno"); }, 5.f));
    Look("lobby-of-four");

    // Closing a game leaves the room; a game that is killed leaves only its connection to end, and keeps its seat.
    _closes.Client->LeaveRoom(false);
    _closes.Client->Disconnect();
    _killed.Client->Disconnect();
    ASSERT_TRUE(SettleAll([&] { return Party().PlayersInParty().size() == 2 && PedestalUsers().size() == 2; }, 3.f))
        << "gone within a few seconds, not when the room gives up the seat";
    EXPECT_THAT(PedestalUsers(), testing::UnorderedElementsAre(Session().UserId(), _friend.UserId));
    EXPECT_THAT(Party().ExpectedReturningPlayers(), ElementsAre(_killed.Who.UserId)) << "the seat is kept for a while";
    EXPECT_TRUE(Party().AwaitedReturningPlayers().empty()) << "but nobody is waited for";
    SettleAll([] { return false; }, 1.f);
    EXPECT_FALSE(Shows("Bruno"));
    EXPECT_FALSE(Shows("Chiara"));
    Look("lobby-after-two-guests-closed");

    // With the friend ready, the start asks about nobody.
    _friendClient->SetLocalPlayerProperties({{PartyRoomKeys::Ready, true}});
    ASSERT_TRUE(SettleAll([&] { return IsReady(_friend.UserId); }, 10.f));
    EXPECT_FALSE(PressStart()) << "nobody who left is waited for";
    const auto intro = [] {
        const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::PartyGameplayView>();
        return screen ? screen->Owner().GetInChildren<Online::PaintBrawlMatchIntroView>(Search::IncludeInactive)
                      : nullptr;
    };
    bool filled = false;
    ASSERT_TRUE(SettleAll(
        [&] {
            const RoomState* room = _friendClient->CurrentRoom();
            if (!filled && room && room->Properties.contains(PartyRoomKeys::Bots)) {
                _friendClient->SetLocalPlayerProperties({{PartyRoomKeys::RoomFilled, true}});
                filled = true;
            }
            return State() && State()->Assets() && Match() && Match()->Runner();
        },
        30.f));
    FriendPlaysTheMatch("Ana");
    ASSERT_TRUE(SettleAll([&] { return intro() && intro()->IsShown(); }, 30.f));
    const std::vector<std::string> cards = intro()->ShownNames();
    EXPECT_EQ(intro()->LeftShown() + intro()->RightShown(), 6);
    EXPECT_THAT(cards, testing::Contains("Ana"));
    EXPECT_THAT(cards, testing::Not(testing::Contains("Bruno")));
    EXPECT_THAT(cards, testing::Not(testing::Contains("Chiara")));

    const auto results = [] {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<PartyGameEndScreen>();
    };
    ASSERT_TRUE(SettleAll([&] { return static_cast<bool>(results()); }, 400.f));
    const auto& rows = results()->Data().Leaderboard;
    EXPECT_EQ(std::ranges::count_if(rows, &GameResultEntry::IsRealPlayer), 2) << "the host and the friend";
    std::vector<std::string> named;
    for (const GameResultEntry& row : rows) {
        if (!row.IsLocalPlayer) {
            named.push_back(row.Name);
        }
    }
    std::vector<std::string> others(cards.begin(), cards.end());
    std::erase(others, cards.front());
    EXPECT_THAT(named, testing::UnorderedElementsAreArray(others)) << "the cards name whoever the results rank";
}

TEST_F(PartyJourney, AGuestWhoClosesTheGameLeavesTheHostsRoomAtOnce) {
    JoinAsGuestOfAFriendHosting("room-of-a-friend-who-hosts");
    std::optional<bool> keptSeat;
    _friendClient->PlayerLeftRoom.Subscribe(_friendClient.Get(),
                                            [&](const RoomPlayer& player) { keptSeat = player.IsInactive; });
    _game->Quit();
    const auto closed = std::chrono::steady_clock::now();
    while (!keptSeat && std::chrono::steady_clock::now() - closed < std::chrono::seconds(5)) {
        _friendClient->Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(keptSeat.has_value()) << "the host heard of it at once";
    EXPECT_FALSE(*keptSeat) << "a closed game takes no seat back: its next start forgets it";
}

/// The lobby as friends join and leave, at the sizes that a layout must hold: phones, and windows wider than a phone.
class PartyLobbyAtSizesJourney : public PartyJourney, public testing::WithParamInterface<Vector2Int> {
protected:
    PartyLobbyAtSizesJourney() { _screenSize = GetParam(); }

    void Shot(std::string_view moment) {
        Look(std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y) + "-" + std::string(moment));
    }

    /// Every button and text, and the row with its shores and crowd, stand within a phone's width in the middle of
    /// the screen, where a wider window leaves the backdrop alone around them.
    void ExpectWithinAPhonesWidth() {
        const Vector2 window{static_cast<float>(GetParam().x), static_cast<float>(GetParam().y)};
        const float scale = std::min(window.x / Kit::Theme::ScreenWidth, window.y / Kit::Theme::ScreenHeight);
        const float left = (window.x - Kit::Theme::ScreenWidth * scale) * 0.5f - 1.f;
        const float right = window.x - left;
        for (const auto& seen : {CanvasQuery::Buttons(), CanvasQuery::Texts()}) {
            for (const CanvasSighting& each : seen) {
                EXPECT_GE(each.rect.x, left) << each.path << " \"" << each.text << "\"";
                EXPECT_LE(each.rect.XMax(), right) << each.path << " \"" << each.text << "\"";
            }
        }
        Node& screen = Lobby()->Owner();
        const Rect whole = RectTransform::Of(screen).ExtentIn(screen);
        for (const char* name : {"Content/Stage", "Content/Parallax"}) {
            const Handle<Node> found = screen.Find(name);
            ASSERT_TRUE(found) << name;
            const Rect extent = RectTransform::Of(*found).ExtentIn(screen);
            EXPECT_GE(extent.x, whole.Center().x - Kit::Theme::ScreenWidth * 0.5f - 1.f) << name;
            EXPECT_LE(extent.XMax(), whole.Center().x + Kit::Theme::ScreenWidth * 0.5f + 1.f) << name;
        }
    }
};

TEST_P(PartyLobbyAtSizesJourney, TheTrophyBonusShowsOnceAFriendIsInAndGoesWhenTheyLeave) {
    ConfigureVariant("party-modes");
    OpenHomeAsGuest();
    OpenOwnLobby();
    ASSERT_TRUE(Settle([] { return static_cast<bool>(Lobby()); }));
    _game->Wait(1.f);
    // What a party match pays on top of its trophies is what the lobby shows.
    int paid = 0;
    PartyTrophiesFormula::ComputeForMatchWithBonus(1, 2, /*isOnlineGame=*/true, MultiplayerGameMode::PaintBrawl, paid);
    ASSERT_EQ(paid, 3);
    const std::string bonus = "+" + std::to_string(paid);
    EXPECT_FALSE(Shows(bonus)) << "alone, there is no bonus";
    Shot("alone");

    FriendJoins();
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 2; }));
    Settle([] { return false; }, 0.5f);
    EXPECT_TRUE(Shows(bonus)) << "a friend brings the bonus";
    Shot("with-a-friend");

    _friendClient->LeaveRoom(false);
    _friendClient->Disconnect();
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 1; }));
    Settle([] { return false; }, 0.5f);
    EXPECT_FALSE(Shows(bonus)) << "and leaves with them";
}

TEST_P(PartyLobbyAtSizesJourney, TheHostAloneWithAFriendAndWithFourKeepsToAPhonesWidth) {
    ConfigureVariant("party-modes");
    OpenHomeAsGuest();
    OpenOwnLobby();
    ASSERT_TRUE(Settle([] { return static_cast<bool>(Lobby()); }));
    Settle([] { return false; }, 1.5f);
    ExpectWithinAPhonesWidth();
    Shot("page-alone");

    FriendJoins();
    _friendClient->SetNickname("Ana");
    _friendClient->SetLocalPlayerProperties({{PartyRoomKeys::Skin, std::string("FROG")}});
    ASSERT_TRUE(Settle([&] { return Party().PlayersInParty().size() == 2; }));
    Settle([] { return false; }, 1.5f);
    ExpectWithinAPhonesWidth();
    Shot("page-two");

    std::vector<Ref<RoomClient>> others;
    for (const auto& [name, skin] : {std::pair{"Bea", "STRAWBERRY"}, {"Cid", "CUBE"}}) {
        const auto session = _server.SignInDevice(std::string("device-of-") + name);
        Enters(*others.emplace_back(MakeRef<RoomClient>()), session, Party().PartyRoom(), /*joinOnly=*/true);
        others.back()->SetNickname(name);
        others.back()->SetLocalPlayerProperties({{PartyRoomKeys::Skin, std::string(skin)}});
    }
    const auto serviceOthers = [&] {
        for (const auto& other : others) {
            other->Service();
        }
    };
    ASSERT_TRUE(Settle([&] {
        serviceOthers();
        return Party().PlayersInParty().size() == 4;
    }));
    Settle(
        [&] {
            serviceOthers();
            return false;
        },
        1.5f);
    ExpectWithinAPhonesWidth();
    Shot("page-four");
}

INSTANTIATE_TEST_SUITE_P(Sizes, PartyLobbyAtSizesJourney,
                         testing::Values(Vector2Int{540, 960}, Vector2Int{390, 844}, Vector2Int{720, 1280},
                                         Vector2Int{1280, 720}, Vector2Int{1920, 1080}, Vector2Int{2560, 1080}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

/// A player with a lobby of his own open, its room made, takes a friend's invitation: the friend stays the host of the
/// party through the match and after it, in the room that the friend named for the next game.
TEST_F(PartyJourney, AGuestWhoHeldALobbyOfHisOwnLeavesTheNextRoomToTheHost) {
    OpenHomeAsGuest();
    ASSERT_NO_FATAL_FAILURE(OpenOwnLobby());
    ASSERT_TRUE(Party().IsCurrentHost());
    const std::string nextRoom = "next-room-of-a-friend";
    ThirdMember third{_server.SignInDevice("device-of-another-friend")};
    ASSERT_NO_FATAL_FAILURE(JoinAPartyOfThree("room-of-a-friend", nextRoom, third));
    ASSERT_TRUE(Lobby());
    EXPECT_FALSE(Lobby()->IsHost());

    Party().RecreateRoom();
    ASSERT_TRUE(Settle([&] { return Party().PartyRoom() == nextRoom && Party().RoomCoordinator().IsInRoom(); }, 20.f));
    // Alone in the next room, waiting for the others: friends must not read this player as back home, or a master
    // who reads it gives him up and takes the party.
    EXPECT_NE(Presence().Type, PlayerActivityType::Online);
    ASSERT_NO_FATAL_FAILURE(TheOthersComeToTheNextRoom(nextRoom, third));
    const Ref<RoomClient> host = _friendClient;
    EXPECT_TRUE(Settle(
        [&] {
            third.Client->Service();
            const RoomPlayer* self = host->LocalPlayer();
            return self && host->CurrentRoom()->MasterClientActorNumber == self->ActorNumber;
        },
        3.f))
        << "the host holds the room";
    Settle(
        [&] {
            third.Client->Service();
            return false;
        },
        2.f);
    EXPECT_EQ(Party().CurrentHostId(), _friend.UserId);
    ASSERT_TRUE(Lobby());
    EXPECT_FALSE(Lobby()->IsHost());
}

// The friend who hosts told friends "Online" while he came back from the match alone, as his game did; the player, who
// held a lobby of his own before he joined, reaches the next room first and reads it there.
TEST_F(PartyJourney, AGuestFirstInTheNextRoomWhoReadsTheHostOnlineLeavesThePartyToHimAndSendsNobodyHome) {
    OpenHomeAsGuest();
    ASSERT_NO_FATAL_FAILURE(OpenOwnLobby());
    auto& friends = *ServiceController::Get<FriendsService>();
    Server::TestPeer host(_server.Url(), _server.Key(), "device-of-a-friend");
    ASSERT_EQ(host.UserId(), _friend.UserId);
    host.SendFriendRequest(Session().UserId());
    const Task<> told = friends.UpdateFriendsList({});
    ASSERT_TRUE(Settle([&] { return told.IsCompleted(); }));
    const Task<> accepting = friends.AcceptFriendRequest(host.UserId(), {});
    ASSERT_TRUE(Settle([&] { return accepting.IsCompleted() && friends.GetFriend(host.UserId()); }));
    const std::string nextRoom = "next-room-of-a-friend";
    ThirdMember third{_server.SignInDevice("device-of-another-friend")};
    ASSERT_NO_FATAL_FAILURE(JoinAPartyOfThree("room-of-a-friend", nextRoom, third));

    // The match is over: the host is on his way back and reads "Online" to his friends.
    host.Ping();
    const Task<> read = friends.UpdateFriendsList({});
    ASSERT_TRUE(Settle([&] { return read.IsCompleted(); }));
    ASSERT_EQ(PlayerActivityService::GetFriendStatus(friends.GetFriend(host.UserId())->Player).Type,
              PlayerActivityType::Online);
    Party().RecreateRoom();
    ASSERT_TRUE(Settle([&] { return Party().PartyRoom() == nextRoom && Party().RoomCoordinator().IsInRoom(); }, 20.f));
    ASSERT_TRUE(Party().RoomCoordinator().IsMaster()) << "the player made the next room";
    Settle([] { return false; }, 1.f);

    ASSERT_NO_FATAL_FAILURE(TheOthersComeToTheNextRoom(nextRoom, third));
    host.Ping(nextRoom);
    // A few polls of the friends list and of the players expected back.
    Settle(
        [&] {
            third.Client->Service();
            return false;
        },
        12.f);
    const RoomPlayer* self = _friendClient->LocalPlayer();
    ASSERT_TRUE(self && _friendClient->CurrentRoom());
    EXPECT_EQ(_friendClient->CurrentRoom()->MasterClientActorNumber, self->ActorNumber) << "the host holds the room";
    EXPECT_EQ(Party().CurrentHostId(), _friend.UserId) << "one host";
    ASSERT_TRUE(Lobby());
    EXPECT_FALSE(Lobby()->IsHost());
    EXPECT_FALSE(Party().RoomCoordinator().IsKicked(_friend.UserId));
    EXPECT_FALSE(Party().RoomCoordinator().IsKicked(third.Who.UserId));
    EXPECT_EQ(Party().PlayersInParty().size(), 3u) << "nobody sent home";
}

/// The host's game died in the match's last seconds: the player, home after the results, finds the party gone once the
/// wait for the others has run out, and is told so at the home it stands on, which opens no second time.
TEST_F(PartyJourney, AGuestHomeFromAMatchWhoseHostDiedIsToldThePartyIsGoneAtTheHomeItStandsOn) {
    OpenHomeAsGuest();
    const std::string nextRoom = "next-room-of-a-friend";
    ThirdMember third{_server.SignInDevice("device-of-another-friend")};
    ASSERT_NO_FATAL_FAILURE(JoinAPartyOfThree("room-of-a-friend", nextRoom, third));
    _friendClient->Disconnect();
    third.Client->Disconnect();
    ServiceController::Get<HomeController>()->Open(HomeOpeningOrigin::LevelEnd);
    ASSERT_TRUE(Settle([] { return !!ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>(); }));
    PlayerActivityStatus status = PlayerActivityStatus::CreateBetweenGames(Party().PartyRoom(), "VovedAdezid");
    status.LastSeen = DateTime::UtcNow().ToUnixSeconds() - 121;
    ServiceController::Get<PlayerActivityService>()->SetCurrentStatus(status);

    Party().RecreateRoom();
    EXPECT_TRUE(Reaches("Oops! Party no longer available."));
    Settle([] { return false; }, 3.f);
    EXPECT_TRUE(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>());
    for (const std::string& warning : _warnings.Seen()) {
        EXPECT_EQ(warning.find("already open"), std::string::npos) << warning;
    }
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

// A guest whose host closed the game, and its server with it, was told "Connection lost! Please try again." and logged
// "Join failed … No internet" as the lobby tried to get back in, with the network there all along. It is told that
// the game can't reach the server, in its own words.
TEST_F(PartyJourney, AGuestWhoseHostsServerWentAwayIsToldItIsTheServerNotTheNetwork) {
    Reachability::FollowDesktop();
    ASSERT_NO_FATAL_FAILURE(JoinAsGuestOfAFriendHosting("room-of-a-friend"));
    ASSERT_TRUE(Settle([] { return static_cast<bool>(Lobby()); }));
    const LoggedWarnings warnings;
    _friendClient->Disconnect();
    _server.Stop();
    const ToldOfTheServer told = WatchWhatTheGuestIsTold("Connection lost! Please try again.", 20.f);
    EXPECT_TRUE(told.server) << "the guest was not told that the server can't be reached";
    EXPECT_FALSE(told.instead) << "the guest was told to try again at once";
    EXPECT_TRUE(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>());
    EXPECT_TRUE(std::ranges::none_of(warnings.Seen(), [](const std::string& warning) {
        return warning.find("No internet") != std::string::npos;
    })) << fmt::format("{}", fmt::join(warnings.Seen(), "\n"));
    Reachability::FollowDesktop(false);
    Reachability::ReportServiceAnswered();
}

// A guest whose host closed the game saw "You are the host now!" as the host's leave reached its server, and a
// moment later, as that server ended with the host's game, was sent home: it hosted nothing. The server's end a
// moment after its host's leave tells the guest only that the server can't be reached.
TEST_F(PartyJourney, AGuestWhoseHostLeftWithItsServerIsNotToldThatItHostsNow) {
    Reachability::FollowDesktop();
    ASSERT_NO_FATAL_FAILURE(JoinAsGuestOfAFriendHosting("room-of-a-friend"));
    ASSERT_TRUE(Settle([] { return static_cast<bool>(Lobby()); }));
    _friendClient->LeaveRoom(false);
    bool toldItHosts = false;
    Settle(
        [&] {
            toldItHosts = toldItHosts || Shows("You are the host now!");
            return false;
        },
        0.3f);
    _server.Stop();
    const ToldOfTheServer told = WatchWhatTheGuestIsTold("You are the host now!", 20.f);
    EXPECT_TRUE(told.server) << "the guest was not told that the server can't be reached";
    EXPECT_FALSE(toldItHosts || told.instead) << "the guest was told that it hosts a party that ended with its server";
    EXPECT_TRUE(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>());
    Reachability::FollowDesktop(false);
    Reachability::ReportServiceAnswered();
}

// A guest whose host left the lobby while the server plays on hosts the party, and is told so.
TEST_F(PartyJourney, AGuestWhoseHostLeftTheLobbyIsToldItHostsNow) {
    ASSERT_NO_FATAL_FAILURE(JoinAsGuestOfAFriendHosting("room-of-a-friend"));
    ASSERT_TRUE(Settle([] { return static_cast<bool>(Lobby()); }));
    _friendClient->LeaveRoom(false);
    EXPECT_TRUE(Settle([&] { return Shows("You are the host now!"); }, 5.f));
    EXPECT_TRUE(Party().IsCurrentHost());
}

/// A party whose server's process stops (SIGSTOP) and goes on again: relays in front of its backend and of its rooms
/// that stop as the process would, taking connections and saying nothing. The friend who hosts reaches it directly.
class HungServerPartyJourney : public PartyJourney {
protected:
    HungServerPartyJourney() : _backend(Server::PortOf(_server.Url())), _rooms(Server::PortOf(_server.RoomsAddress())) {
        setenv("CORVEL_BACKEND_HOST", fmt::format("https://127.0.0.1:{}", _backend.Number()).c_str(), /*replace=*/1);
        setenv("CORVEL_ROOMS_HOST", fmt::format("127.0.0.1:{}", _rooms.Number()).c_str(), /*replace=*/1);
    }
    ~HungServerPartyJourney() override {
        Stop();
        unsetenv("CORVEL_ROOMS_HOST");
        Reachability::FollowDesktop(false);
        Reachability::ReportServiceAnswered();
    }

    void Hang() {
        _backend.HoldAll();
        _rooms.HoldAll();
    }

    Server::HoldingRelay _backend;
    Server::HoldingRelay _rooms;
};

// A guest whose host's server hung in the lobby was sent home with "Servers are busy! Try again.", an error logged:
// the rooms' handshake that ran out of time counted as a wrong address, the game's own bug; and each of its tries to
// get back in warned. It is told that the game can't reach the server, and the party's end is said once.
TEST_F(HungServerPartyJourney, AGuestWhoseHostsServerHangsIsToldItIsTheServerOnce) {
    Reachability::FollowDesktop();
    ASSERT_NO_FATAL_FAILURE(JoinAsGuestOfAFriendHosting("room-of-a-friend"));
    ASSERT_TRUE(Settle([] { return static_cast<bool>(Lobby()); }));
    const LoggedWarnings warnings;
    Hang();
    const ToldOfTheServer told = WatchWhatTheGuestIsTold("Servers are busy! Try again.", 40.f);
    EXPECT_TRUE(told.server) << "the guest was not told that the server can't be reached";
    EXPECT_FALSE(told.instead) << "the guest was told that the servers are busy";
    EXPECT_TRUE(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>());
    const auto ofTheParty = std::ranges::count_if(warnings.Seen(), [](const std::string& warning) {
        return warning.find("[PartyMode]") != std::string::npos ||
               warning.find("[MultiplayerRoomService]") != std::string::npos;
    });
    EXPECT_EQ(ofTheParty, 1) << fmt::format("{}", fmt::join(warnings.Seen(), "\n"));
    _backend.Release();
    _rooms.Release();
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

/// The friend hosts the party on his own server, and his game starts a match with the player as its guest, and plays
/// it through the relay; then his game dies, and the server with it.
class AHostWhoseGameDiesJourney : public PartyRejoinJourney, public testing::WithParamInterface<MultiplayerGameMode> {
public:
    static std::string ModeName(const testing::TestParamInfo<MultiplayerGameMode>& info) {
        return info.param == MultiplayerGameMode::TeamBattle ? "TeamBattle" : "PaintBrawl";
    }

protected:
    static constexpr int MatchSeconds = 20;
    static constexpr int Bots = 4;

    AHostWhoseGameDiesJourney() { Reachability::FollowDesktop(); }
    ~AHostWhoseGameDiesJourney() override {
        Reachability::FollowDesktop(false);
        Reachability::ReportServiceAnswered();
    }

    /// The friend's game starts the match as the host's does: the mode, the start with the bots, and once every
    /// member has announced them, the settings and the load signal.
    void TheHostStartsAMatch(MultiplayerGameMode mode) {
        if (mode == MultiplayerGameMode::TeamBattle) {
            ConfigureVariant("party-team-battle");
        }
        ASSERT_NO_FATAL_FAILURE(JoinAsGuestOfAFriendHosting("room-of-a-friend-who-hosts"));
        _friendClient->SetNickname("Ana");
        _friendClient->SetRoomProperties({{PartyRoomKeys::GameMode, static_cast<std::uint8_t>(mode)}});
        ASSERT_TRUE(Settle([&] { return ServiceController::Get<PartyModeSelector>()->CurrentGameMode() == mode; }));
        Party().SetMyselfReady(true);
        _friendClient->SetLocalPlayerProperties({{PartyRoomKeys::Ready, true}});
        const auto seen = [this](const char* key) {
            const RoomState* room = _friendClient->CurrentRoom();
            return room && std::ranges::any_of(room->Players, [key](const auto& player) {
                       return !player.second.IsLocal && RoomValues::IsTrue(player.second.Properties, key);
                   });
        };
        ASSERT_TRUE(Settle([&] { return seen(PartyRoomKeys::Ready); })) << "the host sees the player ready";

        const bool teams = mode == MultiplayerGameMode::TeamBattle;
        Json bots = Json::MakeArray();
        TeamBattleSeatsData seats;
        seats.Humans = {{.UserId = _friend.UserId, .TeamId = 0, .SlotIndex = 0},
                        {.UserId = Session().UserId(), .TeamId = 0, .SlotIndex = 1}};
        for (int bot = 0; bot < Bots; ++bot) {
            const int team = !teams ? -1 : bot == 0 ? 0 : 1;
            const int slot = !teams ? -1 : bot == 0 ? 2 : bot - 1;
            seats.Bots.push_back({.TeamId = team, .SlotIndex = slot});
            bots.Add(Json::MakeObject({{"PlayerNickname", Json(fmt::format("Bot {}", bot + 1))},
                                       {"SkinId", Json(SkinController::CubeSkin())},
                                       {"OutfitId", Json(std::string())},
                                       {"TeamId", Json(std::int64_t{team})},
                                       {"TeamSlotIndex", Json(std::int64_t{slot})}}));
        }
        _friendClient->SetRoomProperties({{PartyRoomKeys::Start, true}, {PartyRoomKeys::Bots, bots.Dump()}});
        ASSERT_TRUE(Settle([&] { return seen(PartyRoomKeys::RoomFilled); }, 30.f)) << "the player announced the bots";
        _friendClient->SetLocalPlayerProperties({{PartyRoomKeys::RoomFilled, true}});
        using namespace PartyRoomKeys;
        _friendClient->SetRoomProperties({
            {MatchTime, std::int32_t{MatchSeconds}},
            {RespawnTime, std::int32_t{3}},
            {AllowOwnTrailHit, true},
            {ConstantRotationSpeedEnabled, false},
            {ConstantRotationSpeedMultiplier, 1.f},
            {TeamBattleTeamCount, std::int32_t{2}},
            {TeamBattlePlayersPerTeam, std::int32_t{3}},
            {TeamBattleWinPercent, std::int32_t{65}},
            {TeamBattleSeats, teams ? seats.ToJson() : std::string()},
            {PlayerMoveSpeed, 10.f},
            {SpeedIncreaseOnKill, 0.5f},
            {MaxSpeed, 14.f},
            {EdgeSlide, true},
            {FriendlyBotHandicap, teams ? 1.f : 0.f},
            {HandicapAwareness, true},
            {ArenaSize, std::int64_t{30} << 16},
            {ArenaSegments, std::int32_t{128}},
            {ArenaName, std::string("circle_128")},
            {TotalPlayers, std::int32_t{2 + Bots}},
            {LoadSimulation, true},
        });
        ASSERT_TRUE(Settle([] { return State() && State()->Assets() && Match() && Match()->Runner(); }, 30.f));
        ASSERT_NO_FATAL_FAILURE(FriendPlaysTheMatch("Ana"));
    }

    /// Seconds of the match's clock left on the verified frame.
    static float SecondsLeft() {
        const Simulation::Frame* frame = Verifies() ? Match()->VerifiedFrame() : nullptr;
        const auto* timer = frame ? frame->TryGetSingleton<Simulation::MatchTimer>() : nullptr;
        return timer ? static_cast<float>(timer->TotalTicks - timer->ElapsedTicks) / 60.f : 1e9f;
    }

    static std::vector<GameResultEntry> Results() {
        const auto ui = ServiceController::Get<UIController>();
        if (const auto brawl = ui->TryGetCurrentScreen<PartyGameEndScreen>()) {
            return brawl->Data().Leaderboard;
        }
        if (const auto battle = ui->TryGetCurrentScreen<Online::TeamBattleResultsScreen>()) {
            return battle->Data().Leaderboard;
        }
        return {};
    }
};

// The host's game was killed five seconds before the end of a match: its guests went home within three seconds under
// "Connection lost! Please try again.", with no results and no trophies for the 55 s played. A guest keeps the match
// as it stood, its results and its trophies, kept to send once that server answers, and is told the server is gone.
TEST_P(AHostWhoseGameDiesJourney, FiveSecondsBeforeTheEndTheGuestKeepsTheMatchAsItStood) {
    ASSERT_NO_FATAL_FAILURE(TheHostStartsAMatch(GetParam()));
    ASSERT_TRUE(Play([] { return SecondsLeft() <= 5.f; }, 120.f)) << "five seconds before the end";
    const int trophiesBefore = ServiceController::Get<PartyLeaderboardService>()->CurrentScore();
    const auto unsent = [] {
        return ServiceController::Get<LeaderboardService>()->GetUnsentPoints(
            std::string(PartyLeaderboardService::PartyConfigType));
    };
    const int unsentBefore = unsent();

    // The host's game, and the server that it ran, are killed.
    _friendMatch.reset();
    _server.Stop();

    bool toldToTryAgain = false;
    bool toldOfTheServer = false;
    const bool results = Play(
        [&] {
            toldToTryAgain = toldToTryAgain || Shows(ConnectionLost);
            toldOfTheServer = toldOfTheServer || Shows(ServerAway::Toast());
            return !Results().empty() && toldOfTheServer;
        },
        20.f);
    ASSERT_TRUE(results) << "the results of the match, and the word that the server is gone";
    EXPECT_FALSE(toldToTryAgain);
    const std::vector<GameResultEntry> rows = Results();
    EXPECT_EQ(rows.size(), 2u + Bots);
    EXPECT_EQ(std::ranges::count_if(rows, &GameResultEntry::IsRealPlayer), 2) << "the host is on them";
    EXPECT_EQ(std::ranges::count_if(rows, &GameResultEntry::IsLocalPlayer), 1);
    EXPECT_GT(unsent(), unsentBefore) << "the trophies wait for the server";
    EXPECT_GT(ServiceController::Get<PartyLeaderboardService>()->CurrentScore(), trophiesBefore);
    Play([] { return false; }, 0.6f);
    EXPECT_TRUE(Shows(ServerAway::Toast())) << "said over the results";
    Look(GetParam() == MultiplayerGameMode::TeamBattle ? "team-battle-whose-host-is-gone"
                                                       : "paint-brawl-whose-host-is-gone");

    // Nobody meets again in the host's next room: the results lead home.
    EXPECT_TRUE(Party().PartyRoom().empty()) << "the party is over";
    _game->Tap("Continue");
    ASSERT_TRUE(
        Settle([] { return !!ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>(); }, 15.f));
    Settle([] { return false; }, 3.f);
    EXPECT_TRUE(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>());
    EXPECT_FALSE(Shows(ConnectionLost));
    Look(GetParam() == MultiplayerGameMode::TeamBattle ? "home-after-a-team-battle" : "home-after-a-paint-brawl");
}

INSTANTIATE_TEST_SUITE_P(, AHostWhoseGameDiesJourney,
                         testing::Values(MultiplayerGameMode::PaintBrawl, MultiplayerGameMode::TeamBattle),
                         AHostWhoseGameDiesJourney::ModeName);

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

/// A host alone with the party's bots who presses nothing once the match has begun, match after match. The drop runs
/// straight on and leaves its zone at once: a rider of the rim whose first lap the bots cut, not a winner.
class IdlePartyJourney : public PartyJourney, public testing::WithParamInterface<MultiplayerGameMode> {};

TEST_P(IdlePartyJourney, AHostWhoPressesNothingSeldomWinsAPartyMatch) {
    const char* given = std::getenv("CORVEL_IDLE_PARTY_MATCHES");
    const int matches = given ? std::max(1, std::atoi(given)) : 3;
    const bool teams = GetParam() == MultiplayerGameMode::TeamBattle;
    if (teams) {
        ConfigureVariant("party-team-battle");
    }
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
    VandorStorage::SetBool(PartyPromoPopupView::RvUnlockedKey, true);
    const auto results = [] {
        const auto ui = ServiceController::Get<UIController>();
        if (const auto brawl = ui->TryGetCurrentScreen<PartyGameEndScreen>()) {
            return brawl->Data().Leaderboard;
        }
        if (const auto battle = ui->TryGetCurrentScreen<Online::TeamBattleResultsScreen>()) {
            return battle->Data().Leaderboard;
        }
        return std::vector<GameResultEntry>{};
    };
    int won = 0;
    int kills = 0;
    for (int match = 0; match < matches; ++match) {
        Party().OpenLobby(false);
        ASSERT_TRUE(_game->WaitUntil([] { return !Party().PartyRoom().empty() && Party().IsCurrentHost(); }, 20.f));
        ServiceController::Get<PartyModeSelector>()->Select(GetParam());
        Party().SetMyselfReady(true);
        ASSERT_TRUE(_game->WaitUntil([&] { return !results().empty(); }, 150.f));
        const std::vector<GameResultEntry> rows = results();
        const auto local = std::ranges::find_if(rows, &GameResultEntry::IsLocalPlayer);
        ASSERT_NE(local, rows.end());
        won += teams ? local->TeamId == rows.front().TeamId : local == rows.begin();
        kills += local->KillCount;
        std::cout << fmt::format("idle party match {} on {}: place {} of {}, {:.1f} %, {} kills\n", match + 1,
                                 Party().HostOwnedSettings.ArenaName, local - rows.begin() + 1, rows.size(),
                                 local->Score, local->KillCount);
        _game->Wait(3.f);
        _game->Tap("Continue");
        ASSERT_TRUE(_game->WaitUntil([] { return GameManager::IsInDefaultMode(); }, 20.f));
        ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Lobby()); }, 20.f));
    }
    std::cout << fmt::format("idle party {}: {} of {} won, {} kills\n", teams ? "team battle" : "paint brawl", won,
                             matches, kills);
    EXPECT_LE(won, std::max(1, matches / 3));
}

INSTANTIATE_TEST_SUITE_P(, IdlePartyJourney,
                         testing::Values(MultiplayerGameMode::PaintBrawl, MultiplayerGameMode::TeamBattle),
                         [](const testing::TestParamInfo<MultiplayerGameMode>& info) {
                             return std::string(info.param == MultiplayerGameMode::TeamBattle ? "TeamBattle"
                                                                                              : "PaintBrawl");
                         });

} // namespace
} // namespace Corvel
