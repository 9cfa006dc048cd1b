/*
 * Plays out how news from friends reaches a player whose game window is out of focus, against a
 * backend with other players acting as peers. A test signs in, sets the notification preferences,
 * moves the focus away, lets a peer act, and then calls Refresh so that the game fetches the news.
 * What the desktop shows is read from the driver's state, and a click on a notice is followed into
 * the game: a banner, a party or a message. Focus and preferences decide whether a notice appears,
 * so they are set before the Refresh that would raise it.
 */
#include "appservices/notifications/DesktopNotificationRelay.h"
#include "appservices/notifications/NotificationPermissionService.h"
#include "appservices/notifications/NotificationPlatform.h"
#include "core/services/ServiceController.h"
#include "engine/data/Json.h"
#include "engine/data/Preferences.h"
#include "engine/runtime/Application.h"
#include "journeys/BackendJourney.h"
#include "online/lobby/PartyScreenView.h"
#include "online/lobby/RoomInviteService.h"
#include "server/support/TestPeer.h"
#include "social/friends/FriendsService.h"
#include "social/notifications/LiveNotificationService.h"
#include "ui/framework/UIController.h"

#include <string>
#include <vector>

namespace Corvel {
namespace {

using Server::TestPeer;

/// News from friends that arrives while the player looks at another window.
class DesktopNotificationJourney : public BackendJourney {
protected:
    // Focus is held by Application and not by the fixture, and tests here may end with it away.
    // Setting it back keeps that from leaking into the next test.
    ~DesktopNotificationJourney() override { Application::SetFocused(true); }

    static FriendsService& Friends() { return *ServiceController::Get<FriendsService>(); }
    static RoomInviteService& Invites() { return *ServiceController::Get<RoomInviteService>(); }
    static LiveNotificationService& Banners() { return *ServiceController::Get<LiveNotificationService>(); }
    static std::string LocalId() { return Session().UserId(); }

    // Tests use the player's id and friends straight afterwards, so this waits for both the
    // session and the friends list. A failed ASSERT leaves only this helper; the calling test runs
    // on.
    void SignInAtHome() {
        OpenHome();
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady() && Friends().IsFriendsListLoaded(); }));
    }

    // Writes the stored answer directly, so no dialog has to be gone through.
    static void Allow() { Preferences::SetInt(NotificationPermissionService::NotificationAuthorizationKey, 1); }

    /// What the desktop shows now: `{id, title, text}` each.
    std::vector<Json> Notices() const { return _game->State()["notices"].Items(); }

    // The device id is built from the name, as in "device-of-Mika", so peers with different names
    // are different devices to the server. The peer also reports the same client version as the
    // game.
    TestPeer Peer(const std::string& name) const {
        TestPeer peer(_server.Url(), _server.Key(), "device-of-" + name);
        peer.SetProfile(name, "");
        peer.SetClientVersion(Application::Version);
        return peer;
    }

    // Fetches friends first and invites second, running the game until each task completes. The
    // last half second gives the game time to turn the news into notices or banners before a test
    // looks.
    void Refresh() {
        const Task<> friends = Friends().UpdateFriendsList({});
        ASSERT_TRUE(_game->WaitUntil([&] { return friends.IsCompleted(); }));
        const Task<> invites = Invites().UpdateInvites({});
        ASSERT_TRUE(_game->WaitUntil([&] { return invites.IsCompleted(); }));
        _game->Wait(0.5f);
    }

    // Matches part of the message, so a name is enough. It gives the banner up to ten seconds to
    // appear, and checks that one is present before reading its message.
    bool ShowsBannerAbout(std::string_view text) {
        return _game->WaitUntil(
            [&] {
                const auto& shown = Banners().CurrentNotification();
                return Banners().IsShowing() && shown && shown->Message.find(text) != std::string::npos;
            },
            10.f);
    }
};

