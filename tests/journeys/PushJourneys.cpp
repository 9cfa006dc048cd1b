/*
 * Hands tapped push messages straight to the push service and checks how each ends: settled, given
 * up or still pending. Every test first signs in at home. All but the last then tap one message,
 * let game time run and ask the service whether it still holds the message; the last reads the log
 * instead.
 */
#include "appservices/notifications/FCMService.h"
#include "appservices/notifications/JoinRoomNotificationHandler.h"
#include "backend/services/push/IPushMessaging.h"
#include "engine/runtime/Log.h"
#include "gameplay/match/GameplayController.h"
#include "journeys/BackendJourney.h"
#include "online/lobby/RoomInviteService.h"
#include "online/party/PartyModeService.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

/// Tapped push messages, handed to the game as the backend's push service would hand them.
class PushJourney : public BackendJourney {
protected:
    static FCMService& Push() { return *ServiceController::Get<FCMService>(); }

    // The data is taken by value so that the action can be written into it; an "action" entry
    // already there is replaced.
    static void Tap(std::string action, std::map<std::string, std::string> data = {}) {
        data["action"] = std::move(action);
        Push().OnMessageReceived({.MessageId = "m-1", .NotificationOpened = true, .Data = std::move(data)});
    }

    static bool IsPending(std::string_view action) {
        PushMessage message;
        return Push().TryPeekPending(action, message);
    }

    // A wait that fails ends only this helper, since ASSERT returns from the function it stands
    // in; the test is still marked as failed.
    void OpenHomeSignedIn() {
        OpenHome();
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
    }
};

TEST_F(PushJourney, AFriendRequestTappedDuringAMatchIsDroppedOnceTheBackendIsThere) {
    OpenHomeSignedIn();
    PlayFromHome();
    Tap("friend_request_received");
    // Checked before any game time passes. After the wait, a dropped message would look the same
    // as one that never arrived.
    ASSERT_TRUE(IsPending("friend_request_received"));
    _game->Wait(1.f);
    EXPECT_FALSE(IsPending("friend_request_received"));
    EXPECT_TRUE(Match().IsInGame());
}

TEST_F(PushJourney, AFriendRequestTappedAtHomeRefreshesTheFriendsAndIsSettled) {
    OpenHomeSignedIn();
    Tap("friend_request_received");
    _game->Wait(2.f);
    EXPECT_FALSE(IsPending("friend_request_received"));
}

TEST_F(PushJourney, AnInvitationThatIsGoneIsGivenUpAfterFiveTriesWithAToast) {
    OpenHomeSignedIn();
    // Party play is off in the game; here its services stand ready, with no invitation.
    ServiceController::Register(MakeRef<PartyModeService>());
    Tap("join_party", {{"room_id", "room-42"}});
    _game->Wait(1.f);
    // The tries outlast the first second and end within the next, so the two waits bracket the
    // moment of giving up.
    EXPECT_TRUE(IsPending("join_party"));
    _game->Wait(1.f);
    EXPECT_FALSE(IsPending("join_party"));
    EXPECT_TRUE(Shows("Failed to accept invite"));
}

TEST_F(PushJourney, AMessageForNoHandlerStaysPending) {
    OpenHomeSignedIn();
    Tap("season_started");
    _game->Wait(2.f);
    EXPECT_TRUE(IsPending("season_started"));
}

TEST_F(PushJourney, ADesktopStartSaysOnceThatPushIsOffAndWarnsOfNothing) {
    std::vector<std::string> warnings;
    int offNotices = 0;
    // Listens before home opens, or what is logged during the start would be missed.
    const Log::Listener listener([&](LogType type, std::string_view message) {
        if (message.find("FCMService") == std::string_view::npos) {
            return;
        }
        // Warnings and errors are gathered whatever they say, so an off notice raised as a warning
        // would fail both checks below.
        if (type == LogType::Warning || type == LogType::Error) {
            warnings.emplace_back(message);
        } else if (message.find("Push messaging is off") != std::string_view::npos) {
            ++offNotices;
        }
    });
    OpenHomeSignedIn();
    _game->Wait(3.f);
    EXPECT_THAT(warnings, testing::IsEmpty());
    EXPECT_EQ(offNotices, 1);
}

} // namespace
} // namespace Corvel
