#include "appservices/notifications/NotificationPermissionService.h"
#include "appservices/notifications/NotificationPlatform.h"
#include "core/services/ServiceController.h"
#include "core/time/ITimeController.h"
#include "core/time/TrustedTime.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/data/Preferences.h"
#include "engine/input/Input.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/IncomingLinks.h"
#include "engine/platform/Links.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "journeys/BackendJourney.h"
#include "journeys/HomeJourney.h"
#include "journeys/KeysRing.h"
#include "journeys/ScreenReads.h"
#include "meta/offers/UpdateAvailablePopupConfig.h"
#include "online/lobby/NotificationTextHelper.h"
#include "online/lobby/PartyScreenView.h"
#include "online/lobby/RoomInviteService.h"
#include "online/lobby/bonus/PartyForceUpdatePopup.h"
#include "online/lobby/pedestals/PartyLayoutManager.h"
#include "online/lobby/pedestals/PartyPedestal.h"
#include "online/lobby/pedestals/PartyPlayerState.h"
#include "online/party/PartyModeService.h"
#include "server/support/TestPeer.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/friends/FriendsService.h"
#include "social/notifications/LiveNotificationService.h"
#include "social/player/SkinInfo.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace Corvel {
namespace {

using Server::TestPeer;

constexpr int Pending = 0;
constexpr int Accepted = 1;
constexpr int Rejected = 2;

/// Party invitations between this game and other players on the same server.
class InvitesServiceJourney : public BackendJourney {
protected:
    static FriendsService& Friends() { return *ServiceController::Get<FriendsService>(); }
    static RoomInviteService& Invites() { return *ServiceController::Get<RoomInviteService>(); }
    static LiveNotificationService& Banners() { return *ServiceController::Get<LiveNotificationService>(); }
    static std::string LocalId() { return Session().UserId(); }
    static std::int64_t Now() { return ServiceController::Get<ITimeController>()->UtcNow().ToUnixSeconds(); }