TEST_F(DesktopNotificationJourney, AFriendRequestAndAPartyInviteAreShownToAPlayerLookingElsewhere) {
    SignInAtHome();
    Allow();
    // The focus goes away before the request is sent, so the news arrives at a window that nobody
    // looks at.
    _game->Focus(false);
    TestPeer mika = Peer("Mika");
    mika.SendFriendRequest(LocalId());
    Refresh();
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0]["id"].AsInt(), DesktopNotificationRelay::FriendRequestReceivedId);
    EXPECT_EQ(Notices()[0]["title"].AsString(), "New friend request");
    EXPECT_EQ(Notices()[0]["text"].AsString(), "Mika wants to be your friend.");

    // A click brings the game to the front, which shows the request as a tap on a phone's notification would.
    _game->ClickNotice(DesktopNotificationRelay::FriendRequestReceivedId);
    EXPECT_TRUE(Application::IsFocused());
    // The click has also taken the notice off the desktop, so the single notice counted further
    // down can only be the invitation's.
    EXPECT_TRUE(Notices().empty());
    ASSERT_TRUE(ShowsBannerAbout("Mika"));
    Look("friend-request-from-a-notice");
    Tap("Banner/Body/Row/Confirm");
    // Confirming in the banner must make Mika a friend.
    ASSERT_TRUE(_game->WaitUntil([&] { return Friends().GetFriend(mika.UserId())->Status == FriendStatus::Friend; }));
    mika.Ping();
    // The result is not checked: this only lets the banner go before the next part begins.
    _game->WaitUntil([] { return !Banners().IsShowing(); }, 10.f);

    _game->Focus(false);
    ASSERT_TRUE(mika.InviteToRoom("room-mika", LocalId(), 60));
    Refresh();
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0]["id"].AsInt(), DesktopNotificationRelay::PartyInviteId);
    EXPECT_EQ(Notices()[0]["text"].AsString(), "Mika invites you to a party. Join in!");
    _game->ClickNotice(DesktopNotificationRelay::PartyInviteId);
    // The invitation's handler takes it, as the player would from its banner.
    EXPECT_TRUE(_game->WaitUntil([&] { return mika.OutgoingInvitationStatus("room-mika", LocalId()) == 1; }, 20.f));
}

TEST_F(DesktopNotificationJourney, AFriendWhoTakesTheRequestMeanwhileIsShownAndTheClickOpensAParty) {
    SignInAtHome();
    Allow();
    TestPeer nina = Peer("Nina");
    // Here the player asks first. Nina's acceptance then raises the accepted notice, which has
    // another id and title than a received request.
    const Task<bool> asked = Friends().SendFriendRequest(nina.UserId(), {}, {});
    ASSERT_TRUE(_game->WaitUntil([&] { return asked.IsCompleted(); }));
    _game->Focus(false);
    nina.AcceptFriendRequest(LocalId());
    Refresh();
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0]["id"].AsInt(), DesktopNotificationRelay::FriendRequestAcceptedId);
    EXPECT_EQ(Notices()[0]["title"].AsString(), "Nina is your friend now");
    _game->ClickNotice(DesktopNotificationRelay::FriendRequestAcceptedId);
    // Opening a party takes the game a while, so the screen is awaited for up to 20 seconds.
    EXPECT_TRUE(_game->WaitUntil(
        [] {
            return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<PartyScreenView>());
        },
        20.f));
}

