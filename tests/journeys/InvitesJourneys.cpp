#include "core/services/ServiceController.h"
#include "engine/runtime/Application.h"
#include "journeys/BackendJourney.h"
#include "online/lobby/RoomInviteService.h"
#include "online/lobby/bonus/PartyForceUpdatePopup.h"
#include "server/support/TestPeer.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/friends/FriendsService.h"
#include "social/notifications/LiveNotificationService.h"
#include "social/player/SkinInfo.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>

#include <string>

namespace Corvel {
namespace {

using Server::TestPeer;

constexpr int Rejected = 2;

/// Party invitations between this game and other players on the same server.
class InvitesJourney : public BackendJourney, public testing::WithParamInterface<Vector2Int> {
protected:
    InvitesJourney() { _screenSize = GetParam(); }

    static FriendsService& Friends() { return *ServiceController::Get<FriendsService>(); }
    static RoomInviteService& Invites() { return *ServiceController::Get<RoomInviteService>(); }
    static LiveNotificationService& Banners() { return *ServiceController::Get<LiveNotificationService>(); }
    static std::string LocalId() { return Session().UserId(); }

    void SignInAtHome() {
        OpenHome();
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady() && Friends().IsFriendsListLoaded(); }));
    }

    /// A friend who plays this very version unless told otherwise, with the news of the friendship gone by.
    TestPeer Friend(const std::string& name, int skin, std::string_view version = Application::Version) {
        TestPeer peer(_server.Url(), _server.Key(), "device-of-" + name);
        const auto& skins = ServiceController::Get<SkinController>()->AllSkinsIncludingNonPurchasable();
        peer.SetProfile(name, SkinInfo::ToJson(skins.at(static_cast<std::size_t>(skin))->Id(), ""));
        peer.SetClientVersion(version);
        peer.SendFriendRequest(LocalId());
        const Task<> accepting = Friends().AcceptFriendRequest(peer.UserId(), {});
        EXPECT_TRUE(_game->WaitUntil([&] { return accepting.IsCompleted(); }));
        peer.Ping();
        Sync();
        EXPECT_TRUE(_game->WaitUntil([] { return !Banners().IsShowing(); }, 10.f));
        return peer;
    }

    void Sync() {
        const Task<> update = Invites().UpdateInvites({});
        ASSERT_TRUE(_game->WaitUntil([&] { return update.IsCompleted(); }));
    }

    bool ShowsBannerAbout(std::string_view text) {
        return _game->WaitUntil(
            [&] {
                const auto& shown = Banners().CurrentNotification();
                return Banners().IsShowing() && shown && shown->Message.find(text) != std::string::npos;
            },
            5.f);
    }

    void Shot(std::string_view moment) { Look(fmt::format("{}x{}-{}", GetParam().x, GetParam().y, moment)); }
};

TEST_P(InvitesJourney, AnInvitationShowsItsBannerAndIsDeclinedFromIt) {
    SignInAtHome();
    TestPeer mika = Friend("Mika", 3);
    ASSERT_TRUE(mika.InviteToRoom("room-mika", LocalId(), 60));
    Sync();
    ASSERT_TRUE(ShowsBannerAbout("invites you to a party"));
    _game->Wait(0.5f);
    Shot("invite-banner");
    Tap("Banner/Body/Row/Cancel");
    EXPECT_TRUE(_game->WaitUntil([&] { return mika.OutgoingInvitationStatus("room-mika", LocalId()) == Rejected; }));
    EXPECT_TRUE(Invites().IncomingInvites().empty());
}

TEST_P(InvitesJourney, AnInvitationFromANewerGameAsksThePlayerToUpdate) {
    SignInAtHome();
    TestPeer lou = Friend("Lou", 7, "9.0.0");
    ASSERT_TRUE(lou.InviteToRoom("room-lou", LocalId(), 60));
    Sync();
    ASSERT_TRUE(ShowsBannerAbout("invites you to a party"));
    _game->Wait(0.5f);
    Tap("Banner/Body/Row/Confirm");
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "PartyForceUpdatePopup"; }));
    _game->Wait(1.f);
    EXPECT_TRUE(Shows("Update needed"));
    Shot("update-popup");
    // Its game cannot join this one, so the invitation is declined for the player.
    EXPECT_TRUE(_game->WaitUntil([&] { return lou.OutgoingInvitationStatus("room-lou", LocalId()) == Rejected; }));
}

TEST_P(InvitesJourney, AnInvitationTheServerRefusesSaysSoInAToast) {
    SignInAtHome();
    // Not a friend: the server takes no invitation to them.
    TestPeer stranger(_server.Url(), _server.Key(), "device-of-stranger");
    stranger.SetClientVersion(Application::Version);
    const Task<> sending = Invites().SendInvites({stranger.UserId()}, "eu", "room-own", true, 20, false);
    ASSERT_TRUE(_game->WaitUntil([&] { return sending.IsCompleted(); }));
    ExpectErrors(1);
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("Servers are busy! Try again."); }, 3.f));
    _game->Wait(0.6f);
    Shot("send-failed-toast");
    EXPECT_EQ(stranger.OutgoingInvitationStatus("room-own", LocalId()), -1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, InvitesJourney, testing::Values(Vector2Int(540, 960), Vector2Int(1080, 2400)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

} // namespace
} // namespace Corvel