    void SignInAtHome() {
        OpenHome();
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady() && Friends().IsFriendsListLoaded(); }));
    }

    /// A friend who plays this very version unless told otherwise, with the news of the friendship gone by.
    TestPeer Friend(const std::string& name, int skin, std::string_view version = Application::Version,
                    bool online = true) {
        TestPeer peer(_server.Url(), _server.Key(), "device-of-" + name);
        const auto& skins = ServiceController::Get<SkinController>()->AllSkinsIncludingNonPurchasable();
        peer.SetProfile(name, SkinInfo::ToJson(skins.at(static_cast<std::size_t>(skin))->Id(), ""));
        peer.SetClientVersion(version);
        peer.SendFriendRequest(LocalId());
        const Task<> accepting = Friends().AcceptFriendRequest(peer.UserId(), {});
        EXPECT_TRUE(_game->WaitUntil([&] { return accepting.IsCompleted(); }));
        if (online) {
            peer.Ping();
        }
        const Task<> refreshing = Friends().UpdateFriendsList({});
        EXPECT_TRUE(_game->WaitUntil([&] { return refreshing.IsCompleted(); }));
        Sync();
        EXPECT_TRUE(_game->WaitUntil([] { return !Banners().IsShowing(); }, 10.f));
        return peer;
    }

    /// Signed in at home, with the banner up for a friend's invitation to `room` that lives `lifeSeconds`.
    TestPeer BanneredInvitation(const std::string& name, int skin, const std::string& room, int lifeSeconds) {
        SignInAtHome();
        TestPeer peer = Friend(name, skin);
        EXPECT_TRUE(peer.InviteToRoom(room, LocalId(), lifeSeconds));
        Sync();
        EXPECT_TRUE(ShowsBannerAbout("invites you to a party"));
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

    /// On the game's clock and the server's alike.
    void PassSeconds(int seconds) {
        const std::int64_t from = Now();
        ASSERT_TRUE(_game->WaitUntil([&] { return Now() >= from + seconds; }, static_cast<float>(seconds) + 5.f));
        _server.Advance(seconds);
    }

    template <class T>
    T Run(const Task<T>& task) {
        EXPECT_TRUE(_game->WaitUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
};

/// The question a newcomer's first social event brings, "Stay in the loop?", asked as if never answered.
void AskAsANewcomerForNotifications() {
    Preferences::DeleteKey(DesktopNotificationPlatform::PermissionKey);
    Preferences::DeleteKey(NotificationPermissionService::NotificationAuthorizationKey);
    NotificationPlatform::Get().RequestPermission();
}

/// A mouse's click as X gives it: the pointer comes, then the press and its release reach the game in one frame.
void ClickLikeAMouse(Vector2 at) {
    Input::PostPointerMove(at);
    Engine::RunFrame(1.f / 60.f);
    Input::PostPointerButton(true);
    Input::PostPointerButton(false);
}

/// A hand's click: the press, then the pointer slides by `slide` over a few frames before the release, as a hand on a
/// mouse does.
void ClickLikeAHand(Vector2 at, Vector2 slide) {
    Input::PostPointerMove(at);
    Engine::RunFrame(1.f / 60.f);
    Input::PostPointerButton(true);
    for (int frame = 1; frame <= 3; ++frame) {
        Engine::RunFrame(1.f / 60.f);
        Input::PostPointerMove(at + slide * (static_cast<float>(frame) / 3.f));
    }
    Engine::RunFrame(1.f / 60.f);
    Input::PostPointerButton(false);
}

class InvitesJourney : public InvitesServiceJourney, public testing::WithParamInterface<Vector2Int> {
protected:
    InvitesJourney() { _screenSize = GetParam(); }

    void Shot(std::string_view moment) { Look(fmt::format("{}x{}-{}", GetParam().x, GetParam().y, moment)); }

    /// A newcomer whose party is still behind its offer opens a first friend's link and meets the question.
    void ANewcomerAtTheQuestion(TestPeer& host) {
        Configure(R"({"Corvel.Features.Multiplayer.VovedAdezid.VovedAdezidConfig": {"PartyRvLock": true}})");
        SignInAtHome();
        OpenTheLinkOfAFirstFriend(host);
        ASSERT_TRUE(Reaches("Stay in the loop?", 15.f));
    }

    /// The host, whose link brought a newcomer to the question.
    TestPeer& AHostWithANewcomerAtTheQuestion() {
        TestPeer& host = _host.emplace(_server.Url(), _server.Key(), "device-of-host");
        ANewcomerAtTheQuestion(host);
        return host;
    }

    /// The same, the newcomer having allowed the game to keep them in the loop.
    TestPeer& AHostWithANewcomerWhoAllowed() {
        TestPeer& host = AHostWithANewcomerAtTheQuestion();
        if (!HasFatalFailure()) {
            Tap("Dialog/Canvas/Panel/Row/Allow");
        }
        return host;
    }

    /// The middle of the banner's tick; none, with a failure, where no tick shows.
    [[nodiscard]] static std::optional<Vector2> TheTicksMiddle() {
        const auto tick = CanvasQuery::FindButton("Banner/Body/Row/Confirm");
        EXPECT_TRUE(tick.has_value()) << "the banner shows no tick";
        return tick ? std::optional(tick->rect.Center()) : std::nullopt;
    }

    /// Clicks the banner's tick at its middle, as a mouse does; false, with a failure, where no tick shows.
    [[nodiscard]] static bool ClickTheTick() {
        const auto tick = TheTicksMiddle();
        if (tick) {
            ClickLikeAMouse(*tick);
        }
        return tick.has_value();
    }

    /// The host has the newcomer's yes, and the newcomer stands in the lobby with its offer, not sent home.
    void ExpectTakenBeforeTheUnlock(TestPeer& host) {
        EXPECT_TRUE(
            _game->WaitUntil([&] { return host.OutgoingInvitationStatus("room-host", LocalId()) == Accepted; }));
        _game->Wait(2.f);
        const auto screen = ServiceController::Get<UIController>()->CurrentScreen();
        EXPECT_EQ(screen ? screen->TypeName() : "", "PartyScreenView") << "sent home unsaid";
        EXPECT_TRUE(Shows("Unlock"));
    }

    /// A moment after the newcomer's yes, the host invites; the banner has shown for `intoTheBanner` seconds. Null,
    /// with a failure, where it never came.
    TestPeer* AHostWhoseInvitationShowsToTheNewcomer(float intoTheBanner) {
        TestPeer& host = AHostWithANewcomerWhoAllowed();
        if (HasFatalFailure()) {
            return nullptr;
        }
        _game->Wait(1.5f);
        EXPECT_TRUE(host.InviteToRoom("room-host", LocalId(), 20));
        Sync();
        if (!ShowsBannerAbout("invites you to a party")) {
            ADD_FAILURE() << "the invitation's banner never showed";
            return nullptr;
        }
        _game->Wait(intoTheBanner);
        return &host;
    }

    /// The newcomer closes the party's offer and stands at home.
    void LeaveTheOfferForHome() {
        _game->Wait(1.f);
        Tap("PartyPromo/Content/Popup/Panel/Close");
        _game->Wait(2.f);
        const auto home = ServiceController::Get<UIController>()->CurrentScreen();
        ASSERT_EQ(home ? home->TypeName() : "", "HomeScreenView");
    }

    /// The host invites the newcomer at home again, whose click on the tick a second after the banner came is taken
    /// and meets the party's offer, never failing unsaid.
    void ExpectTheNextInvitationTakenAtHome(TestPeer& host) {
        ASSERT_TRUE(host.InviteToRoom("room-host", LocalId(), 20));
        Sync();
        ASSERT_TRUE(ShowsBannerAbout("invites you to a party"));
        _game->Wait(1.f);
        ASSERT_TRUE(ClickTheTick());
        bool failed = false;
        _game->WaitUntil(
            [&] {
                failed = failed || Shows("Failed to accept invite");
                return false;
            },
            4.f);
        EXPECT_EQ(host.OutgoingInvitationStatus("room-host", LocalId()), Accepted);
        EXPECT_FALSE(failed);
        const auto screen = ServiceController::Get<UIController>()->CurrentScreen();
        EXPECT_EQ(screen ? screen->TypeName() : "", "PartyScreenView");
    }

    std::optional<TestPeer> _host;
};

TEST_F(InvitesServiceJourney, AnOfflineFriendStaysInvitedUntilTheCooldownIsCleared) {
    SignInAtHome();
    // Nina's game closed long ago, right after the friendship.
    _server.Advance(-3600);
    TestPeer nina = Friend("Nina", 4, Application::Version, /*online=*/false);
    _server.Advance(3600);
    Run(Friends().UpdateFriendsList({}));
    ASSERT_TRUE(Invites().IsFriendOffline(nina.UserId()));
    Run(Invites().SendInvites({nina.UserId()}, "eu", "room-own", true, 20, false));
    EXPECT_TRUE(Invites().IsInvitePending(nina.UserId(), "room-own"));
    EXPECT_EQ(nina.OutgoingInvitationStatus("room-own", LocalId()), -1) << "the peer sees its own invitations only";
    // The server's record runs out; the cooldown still holds the invitation.
    _server.Advance(60);
    Sync();
    Sync();
    EXPECT_TRUE(Invites().OutgoingInvites().empty());
    EXPECT_TRUE(Invites().IsInvitePending(nina.UserId(), "room-own"));
    Invites().ClearOfflineInviteCooldowns();
    EXPECT_FALSE(Invites().IsInvitePending(nina.UserId(), "room-own"));
}

TEST_F(InvitesServiceJourney, WithdrawingARoomsInvitationsLeavesNonePending) {
    SignInAtHome();
    TestPeer omar = Friend("Omar", 6);
    Run(Invites().SendInvites({omar.UserId()}, "eu", "room-a", true, 20, false));
    Sync();
    ASSERT_EQ(Invites().OutgoingInvites().size(), 1u);
    // An invitation into another room takes the place of the first.
    Run(Invites().SendInvites({omar.UserId()}, "eu", "room-b", true, 20, false));
    Sync();
    ASSERT_EQ(Invites().OutgoingInvites().size(), 1u);
    EXPECT_EQ(Invites().OutgoingInvites()[0].RoomId, "room-b");
    EXPECT_EQ(static_cast<int>(Invites().OutgoingInvites()[0].Status), Pending);
    Run(Invites().CancelAllPendingInvites("room-b"));
    Sync();
    for (const auto& invite : Invites().OutgoingInvites()) {
        EXPECT_NE(static_cast<int>(invite.Status), Pending) << invite.RoomId;
    }
    EXPECT_FALSE(Invites().IsFriendOffline(omar.UserId()));
    EXPECT_FALSE(Invites().IsInvitePending(omar.UserId(), "room-b"));
}

TEST_F(InvitesServiceJourney, AnInvitationStillOnItsWayWhenItsRoomIsWithdrawnIsNotSent) {
    SignInAtHome();
    TestPeer omar = Friend("Omar", 6);
    // The lobby closes while the invitation is still asking for the friend's version.
    const Task<> sending = Invites().SendInvites({omar.UserId()}, "eu", "room-closed", true, 20, false);
    ASSERT_FALSE(sending.IsCompleted());
    Run(Invites().CancelAllPendingInvites("room-closed"));
    Run(sending);
    Sync();
    EXPECT_TRUE(std::ranges::none_of(Invites().OutgoingInvites(),
                                     [](const auto& invite) { return invite.RoomId == "room-closed"; }));
    EXPECT_FALSE(Invites().IsInvitePending(omar.UserId(), "room-closed"));

    // Another room's invitation goes out as ever.
    Run(Invites().SendInvites({omar.UserId()}, "eu", "room-open", true, 20, false));
    Sync();
    ASSERT_EQ(Invites().OutgoingInvites().size(), 1u);
    EXPECT_EQ(Invites().OutgoingInvites()[0].RoomId, "room-open");
}

TEST_F(InvitesServiceJourney, AJoinRequestOutsideAPartyIsTurnedDown) {
    SignInAtHome();
    TestPeer pia = Friend("Pia", 5);
    ASSERT_TRUE(pia.RequestToJoin("room-of-mine", LocalId()));
    Sync();
    EXPECT_TRUE(_game->WaitUntil([&] { return pia.OutgoingJoinRequestStatus("room-of-mine", LocalId()) == Rejected; }));
    EXPECT_TRUE(Invites().IncomingJoinRequests().empty());
}

TEST_F(InvitesServiceJourney, AskingToJoinARoomThatInvitedThePlayerTakesTheInvitation) {
    SignInAtHome();
    TestPeer rex = Friend("Rex", 2);
    // A short invitation, whose banner declines nothing when it is put away unanswered.
    ASSERT_TRUE(rex.InviteToRoom("room-rex", LocalId(), 20));
    Sync();
    Banners().Clear();
    Run(Invites().RequestJoinParty(rex.UserId(), "room-rex"));
    EXPECT_EQ(rex.OutgoingInvitationStatus("room-rex", LocalId()), Accepted);
    EXPECT_TRUE(Invites().OutgoingJoinRequests().empty()) << "no request was sent";
}

TEST_P(InvitesJourney, AnInvitationShowsItsBannerAndIsDeclinedFromIt) {
    TestPeer mika = BanneredInvitation("Mika", 3, "room-mika", 60);
    ASSERT_TRUE(Banners().IsShowing());
    _game->Wait(0.5f);
    Shot("invite-banner");
    Tap("Banner/Body/Row/Cancel");
    EXPECT_TRUE(_game->WaitUntil([&] { return mika.OutgoingInvitationStatus("room-mika", LocalId()) == Rejected; }));
    EXPECT_TRUE(Invites().IncomingInvites().empty());
}

// A finger that comes down on the tick as the banner slides in, and is lifted where it came down, taps the tick.
TEST_F(InvitesServiceJourney, ATickPressedAsTheBannerSlidesInTakesTheInvitation) {
    SignInAtHome();
    TestPeer mika = Friend("Mika", 3);
    ASSERT_TRUE(mika.InviteToRoom("room-mika", LocalId(), 60));
    Sync();
    ASSERT_TRUE(_game->WaitUntil([] { return CanvasQuery::FindButton("Banner/Body/Row/Confirm").has_value(); }, 5.f));
    Tap("Banner/Body/Row/Confirm");
    EXPECT_TRUE(
        _game->WaitUntil([&] { return mika.OutgoingInvitationStatus("room-mika", LocalId()) == Accepted; }, 5.f));
}

// Escape while the banner slides in is the banner's, from its first frame on: it comes in front of the lobby, whose
// back arrow never gets a press meant for it.
TEST_F(InvitesServiceJourney, EscapeAsTheBannerSlidesInDeclinesItAndLeavesTheLobbyBeneath) {
    SignInAtHome();
    std::vector<TestPeer> friends;
    for (const auto& [name, skin] : {std::pair{"Ana", 5}, {"Bo", 6}, {"Cy", 7}}) {
        friends.push_back(Friend(name, skin));
    }
    OpenLobbyAlone();
    const Json lobby = _game->State()["screen"];
    std::size_t next = 0;
    for (const float into : {0.f, 2 * Driver::FrameSeconds, LiveNotificationService::ShowSeconds * 0.6f}) {
        TestPeer& peer = friends.at(next++);
        const std::string room = "room-of-" + peer.UserId();
        ASSERT_TRUE(peer.InviteToRoom(room, LocalId(), 60));
        ASSERT_TRUE(_game->WaitUntil([] { return Banners().IsShowing(); }, 12.f));
        _game->Wait(into);
        _game->Press(Key::Escape);
        EXPECT_TRUE(_game->WaitUntil([&] { return peer.OutgoingInvitationStatus(room, LocalId()) == Rejected; }, 3.f))
            << into << " s into the slide";
        EXPECT_TRUE(_game->WaitUntil([] { return !Banners().IsShowing(); }, 3.f)) << into << " s into the slide";
        ASSERT_EQ(_game->State()["screen"], lobby) << into << " s into the slide";
    }
}

// A player of the keys alone answers a banner that asks as any notice: Enter takes its tick, Escape its cross, and the
// ring, once the keys were used, rests on the tick to show what Enter does; in either reading direction.
class InvitesByKeysJourney : public InvitesServiceJourney, public testing::WithParamInterface<const char*> {};

TEST_P(InvitesByKeysJourney, AnInvitationsBannerIsAnsweredByTheKeysAlone) {
    SignInAtHome();
    Localization::SetCurrentLanguage(GetParam());
    const std::shared_ptr<void> english(nullptr, [](void*) { Localization::SetCurrentLanguage("English"); });
    TestPeer mika = Friend("Mika", 3);
    TestPeer omar = Friend("Omar", 6);
    ASSERT_TRUE(omar.InviteToRoom("room-omar", LocalId(), 60));
    Sync();
    ASSERT_TRUE(_game->WaitUntil([] { return Banners().IsShowing(); }, 5.f));
    _game->Wait(0.5f);
    KeysRing::Strike(*_game, Key::Escape);
    EXPECT_TRUE(
        _game->WaitUntil([&] { return omar.OutgoingInvitationStatus("room-omar", LocalId()) == Rejected; }, 5.f));
    EXPECT_TRUE(_game->WaitUntil([] { return !Banners().IsShowing(); }, 5.f));

    ASSERT_TRUE(mika.InviteToRoom("room-mika", LocalId(), 60));
    Sync();
    ASSERT_TRUE(_game->WaitUntil([] { return Banners().IsShowing(); }, 5.f));
    _game->Wait(0.5f);
    EXPECT_TRUE(KeysRing::Shows());
    const std::optional<CanvasSighting> tick = CanvasQuery::FindButton("Banner/Body/Row/Confirm");
    ASSERT_TRUE(tick);
    const std::optional<Rect> ring = KeysRing::Where();
    EXPECT_TRUE(ring && ring->Contains(tick->rect.Center())) << "the ring rests on what Enter does";
    Look(fmt::format("{}-banner-keys", GetParam()));
    // Tab goes by the banner's tick and cross, never by the banner itself, where Enter would do nothing.
    for (int press = 0; press < 8; ++press) {
        KeysRing::Strike(*_game, Key::Tab);
        EXPECT_FALSE(KeysRing::Path().ends_with("Banner/Body")) << "the ring on a banner that a tap does nothing on";
    }
    ASSERT_TRUE(KeysRing::StrikeUntil(*_game, Key::Tab, "Banner/Body/Row/Confirm"));
    KeysRing::Strike(*_game, Key::Enter);
    EXPECT_TRUE(
        _game->WaitUntil([&] { return mika.OutgoingInvitationStatus("room-mika", LocalId()) == Accepted; }, 5.f));
}

INSTANTIATE_TEST_SUITE_P(Languages, InvitesByKeysJourney, testing::Values("English", "Arabic"));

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
    // The game as shipped has no store page: the popup says how to update, and only closes.
    EXPECT_TRUE(Shows("Install it the way you installed this one to play together!")) << _game->Ui().Dump();
    EXPECT_FALSE(Shows("Content/Panel/Update\"")) << "an Update that leads nowhere";
    EXPECT_TRUE(Shows("Content/Panel/Close\"")) << _game->Ui().Dump();
    Shot("update-popup");

    // A game that knows its store page offers it, and a decline in the panel.
    constexpr std::string_view StorePage = "https://example.org/corvel";
    FeatureManager::Configuration().UpdateAvailablePopup.Config().StoreLink = StorePage;
    const auto popup = ServiceController::Get<UIController>()->CurrentPopup().As<PartyForceUpdatePopup>();
    ASSERT_TRUE(popup);
    popup->SetFriendHasNewerVersion(true);
    _game->Wait(0.5f);
    HomeJourney::ExpectTheDeclineInItsPanel(popup->Owner(), "Content/Panel/Decline");
    Tap("Content/Panel/Update");
    ASSERT_FALSE(Links::Recorded().empty());
    EXPECT_EQ(Links::Recorded().back(), StorePage);
    Shot("update-popup-store");
    // Its game cannot join this one, so the invitation is declined for the player.
    EXPECT_TRUE(_game->WaitUntil([&] { return lou.OutgoingInvitationStatus("room-lou", LocalId()) == Rejected; }));

    // Where the desktop cannot open the page, the popup says so and gives its address to copy.
    Links::FailRecorded(true);
    const std::shared_ptr<void> opensAgain(nullptr, [](void*) { Links::FailRecorded(false); });
    Tap("Content/Panel/Update");
    ASSERT_TRUE(Reaches("Your computer couldn't open the update page. Copy its address into your browser:"))
        << _game->Ui().Dump();
    EXPECT_TRUE(Shows(StorePage));
    EXPECT_TRUE(Shows("Copy address"));
    Shot("update-popup-could-not-open");
    Tap("Content/Panel/Update");
    _game->Wait(0.5f);
    EXPECT_EQ(Clipboard::Text(), StorePage);
    EXPECT_TRUE(Shows("Copied to clipboard!"));
    EXPECT_EQ(CurrentPopup(), "PartyForceUpdatePopup") << "the popup stays, with the reason";
    Localization::SetCurrentLanguage("Greek");
    _game->Wait(0.2f);
    EXPECT_TRUE(Shows("Ο υπολογιστής δεν μπόρεσε να ανοίξει τη σελίδα της ενημέρωσης.")) << "it follows the language";
    Shot("update-popup-could-not-open-greek");
    Localization::SetCurrentLanguage("English");
    Clipboard::SetText("");
    // Shown again, it opens the page first.
    Links::FailRecorded(false);
    popup->SetFriendHasNewerVersion(true);
    _game->Wait(0.3f);
    EXPECT_FALSE(Shows("Copy address"));
    EXPECT_FALSE(Shows(StorePage));
    EXPECT_EQ(_game->State()["errors"], 0);
}

TEST_P(InvitesJourney, AnInvitationAnsweredAfterItRanOutSaysThatItDid) {
    TestPeer ana = BanneredInvitation("Ana", 5, "room-ana", 20);
    ASSERT_TRUE(Banners().IsShowing());
    // The player answers in the banner's last moment, as the invitation lapses.
    // The banner goes a moment before the invitation ends; on a slow link the answer still comes too late.
    const std::int64_t expires = Banners().CurrentNotification()->ExpireTime;
    ASSERT_TRUE(_game->WaitUntil([&] { return Now() >= expires - 2; }, 25.f));
    ASSERT_TRUE(Banners().IsShowing());
    _server.Advance(30);
    _game->Tap("Banner/Body/Row/Confirm");
    EXPECT_TRUE(Reaches("That invite has expired. Ask for a new one!", 3.f));
    _game->Wait(0.3f);
    Shot("lapsed-invite");
    EXPECT_FALSE(Shows("Failed to accept invite"));
    EXPECT_EQ(ana.OutgoingInvitationStatus("room-ana", LocalId()), -1) << "nothing was taken";
}

TEST_P(InvitesJourney, AnInvitationsBannerGoesWithItWhileTheGameIsPutAway) {
    TestPeer ana = BanneredInvitation("Ana", 5, "room-ana", 20);
    ASSERT_TRUE(Banners().IsShowing());
    _game->Wait(0.5f);
    // A short pause leaves the invitation some life, and its banner stays for it.
    _game->Suspend(5);
    _server.Advance(5);
    EXPECT_TRUE(Banners().IsShowing());
    Shot("banner-after-pause");
    // Away for longer than the invitation lives: its banner goes on coming back, as it would have gone on screen.
    _game->Suspend(30);
    _server.Advance(30);
    EXPECT_TRUE(_game->WaitUntil([] { return !Banners().IsShowing(); }, 1.f));
    Shot("lapsed-banner-gone");
}

TEST_P(InvitesJourney, AnInvitationTheServerRefusesSaysSoInAToast) {
    SignInAtHome();
    // A friend who has ended the friendship since the game last looked: it knows Sam's version from the first
    // invitation, but the server takes no invitation to a stranger.
    TestPeer sam = Friend("Sam", 3);
    const Task<> first = Invites().SendInvites({sam.UserId()}, "eu", "room-own", true, 20, false);
    ASSERT_TRUE(_game->WaitUntil([&] { return first.IsCompleted(); }));
    sam.RemoveFriend(LocalId());
    const Task<> sending = Invites().SendInvites({sam.UserId()}, "eu", "room-two", true, 20, false);
    ASSERT_TRUE(_game->WaitUntil([&] { return sending.IsCompleted(); }));
    ExpectErrors(1);
    ASSERT_TRUE(_game->WaitUntil([this] { return Shows("Servers are busy! Try again."); }, 3.f));
    _game->Wait(0.6f);
    Shot("send-failed-toast");
    EXPECT_EQ(sam.OutgoingInvitationStatus("room-two", LocalId()), -1);
}

TEST_P(InvitesJourney, AJoinRequestToTheLobbyShowsItsBannerAndIsDeclinedFromIt) {
    SignInAtHome();
    TestPeer zoe = Friend("Zoe", 10);
    OpenLobbyAlone();
    const std::string room = ServiceController::Get<PartyModeService>()->PartyRoom();
    ASSERT_FALSE(room.empty());
    ASSERT_TRUE(zoe.RequestToJoin(room, LocalId()));
    Sync();
    ASSERT_TRUE(ShowsBannerAbout("wants to join your party"));
    _game->Wait(0.5f);
    Shot("join-request-banner");
    Tap("Banner/Body/Row/Cancel");
    EXPECT_TRUE(_game->WaitUntil([&] { return zoe.OutgoingJoinRequestStatus(room, LocalId()) == Rejected; }));
}

// A request to join that nobody answered ran out with no word: the host's banner went, the asker's "Asked" fell back
// to "Join". Each is told, in the player's language.
TEST_F(InvitesServiceJourney, AJoinRequestThatRanOutIsSaidToBoth) {
    SignInAtHome();
    TestPeer zoe = Friend("Zoe", 10);
    TestPeer ana = Friend("Ana", 5);
    OpenLobbyAlone();
    const std::string room = ServiceController::Get<PartyModeService>()->PartyRoom();
    ASSERT_FALSE(room.empty());
    ASSERT_TRUE(zoe.RequestToJoin(room, LocalId(), 20));
    Run(Invites().RequestJoinParty(ana.UserId(), "room-ana"));
    Sync();
    ASSERT_TRUE(ShowsBannerAbout("wants to join your party"));
    // The lobby looks often by itself: whatever it finds shows as it comes.
    PassSeconds(21);
    std::set<std::string> said;
    const auto hears = [&](std::string_view text) {
        return _game->WaitUntil(
            [&] {
                if (const auto& shown = Banners().CurrentNotification(); shown && Banners().IsShowing()) {
                    said.insert(shown->Message);
                }
                return std::ranges::any_of(said, [&](const std::string& m) { return m.find(text) != m.npos; });
            },
            10.f);
    };
    EXPECT_TRUE(hears("'s request to join has expired"));
    EXPECT_TRUE(hears("didn't answer your request to join"));
    _game->Wait(0.5f);
    Look("join-request-unanswered");
    EXPECT_TRUE(Invites().OutgoingJoinRequests().empty());

    Localization::SetCurrentLanguage("Arabic");
    const std::shared_ptr<void> english(nullptr, [](void*) { Localization::SetCurrentLanguage("English"); });
    ASSERT_TRUE(_game->WaitUntil([] { return !Banners().IsShowing(); }, 10.f));
    // The server's clock has stood while the game's ran: it is set to the game's, or the new request would reach the
    // game with its time gone by the game's reckoning.
    _server.SetNow(Now());
    ASSERT_TRUE(zoe.RequestToJoin(room, LocalId(), 20));
    Sync();
    ASSERT_TRUE(_game->WaitUntil([] { return Banners().IsShowing(); }, 5.f));
    PassSeconds(21);
    EXPECT_TRUE(hears("\u0627\u0646\u062a\u0647\u062a \u0645\u0647\u0644\u0629"));
    _game->Wait(0.6f);
    Look("join-request-ran-out-arabic");
}

// Both words of a request to join that ran out, the host's and the asker's, on their banner in the smallest window, in
// the languages of other scripts and those whose words run longest: each reads whole, clear of the rest of the screen.
TEST_F(InvitesServiceJourney, AJoinRequestThatRanOutReadsInTheSmallestWindowInEachScript) {
    _screenSize = {225, 400};
    SignInAtHome();
    TestPeer host = Friend("Alexandra", 10);
    TestPeer asked = Friend("Mariana", 5);
    OpenLobbyAlone();
    const std::string room = ServiceController::Get<PartyModeService>()->PartyRoom();
    ASSERT_FALSE(room.empty());
    const std::shared_ptr<void> english(nullptr, [](void*) { Localization::SetCurrentLanguage("English"); });
    for (const std::string_view language : {"Arabic", "Urdu", "Farsi", "German", "Russian", "Greek", "Hindi", "Bengali",
                                            "Thai", "Japanese", "TagalogFilipino", "Kazakh"}) {
        SCOPED_TRACE(language);
        Localization::SetCurrentLanguage(language);
        ASSERT_TRUE(_game->WaitUntil([] { return !Banners().IsShowing(); }, 10.f));
        _server.SetNow(Now());
        ASSERT_TRUE(host.RequestToJoin(room, LocalId(), 20));
        Run(Invites().RequestJoinParty(asked.UserId(), "room-" + asked.UserId()));
        Sync();
        PassSeconds(21);
        const std::map<std::string, std::string> banners = {
            {NotificationTextHelper::FormatLocalized("Multiplayer/pa_join_request_lapsed", "Alexandra"), "lapsed"},
            {NotificationTextHelper::FormatLocalized("Multiplayer/pa_join_request_unanswered", "Mariana"),
             "unanswered"}};
        std::set<std::string> seen;
        while (seen.size() < banners.size()) {
            std::string shown;
            ASSERT_TRUE(_game->WaitUntil(
                [&] {
                    const auto& now = Banners().CurrentNotification();
                    if (Banners().IsShowing() && now && banners.contains(now->Message) &&
                        !seen.contains(now->Message)) {
                        shown = now->Message;
                    }
                    return !shown.empty();
                },
                15.f))
                << fmt::format("{}", seen);
            _game->Wait(0.6f);
            ExpectToRead("LiveNotifications/Banner/Body/Row/Text");
            ExpectTheScreenToRead(banners.at(shown), nullptr);
            Look(fmt::format("join-request-{}-{}", banners.at(shown), Localization::CurrentLanguageCode()));
            seen.insert(shown);
        }
    }
}

// The lobby asks for invitations often: one that comes while a lone player waits there shows by itself.
TEST_F(InvitesServiceJourney, AnInvitationReachesALonePlayerInTheLobbyUnasked) {
    SignInAtHome();
    TestPeer ana = Friend("Ana", 5);
    OpenLobbyAlone();
    ASSERT_TRUE(ana.InviteToRoom("room-ana", LocalId(), 60));
    EXPECT_TRUE(_game->WaitUntil([] { return !Invites().IncomingInvites().empty(); }, 12.f));
    EXPECT_TRUE(ShowsBannerAbout("invites you to a party"));
}

TEST_F(InvitesServiceJourney, AnInvitationReachesAFriendIdleAtHomeWhileItLives) {
    SignInAtHome();
    TestPeer ana = Friend("Ana", 5);
    // Nothing open that looks often, and no push on this machine to say that an invite came.
    _game->Wait(1.f);
    constexpr int InviteLife = 20;
    ASSERT_TRUE(ana.InviteToRoom("room-ana", LocalId(), InviteLife));
    EXPECT_TRUE(_game->WaitUntil([] { return !Invites().IncomingInvites().empty(); }, InviteLife - 2.f));
    EXPECT_TRUE(ShowsBannerAbout("invites you to a party"));
}

// A banner that asks stands in front of the screen under it: a ring that the keys hold at home goes to its tick, and
// with no ring out the first Tab lands there, so that Enter takes the invitation rather than a button beneath.
class InvitesRingJourney : public InvitesServiceJourney, public testing::WithParamInterface<bool> {};

TEST_P(InvitesRingJourney, ABannerThatShowsTakesTheRingAtHome) {
    const bool ringHeld = GetParam();
    SignInAtHome();
    TestPeer mika = Friend("Mika", 3);
    if (ringHeld) {
        KeysRing::Strike(*_game, Key::Tab);
        KeysRing::Strike(*_game, Key::Tab);
        ASSERT_FALSE(KeysRing::Path().empty());
        ASSERT_EQ(KeysRing::Path().find("Banner"), std::string::npos);
    }
    ASSERT_TRUE(mika.InviteToRoom("room-mika", LocalId(), 60));
    Sync();
    ASSERT_TRUE(ShowsBannerAbout("invites you to a party"));
    _game->Wait(0.5f);
    if (!ringHeld) {
        KeysRing::Strike(*_game, Key::Tab);
    }
    EXPECT_TRUE(KeysRing::Path().ends_with("Banner/Body/Row/Confirm")) << KeysRing::Path();
    Look(ringHeld ? "ring-held" : "no-ring");
    KeysRing::Strike(*_game, Key::Enter);
    EXPECT_TRUE(
        _game->WaitUntil([&] { return mika.OutgoingInvitationStatus("room-mika", LocalId()) == Accepted; }, 5.f));
}

INSTANTIATE_TEST_SUITE_P(Journeys, InvitesRingJourney, testing::Bool(),
                         [](const auto& info) { return info.param ? "RingHeld" : "NoRing"; });

// A window that has no focus still shows the invitation as it comes, at home and in the lobby: the player sees it
// beside the window he looks at, and the click that brings the window back can be on its tick.
TEST_F(InvitesServiceJourney, AnInvitationShowsInAWindowWithoutTheFocus) {
    SignInAtHome();
    TestPeer ana = Friend("Ana", 5);
    TestPeer bo = Friend("Bo", 6);
    _game->Wait(1.f);
    _game->Focus(false);
    const std::shared_ptr<void> refocus(nullptr, [this](void*) { _game->Focus(true); });
    ASSERT_TRUE(ana.InviteToRoom("room-ana", LocalId(), 30));
    EXPECT_TRUE(_game->WaitUntil([] { return !Invites().IncomingInvites().empty(); }, 25.f)) << "at home";
    EXPECT_TRUE(ShowsBannerAbout("invites you to a party")) << "at home";
    _game->Wait(0.5f);
    Look("invite-banner-unfocused-home");
    Tap("Banner/Body/Row/Cancel");
    EXPECT_TRUE(_game->WaitUntil([&] { return ana.OutgoingInvitationStatus("room-ana", LocalId()) == Rejected; }));

    _game->Focus(true);
    OpenLobbyAlone();
    _game->Focus(false);
    ASSERT_TRUE(bo.InviteToRoom("room-bo", LocalId(), 30));
    EXPECT_TRUE(_game->WaitUntil([] { return !Invites().IncomingInvites().empty(); }, 25.f)) << "in the lobby";
    EXPECT_TRUE(ShowsBannerAbout("invites you to a party")) << "in the lobby";
    _game->Wait(0.5f);
    Look("invite-banner-unfocused-lobby");
}

/// Whether the banner on screen is an invitation from the named friend.
bool ShowsInvitationBy(std::string_view name) {
    const auto& banners = *ServiceController::Get<LiveNotificationService>();
    const auto& shown = banners.CurrentNotification();
    return banners.IsShowing() && shown && shown->Message.find(name) != std::string::npos &&
           shown->Message.find("invites you") != std::string::npos;
}

// An invitation runs out by itself: in the lobby too its banner covers the corner buttons for its moment, so that its
// tick stands where it stands on every screen, and a click there is the tick's, never the lobby's menu beneath.
TEST_F(InvitesServiceJourney, AnInvitationsTickInTheLobbyStandsWhereItStandsAtHome) {
    SignInAtHome();
    TestPeer ana = Friend("Ana", 5);
    TestPeer bo = Friend("Bo", 6);
    _game->Wait(1.f);
    // Long lives, since the game's clock runs ahead of the server's here.
    ASSERT_TRUE(ana.InviteToRoom("room-ana", LocalId(), 300));
    ASSERT_TRUE(_game->WaitUntil([] { return ShowsInvitationBy("Ana"); }, 25.f));
    _game->Wait(1.f);
    const auto atHome = CanvasQuery::FindButton("Banner/Body/Row/Confirm");
    ASSERT_TRUE(atHome) << "no tick at home";
    Tap("Banner/Body/Row/Cancel");
    ASSERT_TRUE(_game->WaitUntil([&] { return ana.OutgoingInvitationStatus("room-ana", LocalId()) == Rejected; }));

    OpenLobbyAlone();
    const auto menu = CanvasQuery::FindButton("Top/MenuGroup/Menu");
    ASSERT_TRUE(menu) << "the lobby shows no menu button";
    ASSERT_TRUE(bo.InviteToRoom("room-bo", LocalId(), 300));
    ASSERT_TRUE(_game->WaitUntil([] { return ShowsInvitationBy("Bo"); }, 25.f));
    _game->Wait(1.f);
    const auto inLobby = CanvasQuery::FindButton("Banner/Body/Row/Confirm");
    ASSERT_TRUE(inLobby) << "no tick in the lobby";
    EXPECT_NEAR(inLobby->rect.Center().x, atHome->rect.Center().x, 1.f);
    EXPECT_NEAR(inLobby->rect.Center().y, atHome->rect.Center().y, 1.f);
    Look("invite-banner-over-the-lobby");
    // Where the menu stood before the banner came.
    ClickLikeAMouse(menu->rect.Center());
    EXPECT_TRUE(_game->WaitUntil([&] { return bo.OutgoingInvitationStatus("room-bo", LocalId()) == Accepted; }, 5.f))
        << "the click did not reach the tick";
    EXPECT_FALSE(CanvasQuery::FindButton("Leave").has_value()) << "the party's menu opened under the banner";
}

// A newcomer's first friend brings the question of notifications, and the friend's invitation comes while it stands.
TEST_P(InvitesJourney, AnInvitationWaitsForTheQuestionThatStandsOverItAndIsTakenAfter) {
    SignInAtHome();
    TestPeer mika = Friend("Mika", 3);
    AskAsANewcomerForNotifications();
    ASSERT_TRUE(Reaches("Stay in the loop?", 5.f));
    ASSERT_TRUE(mika.InviteToRoom("room-mika", LocalId(), 60));
    Sync();
    _game->Wait(1.f);
    EXPECT_FALSE(Banners().IsShowing()) << "a banner under the question's dark layer could not be taken";
    Shot("invite-under-the-question");
    Tap("Dialog/Canvas/Panel/Row/Allow");
    ASSERT_TRUE(ShowsBannerAbout("invites you to a party"));
    // Its tick is taken from the moment it shows.
    _game->Wait(0.2f);
    Tap("Banner/Body/Row/Confirm");
    EXPECT_TRUE(_game->WaitUntil([&] { return mika.OutgoingInvitationStatus("room-mika", LocalId()) == Accepted; }));
}

TEST_P(InvitesJourney, AnInvitationThatRanOutUnansweredIsSaidToTheInvitedPlayer) {
    TestPeer ana = BanneredInvitation("Ana", 5, "room-ana", 20);
    PassSeconds(21);
    Sync();
    EXPECT_TRUE(Reaches("That invite has expired. Ask for a new one!", 3.f));
    _game->Wait(0.3f);
    Shot("invite-ran-out");
}

TEST_P(InvitesJourney, AnInvitationThatRanOutUnansweredIsSaidToTheHost) {
    SignInAtHome();
    TestPeer omar = Friend("Omar", 6);
    OpenLobbyAlone();
    const std::string room = ServiceController::Get<PartyModeService>()->PartyRoom();
    ASSERT_FALSE(room.empty());
    Run(Invites().SendInvites({omar.UserId()}, "eu", room, true, 20, false));
    Sync();
    ASSERT_TRUE(Invites().IsInvitePending(omar.UserId(), room));
    PassSeconds(21);
    Sync();
    EXPECT_TRUE(ShowsBannerAbout("didn't answer your invite"));
    EXPECT_FALSE(Invites().IsInvitePending(omar.UserId(), room));
    _game->Wait(0.5f);
    Shot("invite-unanswered");
}

// A newcomer who took the host's invitation sits on the lobby's video lock before his game enters the room: the host
// saw nothing of him for the 55 s that it took. The host's lobby shows him coming on a free pedestal until he is in,
// and lets him go once the party stops keeping a seat for a player who is away.
TEST_F(InvitesServiceJourney, TheHostSeesAFriendWhoTookTheInvitationComing) {
    SignInAtHome();
    TestPeer omar = Friend("Omar", 6);
    OpenLobbyAlone();
    auto& party = *ServiceController::Get<PartyModeService>();
    // As the lobby's invitations list sends it: the party makes its room first.
    Run(party.SendInviteAsync(omar.UserId()));
    const std::string room = party.PartyRoom();
    ASSERT_FALSE(room.empty());
    Sync();
    omar.AnswerInvitation(room, LocalId(), /*accept=*/true);
    Sync();
    const auto lobby = [] { return ServiceController::Get<UIController>()->TryGetCurrentScreen<PartyScreenView>(); };
    const auto coming = [&]() -> Handle<PartyPedestal> {
        const auto screen = lobby();
        const auto pedestal = screen ? screen->LayoutManager()->GetPedestalByUserId(omar.UserId()) : nullptr;
        return pedestal && pedestal->CurrentState() == PartyPlayerState::Pending ? pedestal : nullptr;
    };
    ASSERT_TRUE(_game->WaitUntil([&] { return static_cast<bool>(coming()); }, 5.f)) << "Omar shows as coming";
    _game->Wait(1.f);
    EXPECT_TRUE(Shows(Localization::Translate("Multiplayer/pa_pending")));
    EXPECT_TRUE(party.IsInvitePending(omar.UserId())) << "not offered to be invited again";
    EXPECT_EQ(party.PlayersInParty().size(), 1u) << "coming is not in yet";
    Look("friend-coming");
    _game->Wait(PartyModeService::ComingInviteeSeconds + 1.f);
    EXPECT_FALSE(coming()) << "nobody is waited for for ever";
    ASSERT_TRUE(lobby());
    EXPECT_FALSE(lobby()->LayoutManager()->GetPedestalByUserId(omar.UserId()));
}

TEST_F(InvitesServiceJourney, AnInvitationThatRanOutIsSaidToBothInTheirLanguage) {
    SignInAtHome();
    Localization::SetCurrentLanguage("Arabic");
    const std::shared_ptr<void> english(nullptr, [](void*) { Localization::SetCurrentLanguage("English"); });
    TestPeer omar = Friend("Omar", 6);
    OpenLobbyAlone();
    const std::string room = ServiceController::Get<PartyModeService>()->PartyRoom();
    Run(Invites().SendInvites({omar.UserId()}, "eu", room, true, 20, false));
    Sync();
    ASSERT_TRUE(omar.InviteToRoom("room-omar", LocalId(), 20));
    PassSeconds(21);
    Sync();
    EXPECT_TRUE(ShowsBannerAbout("\u0644\u0627 \u0631\u062f\u0651 \u0645\u0646"));
    EXPECT_TRUE(Reaches(
        "\u0627\u0646\u062a\u0647\u062a \u0635\u0644\u0627\u062d\u064a\u0629 \u0627\u0644\u062f\u0639\u0648\u0629",
        3.f));
    _game->Wait(0.5f);
    Look("ran-out-arabic");
}

// An invitation for a friend who was playing lives five minutes, and its banner declines it when it goes unanswered.
// A dialog that comes over the banner (the level's end has several) is no answer: the banner waits, unseen, and comes
// back once the dialog is gone.
TEST_F(InvitesServiceJourney, ABannerCoveredByADialogIsNotDeclinedAndComesBackAfter) {
    TestPeer ana = BanneredInvitation("Ana", 5, "room-ana", 300);
    AskAsANewcomerForNotifications();
    ASSERT_TRUE(Reaches("Stay in the loop?", 5.f));
    PassSeconds(Invites().InviteTtl() + 5);
    Sync();
    EXPECT_EQ(ana.OutgoingInvitationStatus("room-ana", LocalId()), Pending) << "declined under the dialog, unseen";
    Tap("Dialog/Canvas/Panel/Row/Allow");
    ASSERT_TRUE(ShowsBannerAbout("invites you to a party"));
    _game->Wait(0.3f);
    Tap("Banner/Body/Row/Confirm");
    EXPECT_TRUE(_game->WaitUntil([&] { return ana.OutgoingInvitationStatus("room-ana", LocalId()) == Accepted; }));
}

// An invitation that ran out while a question stood over it is said once the question goes; the friend's next
// invitation to the same party shows its banner and is taken.
TEST_F(InvitesServiceJourney, AFriendsNextInvitationAfterOneThatRanOutUnderAQuestionShowsAndIsTaken) {
    SignInAtHome();
    TestPeer mika = Friend("Mika", 3);
    AskAsANewcomerForNotifications();
    ASSERT_TRUE(Reaches("Stay in the loop?", 5.f));
    std::vector<std::string> said;
    const Log::Listener listener([&](LogType, std::string_view line) {
        if (line.find("last held in line by") != std::string_view::npos) {
            said.emplace_back(line);
        }
    });
    _server.SetNow(Now());
    ASSERT_TRUE(mika.InviteToRoom("room-mika", LocalId(), 20));
    Sync();
    PassSeconds(21);
    Tap("Dialog/Canvas/Panel/Row/Allow");
    Sync();
    EXPECT_TRUE(Reaches("That invite has expired. Ask for a new one!", 5.f));
    // The log names what kept it from the screen.
    EXPECT_THAT(said, testing::ElementsAre(testing::HasSubstr("(last held in line by a dialog)")));
    _game->Wait(3.f);
    _server.SetNow(Now());
    ASSERT_TRUE(mika.InviteToRoom("room-mika", LocalId(), 20));
    Sync();
    ASSERT_TRUE(ShowsBannerAbout("invites you to a party")) << "the next invitation never showed";
    _game->Wait(0.3f);
    Tap("Banner/Body/Row/Confirm");
    EXPECT_TRUE(_game->WaitUntil([&] { return mika.OutgoingInvitationStatus("room-mika", LocalId()) == Accepted; }));
}

// A newcomer's first social event, a friend's link, asks whether the game may notify; the friend invites at once.
TEST_F(InvitesServiceJourney, ANewcomersFirstLinkAsksItsQuestionAndTheFriendsInvitationIsTakenAfterIt) {
    SignInAtHome();
    TestPeer host(_server.Url(), _server.Key(), "device-of-host");
    OpenTheLinkOfAFirstFriend(host);
    ASSERT_TRUE(Reaches("Stay in the loop?", 15.f));
    ASSERT_TRUE(host.InviteToRoom("room-host", LocalId(), 20));
    Sync();
    _game->Wait(2.f);
    EXPECT_FALSE(Banners().IsShowing()) << "under the question's dark layer";
    Tap("Dialog/Canvas/Panel/Row/Allow");
    ASSERT_TRUE(ShowsBannerAbout("invites you to a party"));
    _game->Wait(0.2f);
    Tap("Banner/Body/Row/Confirm");
    EXPECT_TRUE(_game->WaitUntil([&] { return host.OutgoingInvitationStatus("room-host", LocalId()) == Accepted; }));
}

// A newcomer whose party is still behind its offer ticks the first invitation by a click a few seconds in, the locked
// lobby under it: the invitation is taken, and the lobby stays with its offer to meet, as by the keys.
TEST_P(InvitesJourney, ANewcomersClickOnTheFirstInvitationMeetsThePartysUnlock) {
    TestPeer* const invited = AHostWhoseInvitationShowsToTheNewcomer(3.f);
    if (!invited) {
        return;
    }
    TestPeer& host = *invited;
    Tap("Banner/Body/Row/Confirm");
    ExpectTakenBeforeTheUnlock(host);
    Shot("newcomer-tick-locked");
}

// The same tick by a player's click: at the middle of the tick where it shows, not at a point picked because a press
// reaches the tick there. Whatever stands under the banner, the click is the banner's.
TEST_P(InvitesJourney, ANewcomersClickAtTheTicksMiddleIsTheBannersWhateverStandsUnderIt) {
    TestPeer& host = AHostWithANewcomerAtTheQuestion();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(host.InviteToRoom("room-host", LocalId(), 20));
    Sync();
    _game->Wait(1.f);
    Tap("Dialog/Canvas/Panel/Row/Allow");
    ASSERT_TRUE(ShowsBannerAbout("invites you to a party"));
    _game->Wait(3.f);
    ASSERT_TRUE(ClickTheTick());
    ExpectTakenBeforeTheUnlock(host);
}

// The same, with the player in the host's window while the invitation comes: the click that brings this window back is
// the tick's.
TEST_P(InvitesJourney, ANewcomersClickThatBringsTheWindowBackIsTheTicks) {
    TestPeer& host = AHostWithANewcomerWhoAllowed();
    if (HasFatalFailure()) {
        return;
    }
    // The player turns to the host's window, which invites; the banner waits for this one to come back.
    _game->Focus(false);
    _game->Wait(1.f);
    ASSERT_TRUE(host.InviteToRoom("room-host", LocalId(), 20));
    Sync();
    _game->Wait(3.f);
    const auto tick = TheTicksMiddle();
    ASSERT_TRUE(tick.has_value());
    Input::PostPointerMove(*tick);
    _game->Focus(true);
    ClickLikeAMouse(*tick);
    ExpectTakenBeforeTheUnlock(host);
}

// The newcomer who left the locked lobby is at home when the host invites again: a click on the tick a second after
// the banner came meets the party's offer, or joins, and never fails unsaid.
TEST_P(InvitesJourney, ANewcomerAtHomeWhoseTickComesASecondInMeetsThePartysUnlock) {
    TestPeer& host = AHostWithANewcomerWhoAllowed();
    if (HasFatalFailure()) {
        return;
    }
    LeaveTheOfferForHome();
    if (!HasFatalFailure()) {
        ExpectTheNextInvitationTakenAtHome(host);
    }
}

// A first click that seems to do nothing is often clicked again: the second press of a double click lands on the
// banner as it leaves, and is the banner's, never the locked lobby's dark background, which would send the newcomer
// home unsaid.
TEST_P(InvitesJourney, ASecondClickOnTheLeavingBannerNeverReachesTheLockedLobby) {
    TestPeer* const host = AHostWhoseInvitationShowsToTheNewcomer(1.f);
    const auto tick = host ? TheTicksMiddle() : std::nullopt;
    if (!tick) {
        return;
    }
    ClickLikeAMouse(*tick);
    _game->Wait(0.15f);
    ClickLikeAMouse(*tick);
    ExpectTakenBeforeTheUnlock(*host);
}

// The tick pressed while the banner still comes in, by a hand that slides a little aside as it clicks, past the
// distance at which a press becomes a drag: the banner could not be swiped yet, and the click is the tick's.
TEST_P(InvitesJourney, AHandsClickOnTheTickAsTheBannerComesInIsTheTicks) {
    TestPeer* const host = AHostWhoseInvitationShowsToTheNewcomer(0.2f);
    const auto tick = host ? TheTicksMiddle() : std::nullopt;
    if (!tick) {
        return;
    }
    // Twelve pixels of a window 960 high, more than a drag needs, and a little down.
    const float pixel = static_cast<float>(GetParam().y) / 960.f;
    ClickLikeAHand(*tick, Vector2{12.f, -3.f} * pixel);
    ExpectTakenBeforeTheUnlock(*host);
}

// A newcomer who took the invitation and then closed the party's offer stands at home: the host's next invitation to
// the same party is taken by its tick, and never fails.
TEST_P(InvitesJourney, ANewcomerWhoTookAnInvitationAndLeftTheOfferTakesTheNextOne) {
    TestPeer* const host = AHostWhoseInvitationShowsToTheNewcomer(1.f);
    if (!host) {
        return;
    }
    ASSERT_TRUE(ClickTheTick());
    ASSERT_TRUE(_game->WaitUntil([&] { return host->OutgoingInvitationStatus("room-host", LocalId()) == Accepted; }));
    LeaveTheOfferForHome();
    if (!HasFatalFailure()) {
        ExpectTheNextInvitationTakenAtHome(*host);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, InvitesJourney, testing::Values(Vector2Int(540, 960), Vector2Int(1080, 2400)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

/// A friend's invitation that reaches this game with its time nearly up, on a server whose clock is the game's, and
/// the moment after its banner came at which the player ticks it.
class LateTickJourney : public InvitesServiceJourney, public testing::WithParamInterface<float> {};

// An invitation that reached a guest with its bar nearly empty stood a moment past its end on the server, and a tick
// then was too late. A banner that shows takes its tick: the guest joins. One that has gone by then, or never showed
// for the little time left, is said to have run out.
TEST_P(LateTickJourney, ATickOnTheBannerJoinsAndAnInvitationGoneBeforeItIsSaidToHaveRunOut) {
    SignInAtHome();
    TestPeer ana = Friend("Ana", 5);
    const auto inStep = [this] { _server.SetNow(Now()); };
    inStep();
    ASSERT_TRUE(ana.InviteToRoom("room-ana", LocalId(), 20));
    const std::int64_t created = Now();
    ASSERT_TRUE(_game->WaitUntil(
        [&] {
            inStep();
            return Now() >= created + 17;
        },
        30.f));
    Sync();
    ASSERT_TRUE(ShowsBannerAbout("invites you to a party"));
    _game->WaitUntil(
        [&] {
            inStep();
            return false;
        },
        GetParam());
    constexpr std::string_view Tick = "Banner/Body/Row/Confirm";
    const bool canTick = Banners().IsShowing() && CanvasQuery::FindButton(Tick).has_value();
    if (canTick) {
        _game->Tap(Tick);
    }
    bool saidRunOut = false;
    _game->WaitUntil(
        [&] {
            inStep();
            saidRunOut = saidRunOut || Shows("That invite has expired");
            return canTick ? ana.OutgoingInvitationStatus("room-ana", LocalId()) == Accepted : saidRunOut;
        },
        12.f);
    if (canTick) {
        EXPECT_EQ(ana.OutgoingInvitationStatus("room-ana", LocalId()), Accepted)
            << GetParam() << " s into the banner, its tick was too late";
        EXPECT_FALSE(saidRunOut) << GetParam();
    } else {
        EXPECT_TRUE(saidRunOut) << GetParam() << " s into the banner, an invitation ran out with no word";
    }
}

INSTANTIATE_TEST_SUITE_P(Journeys, LateTickJourney, testing::Values(0.f, 0.5f, 1.f, 1.5f, 2.5f, 3.1f));

} // namespace
} // namespace Corvel