TEST_F(DesktopNotificationJourney, NothingIsShownToAPlayerWhoDeclinedNorToAPlayerLookingAtTheGame) {
    SignInAtHome();
    // This player answered "Don't allow" to the game's question.
    Preferences::SetInt(DesktopNotificationPlatform::PermissionKey, 2);
    // With this key gone, only the refusal stored above is left to go by.
    Preferences::DeleteKey(NotificationPermissionService::NotificationAuthorizationKey);
    // The relaunch comes after both preferences are changed, so that the game starts up with them.
    Relaunch();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady() && Friends().IsFriendsListLoaded(); }));
    _game->Focus(false);
    Peer("Noor").SendFriendRequest(LocalId());
    Refresh();
    EXPECT_TRUE(Notices().empty());

    // Now notifications are allowed and the focus is on the game, so the focus alone accounts for
    // the empty desktop.
    Preferences::SetInt(DesktopNotificationPlatform::PermissionKey, 1);
    Allow();
    _game->Focus(true);
    Peer("Ola").SendFriendRequest(LocalId());
    Refresh();
    EXPECT_TRUE(Notices().empty());
}

TEST_F(DesktopNotificationJourney, ANewPlayerIsAskedInTheGamesOwnDialogOnceAFriendIsAdded) {
    SignInAtHome();
    // The driver plays a player who allowed notifications before; this one never answered.
    Preferences::DeleteKey(DesktopNotificationPlatform::PermissionKey);
    Preferences::DeleteKey(NotificationPermissionService::NotificationAuthorizationKey);
    Relaunch();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady() && Friends().IsFriendsListLoaded(); }));
    TestPeer mika = Peer("Mika");
    mika.SendFriendRequest(LocalId());
    // The game has focus in this test, so the request comes as a banner and not as a desktop
    // notice.
    Refresh();
    ASSERT_TRUE(ShowsBannerAbout("Mika"));
    // A request alone must not bring up the question; it comes only after the friend is confirmed.
    EXPECT_FALSE(Shows("Stay in the loop?"));
    Tap("Banner/Body/Row/Confirm");
    ASSERT_TRUE(Reaches("Stay in the loop?", 5.f));
    Look("notification-permission");
    Tap("Dialog/Canvas/Panel/Row/Allow");
    // Allow has to be recorded twice: in the service's authorization and in the desktop's own
    // permission.
    EXPECT_TRUE(ServiceController::Get<NotificationPermissionService>()->HasAuthorization());
    EXPECT_EQ(Preferences::GetInt(DesktopNotificationPlatform::PermissionKey), 1);
}

TEST_F(DesktopNotificationJourney, ANoticeClickedAfterItsInvitationRanOutSaysSoAndOpensNoLobby) {
    SignInAtHome();
    Allow();
    TestPeer mika = Peer("Mika");
    mika.SendFriendRequest(LocalId());
    // The friendship is made in code, and its banners are waited out, so that the invitation is
    // the only news left when the focus goes.
    const Task<> accepting = Friends().AcceptFriendRequest(mika.UserId(), {});
    ASSERT_TRUE(_game->WaitUntil([&] { return accepting.IsCompleted(); }));
    mika.Ping();
    Refresh();
    _game->WaitUntil([] { return !Banners().IsShowing(); }, 10.f);
    _game->Focus(false);
    // The invitation is given 20, which is less than the 30 that pass below.
    ASSERT_TRUE(mika.InviteToRoom("room-mika", LocalId(), 20));
    Refresh();
    ASSERT_EQ(Notices().size(), 1u);
    // Half a minute in another window, and the invitation has gone by the time the player clicks its notice.
    _game->Wait(30.f);
    // The server is advanced separately from the game's wait; both must be past the invitation's
    // 20.
    _server.Advance(30);
    // No Refresh comes before the click, so the notice is still the old one and the click itself
    // has to find out that the invitation is gone.
    _game->ClickNotice(DesktopNotificationRelay::PartyInviteId);
    EXPECT_TRUE(Reaches("That invite has expired. Ask for a new one!", 5.f));
    _game->Wait(0.3f);
    Look("lapsed-invite-notice");
    // The lapse has its own message: neither a lobby nor the general failure text may appear with
    // it.
    EXPECT_FALSE(Shows("Play with friends and bots")) << "no lobby is opened for an invitation that has gone";
    EXPECT_FALSE(Shows("Failed to accept invite"));
}

} // namespace
} // namespace Corvel
