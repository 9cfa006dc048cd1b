#include "appservices/notifications/DesktopNotificationRelay.h"
#include "appservices/notifications/NotificationPermissionService.h"
#include "appservices/notifications/NotificationPlatform.h"
#include "core/services/ServiceController.h"
#include "engine/data/Preferences.h"
#include "engine/runtime/Application.h"
#include "journeys/BackendJourney.h"
#include "online/lobby/RoomInviteService.h"
#include "server/support/TestPeer.h"
#include "social/friends/FriendsService.h"
#include "social/notifications/LiveNotificationService.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvel {
namespace {

using Server::TestPeer;

/// The desktop's notification service as the game sees it: every notice is kept, and the test clicks them.
class RecordingPlatform final : public INotificationPlatform {
public:
    OsNotificationPermission PermissionStatus() const override { return Status; }
    std::shared_ptr<INotificationPermissionRequest> RequestPermission() override { return nullptr; }
    void RegisterChannel(const NotificationChannel&) override {}
    void Schedule(const ScheduledNotification&) override {}
    void CancelAll() override {}
    std::optional<int> OpeningNotificationId() const override { return std::nullopt; }
    void Show(const ShownNotification& notification, std::function<void()> onClicked) override {
        Shown.push_back(notification);
        Clicks.push_back(std::move(onClicked));
    }

    OsNotificationPermission Status = OsNotificationPermission::NotRequested;
    std::vector<ShownNotification> Shown;
    std::vector<std::function<void()>> Clicks;
};

/// News from friends that arrives while the player looks at another window.
class DesktopNotificationJourney : public BackendJourney {
protected:
    DesktopNotificationJourney() { NotificationPlatform::Set(_platform); }
    ~DesktopNotificationJourney() override {
        NotificationPlatform::Set(nullptr);
        Application::SetFocused(true);
    }

    static FriendsService& Friends() { return *ServiceController::Get<FriendsService>(); }
    static RoomInviteService& Invites() { return *ServiceController::Get<RoomInviteService>(); }
    static LiveNotificationService& Banners() { return *ServiceController::Get<LiveNotificationService>(); }
    static std::string LocalId() { return Session().UserId(); }

    void SignInAtHome() {
        OpenHome();
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady() && Friends().IsFriendsListLoaded(); }));
    }

    void Allow() const {
        _platform->Status = OsNotificationPermission::Allowed;
        Preferences::SetInt(NotificationPermissionService::NotificationAuthorizationKey, 1);
    }

    TestPeer Peer(const std::string& name) const {
        TestPeer peer(_server.Url(), _server.Key(), "device-of-" + name);
        peer.SetProfile(name, "");
        peer.SetClientVersion(Application::Version);
        return peer;
    }

    void Refresh() {
        const Task<> friends = Friends().UpdateFriendsList({});
        ASSERT_TRUE(_game->WaitUntil([&] { return friends.IsCompleted(); }));
        const Task<> invites = Invites().UpdateInvites({});
        ASSERT_TRUE(_game->WaitUntil([&] { return invites.IsCompleted(); }));
        _game->Wait(0.5f);
    }

    bool ShowsBannerAbout(std::string_view text) {
        return _game->WaitUntil(
            [&] {
                const auto& shown = Banners().CurrentNotification();
                return Banners().IsShowing() && shown && shown->Message.find(text) != std::string::npos;
            },
            10.f);
    }

    std::shared_ptr<RecordingPlatform> _platform = std::make_shared<RecordingPlatform>();
};

TEST_F(DesktopNotificationJourney, AFriendRequestAndAPartyInviteAreShownToAPlayerLookingElsewhere) {
    SignInAtHome();
    Allow();
    Application::SetFocused(false);
    TestPeer mika = Peer("Mika");
    mika.SendFriendRequest(LocalId());
    Refresh();
    ASSERT_EQ(_platform->Shown.size(), 1u);
    EXPECT_EQ(_platform->Shown[0].Id, DesktopNotificationRelay::FriendRequestReceivedId);
    EXPECT_EQ(_platform->Shown[0].Title, "New friend request");
    EXPECT_EQ(_platform->Shown[0].Text, "Mika wants to be your friend.");

    // A click brings the game to the front, which shows the request as a tap on a phone's notification would.
    Application::TakeAttentionRequest();
    Application::SetFocused(true);
    _platform->Clicks[0]();
    EXPECT_TRUE(Application::TakeAttentionRequest());
    ASSERT_TRUE(ShowsBannerAbout("Mika"));
    Tap("Banner/Body/Row/Confirm");
    ASSERT_TRUE(_game->WaitUntil([&] { return Friends().GetFriend(mika.UserId())->Status == FriendStatus::Friend; }));
    mika.Ping();
    _game->WaitUntil([] { return !Banners().IsShowing(); }, 10.f);

    Application::SetFocused(false);
    ASSERT_TRUE(mika.InviteToRoom("room-mika", LocalId(), 60));
    Refresh();
    ASSERT_EQ(_platform->Shown.size(), 2u);
    EXPECT_EQ(_platform->Shown[1].Id, DesktopNotificationRelay::PartyInviteId);
    EXPECT_EQ(_platform->Shown[1].Text, "Mika invites you to a party. Join in!");
    Application::SetFocused(true);
    _platform->Clicks[1]();
    // The invitation's handler takes it, as the player would from its banner.
    EXPECT_TRUE(_game->WaitUntil([&] { return mika.OutgoingInvitationStatus("room-mika", LocalId()) == 1; }, 20.f));
}

TEST_F(DesktopNotificationJourney, NothingIsShownBeforeThePlayerAllowsItNorToAPlayerLookingAtTheGame) {
    SignInAtHome();
    Application::SetFocused(false);
    Peer("Noor").SendFriendRequest(LocalId());
    Refresh();
    EXPECT_TRUE(_platform->Shown.empty());

    Allow();
    Application::SetFocused(true);
    Peer("Ola").SendFriendRequest(LocalId());
    Refresh();
    EXPECT_TRUE(_platform->Shown.empty());
}

TEST_F(DesktopNotificationJourney, ANewPlayerIsAskedInTheGamesOwnDialogOnceAFriendIsAdded) {
    NotificationPlatform::Set(nullptr);
    SignInAtHome();
    // The driver plays a player who allowed notifications before; this one never answered.
    Preferences::DeleteKey(DesktopNotificationPlatform::PermissionKey);
    Preferences::DeleteKey(NotificationPermissionService::NotificationAuthorizationKey);
    Relaunch();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady() && Friends().IsFriendsListLoaded(); }));
    TestPeer mika = Peer("Mika");
    mika.SendFriendRequest(LocalId());
    Refresh();
    ASSERT_TRUE(ShowsBannerAbout("Mika"));
    EXPECT_FALSE(Shows("Stay in the loop?"));
    Tap("Banner/Body/Row/Confirm");
    ASSERT_TRUE(Reaches("Stay in the loop?", 5.f));
    Look("notification-permission");
    Tap("Dialog/Canvas/Panel/Row/Allow");
    EXPECT_TRUE(ServiceController::Get<NotificationPermissionService>()->HasAuthorization());
    EXPECT_EQ(Preferences::GetInt(DesktopNotificationPlatform::PermissionKey), 1);
}

} // namespace
} // namespace Corvel
