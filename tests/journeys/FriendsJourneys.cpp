#include "appservices/localization/LanguageManager.h"
#include "appservices/localization/SupportedLanguage.h"
#include "backend/client/package/ServerChoice.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/data/Strings.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/IncomingLinks.h"
#include "engine/platform/Links.h"
#include "engine/platform/ShareSheet.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "gameplay/match/pause/PlayerPause.h"
#include "journeys/BackendJourney.h"
#include "journeys/HomeJourney.h"
#include "journeys/KeysRing.h"
#include "journeys/LoggedWarnings.h"
#include "journeys/ScreenReads.h"
#include "meta/home/HomeScreenView.h"
#include "meta/world/ProfileController.h"
#include "online/lobby/PlayerAvatar.h"
#include "online/lobby/RoomInviteService.h"
#include "online/party/PartyModeService.h"
#include "online/party/VovedAdezidConfig.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"
#include "server/support/TestPages.h"
#include "server/support/TestPeer.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/FriendsListPopupView.h"
#include "social/deeplinks/FriendInviteLink.h"
#include "social/friends/FriendsService.h"
#include "social/friends/MatchedFriendService.h"
#include "social/friends/SuggestedFriendsService.h"
#include "social/friends/invite/FriendInvitePopupController.h"
#include "social/notifications/LiveNotificationService.h"
#include "social/player/SkinInfo.h"
#include "ui/framework/UIController.h"
#include "ui/widgets/ModalDialog.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace Corvel {
namespace {

using Server::TestPeer;

/// Friends ship switched on: these play the shipped configuration.
class FriendsJourney : public BackendJourney {
protected:
    static FriendsService& Friends() { return *ServiceController::Get<FriendsService>(); }
    static LiveNotificationService& Banners() { return *ServiceController::Get<LiveNotificationService>(); }
    static std::string LocalId() { return Session().UserId(); }

    void SignInAtHome() {
        OpenHome();
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady() && Friends().IsFriendsListLoaded(); }));
    }

    /// Wears the n-th skin of the catalogue, so that each peer looks different.
    TestPeer Peer(const std::string& name, int skin) const {
        TestPeer peer(_server.Url(), _server.Key(), "device-of-" + name);
        const auto& skins = ServiceController::Get<SkinController>()->AllSkinsIncludingNonPurchasable();
        peer.SetProfile(name, SkinInfo::ToJson(skins.at(static_cast<std::size_t>(skin))->Id(), ""));
        return peer;
    }

    /// Nina's link, which Omar opened first.
    std::string LinkThatOmarUsed(TestPeer& nina) const {
        const std::string link = nina.CreateInvite();
        TestPeer omar = Peer("Omar", 6);
        EXPECT_TRUE(omar.RedeemInvite(FriendInviteLink::ExtractToken(link).value_or("")));
        return link;
    }

    void Refresh() {
        const Task<> update = Friends().UpdateFriendsList({});
        ASSERT_TRUE(_game->WaitUntil([&] { return update.IsCompleted(); }));
        _game->Wait(0.5f);
    }

    static FriendStatus StatusOf(const std::string& userId) {
        const Friend* entry = Friends().GetFriend(userId);
        return entry ? entry->Status : FriendStatus::NotFriend;
    }

    /// A banner about `user` that notes in `said` when it shows and when it goes unanswered.
    static NotificationRequest Noted(std::vector<std::string>& said, std::string user, float idle) {
        NotificationRequest banner("Hello " + user, idle);
        banner.TargetUserId = user;
        banner.PresentedAction = [&said, user] { said.push_back(user + " shown"); };
        banner.IgnoredAction = [&said, user] { said.push_back(user + " ignored"); };
        return banner;
    }

    bool ShowsBannerAbout(const std::string& name) {
        return _game->WaitUntil(
            [&] {
                const auto& shown = Banners().CurrentNotification();
                return Banners().IsShowing() && shown && shown->Message.find(name) != std::string::npos;
            },
            5.f);
    }
};

class FriendsListJourney : public FriendsJourney, public testing::WithParamInterface<Vector2Int> {
public:
    static std::string NameOf(const testing::TestParamInfo<Vector2Int>& info) {
        return fmt::format("{}x{}", info.param.x, info.param.y);
    }

protected:
    FriendsListJourney() { _screenSize = GetParam(); }
};

TEST_P(FriendsListJourney, ARequestIsAnsweredFromItsBannerAndTheListShowsFriendsRequestsAndSuggestions) {
    SignInAtHome();
    TestPeer mika = Peer("Mika", 3);
    mika.SendFriendRequest(LocalId(), "matched_friends");
    Refresh();
    ASSERT_TRUE(ShowsBannerAbout("Mika"));
    _game->Wait(0.5f);
    Look(fmt::format("request-banner-{}", GetParam().x));
    Tap("Banner/Body/Row/Confirm");
    EXPECT_EQ(StatusOf(mika.UserId()), FriendStatus::Friend);
    // The accepted request's banner gives way to the news of the friendship, which goes by itself.
    EXPECT_TRUE(ShowsBannerAbout("now your friend"));
    EXPECT_TRUE(_game->WaitUntil([] { return !Banners().IsShowing(); }, 6.f));
    mika.Ping();

    TestPeer lou = Peer("Lou", 7);
    lou.OfferAsSuggestion();
    TestPeer sam = Peer("Sam", 9);
    sam.OfferAsSuggestion();
    // Suggestions are asked for again once ten seconds have passed.
    _game->Wait(SuggestedFriendsService::MinRequestCooldownSeconds);

    Tap("Settings");
    Tap("Friends");
    ASSERT_EQ(CurrentPopup(), "FriendsListPopupView");
    ASSERT_TRUE(Reaches("Lou"));
    EXPECT_TRUE(Shows("Mika"));
    EXPECT_TRUE(Shows("Suggested players"));

    // Adding a suggestion turns it into a sent request, and a request that comes in joins the list.
    Tap("Friend[1]/Actions/Add");
    // One who never chose a look wears the default one, in the banner as in the list.
    TestPeer odile = Peer("Odile", 5);
    odile.SetProfile("Odile", "");
    odile.SendFriendRequest(LocalId());
    ASSERT_TRUE(_game->WaitUntil([&] { return StatusOf(odile.UserId()) == FriendStatus::IncomingRequest; }, 10.f));
    EXPECT_EQ(Friends().OutgoingRequests().size(), 1u);
    EXPECT_NE(StatusOf(lou.UserId()), StatusOf(sam.UserId()));
    _game->Wait(1.f);
    // The list kept the suggestions where they were as the sent request joined the top; back up to it.
    const Vector2 middle = Vector2(GetParam()) / 2.f;
    _game->Drag(middle, middle + Vector2(0.f, middle.y / 2.f), 0.3f);
    _game->Wait(1.f);
    EXPECT_TRUE(Shows("Requests"));
    EXPECT_TRUE(Shows("Odile"));
    EXPECT_TRUE(ShowsBannerAbout("Odile"));
    EXPECT_EQ(Banners().Owner().Find("Body/Row/AvatarGroup/Avatar")->Get<PlayerAvatar>()->SkinId(),
              SkinController::CubeSkin());
    Look(fmt::format("friends-list-{}", GetParam().x));

    Tap("AddFriends");
    const auto popup = ServiceController::Get<UIController>()->TryGetOpenPopup<FriendsListPopupView>();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(
        _game->WaitUntil([&] { return popup->InvitePanel().InviteLink().find("?token=") != std::string::npos; }));
    _game->Wait(0.5f);
    Look(fmt::format("invite-panel-{}", GetParam().x));
    // The link under the code shows its start on one line, in letters that read; the code and the share carry it whole.
    const std::string& link = popup->InvitePanel().InviteLink();
    const Label& shown = *popup->InvitePanel().Owner().Find("Content/Link")->Get<Label>();
    ASSERT_TRUE(shown.Text().ends_with("\u2026")) << shown.Text();
    EXPECT_TRUE(link.starts_with(shown.Text().substr(0, shown.Text().size() - std::string_view("\u2026").size())));
    EXPECT_EQ(shown.Layout().LineCount(), 1);
    EXPECT_EQ(shown.Layout().FontSize(), shown.FontSize());
    EXPECT_GT(_server.Calls("/nakama.api.Friends/CreateFriendInvite"), 0);
    Tap("Share");
    EXPECT_NE(ShareSheet::LastShared().find(popup->InvitePanel().InviteLink()), std::string::npos);
    EXPECT_EQ(popup->InvitePanel().Visibility(), 0.f);

    // Or in a new mail, which the player addresses.
    _game->Wait(0.5f);
    Tap("AddFriends");
    _game->Wait(1.f);
    Tap("InvitePanel/Content/Mail");
    ASSERT_FALSE(Links::Recorded().empty());
    EXPECT_EQ(Links::Recorded().back(),
              "mailto:?subject=Join%20me%20in%20Corvel&body=" + Strings::EscapeUrl(ShareSheet::LastShared()));
    EXPECT_NE(ShareSheet::LastShared().find(popup->InvitePanel().InviteLink()), std::string::npos);
    _game->Wait(0.5f);
    EXPECT_EQ(popup->InvitePanel().Visibility(), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FriendsListJourney, testing::Values(Vector2Int{540, 960}, Vector2Int{1080, 2400}),
                         FriendsListJourney::NameOf);

// The server that comes with the installed game listens on this computer alone, so its invitation handed a friend
// elsewhere a link that sent them to their own computer, and said nothing of it. The panel says so, offers no code to
// scan, and leads to the help page, which says how friends on other computers play together.
class FriendsOnTheOwnServerJourney : public FriendsJourney {
protected:
    ~FriendsOnTheOwnServerJourney() override {
        Stop();
        unsetenv("CORVEL_SDK_HOST");
    }

    /// The help page lies on the game's own server, as the installed game has it.
    void StartTheServersPages() {
        _pages.emplace();
        setenv("CORVEL_SDK_HOST", _pages->Url().c_str(), /*replace=*/1);
    }

    std::optional<Server::TestPages> _pages;
};

TEST_F(FriendsOnTheOwnServerJourney, AnInvitationToAServerOnThisComputerAloneSaysSoAndLeadsToTheHelp) {
    SignInAtHome();
    StartTheServersPages();
    ASSERT_EQ(Backend::ServerChoice::Current()->Address.rfind("127.0.0.1:", 0), 0u);
    const FriendsListPopupData data(FriendsListPopupData::OpenMode::FriendsManagement, "party", true);
    const auto opened = ServiceController::Get<UIController>()->OpenPopup<FriendsListPopupView>({}, data);
    ASSERT_TRUE(_game->WaitUntil([&] { return opened.IsCompleted() && opened.Result(); }));
    _game->Wait(1.f);
    Tap("AddFriends");
    const FriendInvitePopupController& panel = opened.Result()->InvitePanel();
    ASSERT_TRUE(_game->WaitUntil([&] { return panel.InviteLink().find("token=") != std::string::npos; }));
    _game->Wait(1.f);
    Look("invite-this-computer");
    EXPECT_TRUE(Shows("so this link works only here"));
    EXPECT_FALSE(Shows("scan this code"));
    EXPECT_FALSE(panel.Owner().Find("Content/QrFrame")->ActiveInHierarchy());
    const std::size_t opens = Links::Recorded().size();
    Tap("InvitePanel/Content/Help");
    ASSERT_EQ(Links::Recorded().size(), opens + 1);
    EXPECT_EQ(Links::Recorded().back(), _pages->Url() + "/help?lang=en");
    // The link is still there to share, for another player of this computer.
    Tap("Share");
    EXPECT_NE(ShareSheet::LastShared().find(panel.InviteLink()), std::string::npos);
}

// Nothing but the invitation used to show a player their own server's link, and the settings pointed to one that the
// server printed, which the server that comes with the game never does. The server's settings show it, in the words of
// a server on this computer, and copy it whole.
TEST_F(FriendsOnTheOwnServerJourney, TheServersSettingsShowItsLinkToCopy) {
    SignInAtHome();
    Tap("Settings");
    Tap("Server");
    _game->Wait(0.5f);
    Look("own-link");
    EXPECT_TRUE(Shows("Your server runs on this computer")) << _game->Ui().Dump();
    EXPECT_TRUE(Shows("under Server in the settings")) << "the hint names where a friend's game shows it";
    Tap("ServerPanel/Panel/Own/Copy");
    const LinkedServer server{_server.Url().substr(_server.Url().find("://") + 3), _server.Key(),
                              _server.Fingerprint()};
    EXPECT_EQ(FriendInviteLink::TryParseServer(Uri::TryParse(Clipboard::Text())), server) << Clipboard::Text();
    EXPECT_TRUE(_game->WaitUntil([&] { return Shows("Link copied"); }, 2.f));

    Localization::SetCurrentLanguage("Arabic");
    _game->Wait(0.5f);
    Look("own-link-arabic");
    EXPECT_FALSE(Shows("Your server runs on this computer"));
    Localization::SetCurrentLanguage("English");
}

/// A player who has never reached a server.
class OfflineFriendsJourney : public HomeJourney {};

TEST_F(OfflineFriendsJourney, TheInvitePanelSaysHowToGetAServerInsteadOfOfferingADeadLink) {
    OpenHome();
    const FriendsListPopupData data(FriendsListPopupData::OpenMode::FriendsManagement, "party", true);
    const auto opened = ServiceController::Get<UIController>()->OpenPopup<FriendsListPopupView>({}, data);
    ASSERT_TRUE(_game->WaitUntil([&] { return opened.IsCompleted() && opened.Result(); }));
    _game->Wait(1.f);
    Tap("AddFriends");
    _game->Wait(1.f);
    Look("invite-offline");
    EXPECT_EQ(opened.Result()->InvitePanel().InviteLink(), "");
    EXPECT_TRUE(Shows("Invites need a server"));
    EXPECT_FALSE(Shows("/Share\""));
    EXPECT_FALSE(Shows("corvel.invalid"));
    Tap("InvitePanel/Content/Close");
    EXPECT_EQ(opened.Result()->InvitePanel().Visibility(), 0.f);
}

TEST_F(OfflineFriendsJourney, ThePartysListNamesThePlayerAsTheGameDoes) {
    OpenHome();
    const auto skins = ServiceController::Get<SkinController>();
    skins->DebugUnlockAllSkins();
    const std::string worn = skins->AllSkinsIncludingNonPurchasable().at(4)->Id();
    ASSERT_NE(worn, SkinController::CubeSkin());
    skins->SetCurrentSkin(worn);
    // A name chosen while offline, as the profile's field gives it.
    const Task<bool> renamed = ServiceController::Get<ProfileController>()->SetPlayerName("Painter Joe", {});
    ASSERT_TRUE(_game->WaitUntil([&] { return renamed.IsCompleted() && renamed.Result(); }));
    OpenLobbyAlone();
    Tap("InviteFriends");
    _game->Wait(1.f);
    Look("party-list-offline");
    // Offline the party knows the player by an id of its own, which the row must not show for a name.
    int rows = 0;
    for (const Json& text : _game->Ui()["texts"].Items()) {
        if (text["path"].AsString().ends_with("Friend/Basic/Words/Name")) {
            ++rows;
            EXPECT_EQ(text["text"].AsString(), "Painter Joe");
        }
    }
    EXPECT_EQ(rows, 1) << "the player, once, as the party's host";
    EXPECT_TRUE(Shows("HOST"));
    const auto avatar = ServiceController::Get<UIController>()->CurrentPopup()->Owner().GetInChildren<PlayerAvatar>();
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->SkinId(), worn) << "the row wears the player's skin, not the default droplet";
}

/// With no server the party is one player with bots: its lobby asks no region of a room service that is not there, and
/// closing it withdraws no invitation from a backend that never had one, each without a warning.
TEST_F(OfflineFriendsJourney, ThePartyOfOneOpensAndClosesWithoutAWarning) {
    const LoggedWarnings warnings;
    OpenHome();
    OpenLobbyAlone();
    Tap("CloseGroup/Close");
    ASSERT_TRUE(_game->WaitUntil(
        [] { return ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>() != nullptr; }, 10.f));
    _game->Wait(1.f);
    EXPECT_THAT(warnings.Seen(), testing::IsEmpty());
}

TEST_F(FriendsJourney, AnOpenedInvitationLinkMakesItsOwnerAFriend) {
    SignInAtHome();
    TestPeer nina = Peer("Nina", 4);
    IncomingLinks::Open(nina.CreateInvite());
    ASSERT_TRUE(_game->WaitUntil([&] { return StatusOf(nina.UserId()) == FriendStatus::Friend; }));
    EXPECT_TRUE(ShowsBannerAbout("Nina"));
    _game->Wait(0.5f);
    Look("friend-added");

    // A link without a token only asks; one of a friend says so.
    TestPeer omar = Peer("Omar", 6);
    IncomingLinks::Open("https://corvel.invalid/i/" + omar.UserId());
    ASSERT_TRUE(Reaches("Invite sent"));
    Refresh();
    EXPECT_EQ(StatusOf(omar.UserId()), FriendStatus::OutgoingRequest);
    IncomingLinks::Open("https://corvel.invalid/i/" + nina.UserId());
    EXPECT_TRUE(ShowsBannerAbout("friends already"));
}

// A second player who opened a link that another had spent saw only the game's home, the refusal in the log alone.
// The player is told that the link was used, in their language. The link still names its owner, who is sent a friend
// request at once: the notice said to ask for a new link all the same, and now says that the owner was asked.
TEST_F(FriendsJourney, ALinkThatWasUsedAlreadySaysSoAndThatItsOwnerWasAsked) {
    SignInAtHome();
    TestPeer nina = Peer("Nina", 4);
    const std::string link = LinkThatOmarUsed(nina);
    IncomingLinks::Open(link);
    ASSERT_TRUE(Reaches("This link was used", 10.f)) << _game->Ui().Dump();
    EXPECT_TRUE(Shows("so the game sent a friend request to whoever shared it instead"));
    EXPECT_FALSE(Shows("for a new one"));
    Refresh();
    EXPECT_EQ(StatusOf(nina.UserId()), FriendStatus::OutgoingRequest);
    _game->Wait(0.5f);
    Look("link-spent");
    ServiceController::Get<LanguageManager>()->SetLanguage(SupportedLanguage::Arabic).Forget();
    _game->Wait(0.5f);
    Tap("Dialog/Canvas/Panel/Row/Ok");
    IncomingLinks::Open(link);
    ASSERT_TRUE(Reaches(Localization::Translate("Multiplayer/fl_link_spent_title"), 10.f));
    _game->Wait(0.5f);
    Look("link-spent-ar");
    Tap("Dialog/Canvas/Panel/Row/Ok");
    EXPECT_NE(StatusOf(nina.UserId()), FriendStatus::Friend);
}

// The notice that the owner of a used link was asked is the longest of the friends' texts: it reads in every language
// in the smallest window, no word of it cut and none left in English.
TEST_F(FriendsJourney, TheUsedLinksNoticeThatItsOwnerWasAskedReadsInEveryLanguage) {
    _screenSize = {225, 400};
    SignInAtHome();
    TestPeer nina = Peer("Nina", 4);
    const std::string link = LinkThatOmarUsed(nina);
    InEachLanguage([&](SupportedLanguage) {
        IncomingLinks::Open(link);
        ASSERT_TRUE(Reaches(Localization::Translate("Multiplayer/fl_link_spent_title"), 10.f));
        _game->Wait(0.5f);
        EXPECT_TRUE(Shows(Localization::Translate("Multiplayer/fl_link_spent_request_sent")));
        ExpectTheScreenToRead("used link", nullptr);
        Look(fmt::format("link-spent-{}", Localization::CurrentLanguageCode()));
        Tap("Dialog/Canvas/Panel/Row/Ok");
        _game->Wait(0.5f);
    });
}

// A second used link, opened while the first one's notice stands, stacked a second notice whose button the keys'
// ring did not show on: one notice at a time, its button in the ring, and Return leaves nothing standing.
TEST_F(FriendsJourney, ASecondUsedLinkUnderTheNoticeOfTheFirstLeavesOneNoticeToAnswerByKeys) {
    SignInAtHome();
    TestPeer nina = Peer("Nina", 4);
    TestPeer sara = Peer("Sara", 5);
    const std::string first = LinkThatOmarUsed(nina);
    const std::string second = LinkThatOmarUsed(sara);
    IncomingLinks::Open(first);
    ASSERT_TRUE(Reaches("This link was used", 10.f)) << _game->Ui().Dump();
    KeysRing::Strike(*_game, Key::Tab);
    IncomingLinks::Open(second);
    _game->Wait(3.f);
    EXPECT_EQ(Scenes::FindAll<ModalDialog>().size(), 1u) << "one notice at a time";
    KeysRing::Strike(*_game, Key::Tab);
    EXPECT_TRUE(KeysRing::IsAround("OK")) << KeysRing::Path();
    Look("link-spent-twice");
    KeysRing::Strike(*_game, Key::Enter);
    EXPECT_FALSE(ModalDialog::AnyStands());
}

// A newcomer opens the link in the middle of a match: the match waits while the notice is read.
TEST_F(FriendsJourney, AUsedLinkOpenedInAMatchHoldsTheMatchWhileItsNoticeIsRead) {
    SignInAtHome();
    TestPeer nina = Peer("Nina", 4);
    const std::string link = LinkThatOmarUsed(nina);
    PlayFromHome();
    const auto pauses = [] { return Scenes::FindAll<PlayerPause>(); };
    ASSERT_TRUE(_game->WaitUntil([&] { return !pauses().empty() && pauses().front()->CanPause(); }, 20.f));
    IncomingLinks::Open(link);
    ASSERT_TRUE(Reaches("This link was used", 10.f)) << _game->Ui().Dump();
    EXPECT_TRUE(pauses().front()->IsHoldingTheMatch()) << "the match went on under the notice";
    Look("link-spent-in-a-match");
    Tap("Dialog/Canvas/Panel/Row/Ok");
}

TEST_F(FriendsJourney, OnceAFriendHasSpentTheSharedLinkTheNextOneCarriesAFreshToken) {
    SignInAtHome();
    const auto tokenOfTheLink = [&] {
        const auto link = Friends().GetInviteLinkAsync({});
        EXPECT_TRUE(_game->WaitUntil([&] { return link.IsCompleted(); }));
        return FriendInviteLink::ExtractToken(link.Result()).value_or("");
    };
    const std::string first = tokenOfTheLink();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(tokenOfTheLink(), first) << "an unspent link is kept";

    TestPeer nina = Peer("Nina", 4);
    ASSERT_TRUE(nina.RedeemInvite(first));
    Refresh();
    ASSERT_EQ(StatusOf(nina.UserId()), FriendStatus::Friend);
    const std::string second = tokenOfTheLink();
    EXPECT_NE(second, first);
    // The panel that shows the link swaps a spent one for the next while it is open.
    ASSERT_TRUE(_game->WaitUntil([] { return !Banners().IsShowing(); }, 10.f));
    Tap("Settings");
    Tap("Friends");
    Tap("AddFriends");
    const auto popup = ServiceController::Get<UIController>()->TryGetOpenPopup<FriendsListPopupView>();
    ASSERT_TRUE(popup);
    const auto shownToken = [&] { return FriendInviteLink::ExtractToken(popup->InvitePanel().InviteLink()); };
    ASSERT_TRUE(_game->WaitUntil([&] { return shownToken() == second; }));
    TestPeer omar = Peer("Omar", 6);
    EXPECT_TRUE(omar.RedeemInvite(second));
    Refresh();
    ASSERT_TRUE(_game->WaitUntil([&] { return shownToken() && shownToken() != second; }));
    const std::string third = tokenOfTheLink();
    EXPECT_EQ(shownToken(), third);

    // A friend who accepts our own request spends no token.
    TestPeer lou = Peer("Lou", 7);
    const Task<bool> asked = Friends().SendFriendRequest(lou.UserId(), {}, {});
    ASSERT_TRUE(_game->WaitUntil([&] { return asked.IsCompleted(); }));
    Refresh();
    lou.AcceptFriendRequest(LocalId());
    Refresh();
    ASSERT_EQ(StatusOf(lou.UserId()), FriendStatus::Friend);
    EXPECT_EQ(tokenOfTheLink(), third);
}

// The panel shows the plain link until the server has made a token: one shared before that only asked for friendship.
TEST_F(FriendsJourney, TheSharedLinkCarriesATokenThoughThePanelStillShowedThePlainOne) {
    Configure(R"({"Corvel.Features.Multiplayer.VovedAdezid.VovedAdezidConfig": {"AutoAddFriendFromLink": false}})");
    SignInAtHome();
    Tap("Settings");
    Tap("Friends");
    Tap("AddFriends");
    const auto popup = ServiceController::Get<UIController>()->TryGetOpenPopup<FriendsListPopupView>();
    ASSERT_TRUE(popup);
    _game->Wait(1.f);
    ASSERT_EQ(popup->InvitePanel().InviteLink().find("token="), std::string::npos);
    // A token can be had now, as once the server answers.
    FeatureManager::Configuration().VovedAdezid.Config().AutoAddFriendFromLink = true;
    Tap("Share");
    ASSERT_TRUE(_game->WaitUntil([] { return ShareSheet::LastShared().find("token=") != std::string::npos; }, 3.f))
        << ShareSheet::LastShared();
    const std::string token = FriendInviteLink::ExtractToken(popup->InvitePanel().InviteLink()).value_or("");
    ASSERT_FALSE(token.empty());
    // The friend who opens it is a friend on both sides at once, with nothing to accept.
    TestPeer nina = Peer("Nina", 4);
    ASSERT_TRUE(nina.RedeemInvite(token));
    Refresh();
    EXPECT_EQ(StatusOf(nina.UserId()), FriendStatus::Friend);
}

TEST_F(FriendsJourney, WithoutAddingFromLinksTheLinkCarriesNoToken) {
    Configure(R"({"Corvel.Features.Multiplayer.VovedAdezid.VovedAdezidConfig": {"AutoAddFriendFromLink": false}})");
    SignInAtHome();
    const auto link = Friends().GetInviteLinkAsync({});
    ASSERT_TRUE(_game->WaitUntil([&] { return link.IsCompleted(); }));
    // It names the server, so that a friend's game elsewhere finds it.
    const LinkedServer server{_server.Url().substr(_server.Url().find("://") + 3), _server.Key(),
                              _server.Fingerprint()};
    EXPECT_EQ(link.Result(), FriendInviteLink::Build(server, LocalId(), ""));
    EXPECT_EQ(_server.Calls("/nakama.api.Friends/CreateFriendInvite"), 0);
}

TEST_F(FriendsJourney, TheLinkThatStartedTheGameIsHandledOnceTheListHasCome) {
    TestPeer pia(_server.Url(), _server.Key(), "device-of-pia");
    pia.SetProfile("Pia", "");
    IncomingLinks::SetLaunchLink(pia.CreateInvite());
    SignInAtHome();
    EXPECT_TRUE(_game->WaitUntil([&] { return StatusOf(pia.UserId()) == FriendStatus::Friend; }));
    IncomingLinks::SetLaunchLink({});
}

TEST_F(FriendsJourney, AFriendIsRemovedBehindTheRowsQuestion) {
    SignInAtHome();
    TestPeer rex = Peer("Rex", 2);
    rex.SendFriendRequest(LocalId());
    Refresh();
    Tap("Banner/Body/Row/Confirm");
    ASSERT_EQ(StatusOf(rex.UserId()), FriendStatus::Friend);
    ASSERT_TRUE(_game->WaitUntil([] { return !Banners().IsShowing(); }, 6.f));

    Tap("Settings");
    const auto indicator =
        ServiceController::Get<UIController>()->CurrentPopup()->Owner().GetInChildren<OnlineFriendsIndicator>();
    ASSERT_TRUE(indicator);
    EXPECT_TRUE(indicator->Root->ActiveSelf());
    Look("settings");
    Tap("Friends");
    ASSERT_TRUE(Reaches("Rex"));
    Tap("Friend/Actions/Remove");
    _game->Wait(0.8f);
    Look("remove-question");
    EXPECT_TRUE(Shows("Remove Rex?"));
    Tap("Friend/Actions/Accept");
    EXPECT_TRUE(_game->WaitUntil([&] { return !Friends().GetFriend(rex.UserId()); }));
    EXPECT_TRUE(Reaches("No friends yet"));
    Look("empty");

    // Filling a party lists the party first, even an empty one.
    Tap("Close");
    const FriendsListPopupData invite(FriendsListPopupData::OpenMode::FriendsToInvite, "party", false);
    const auto opened = ServiceController::Get<UIController>()->OpenPopup<FriendsListPopupView>({}, invite);
    ASSERT_TRUE(_game->WaitUntil([&] { return opened.IsCompleted() && opened.Result(); }));
    _game->Wait(0.5f);
    EXPECT_TRUE(Shows("Invite to party"));
    EXPECT_FALSE(opened.Result()->ShowsEmptyState());
    Look("invite-mode");
}

// After the first party game the friends list opens once by itself, over a lobby that has settled and a player who is
// not pressing anything: one that opened as START was pressed took that press.
TEST_F(FriendsJourney, TheFriendsListOpensByItselfOnceAfterAPartyGameAndNeverUnderAPress) {
    SignInAtHome();
    auto& suggestions = *ServiceController::Get<SuggestedFriendsService>();
    TestPeer kim = Peer("Kim", 8);
    kim.OfferAsSuggestion();
    const auto fetched = suggestions.RefreshSuggestedFriends(/*forceRefresh=*/true);
    ASSERT_TRUE(_game->WaitUntil([&] { return fetched.IsCompleted(); }));
    ASSERT_FALSE(suggestions.SuggestedFriends().empty());
    OpenLobbyAlone();
    EventBus::FireGameFinishedAllModes(GameMode::PartyMode);
    // A long press on the lobby's floor, as a finger that rests on the screen.
    const Vector2 floor{500.f, 600.f};
    _game->Drag(floor, floor, 3.f);
    EXPECT_TRUE(CurrentPopup().empty()) << "it opened under a press";
    _game->Wait(0.5f);
    EXPECT_TRUE(CurrentPopup().empty()) << "it opened the moment the press ended";
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "FriendsListPopupView"; }, 3.f));
    _game->Wait(1.f);
    Look("opened-by-itself");
    Tap("Close");
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentPopup().empty(); }, 3.f));
    EventBus::FireGameFinishedAllModes(GameMode::PartyMode);
    _game->Wait(4.f);
    EXPECT_TRUE(CurrentPopup().empty()) << "it opens once";
}

TEST_F(FriendsJourney, SuggestionsLeaveOutThoseAskedAndEndAfterThreeDeclines) {
    SignInAtHome();
    auto& suggestions = *ServiceController::Get<SuggestedFriendsService>();
    TestPeer noFace(_server.Url(), _server.Key(), "device-of-noface");
    noFace.OfferAsSuggestion();
    TestPeer kim = Peer("Kim", 8);
    kim.OfferAsSuggestion();
    const auto refresh = [&] {
        const auto fetched = suggestions.RefreshSuggestedFriends(/*forceRefresh=*/true);
        EXPECT_TRUE(_game->WaitUntil([&] { return fetched.IsCompleted(); }));
        std::vector<std::string> ids;
        for (const auto& player : suggestions.SuggestedFriends()) {
            ids.push_back(player.Id);
        }
        return ids;
    };
    // A player without an avatar is never suggested.
    EXPECT_THAT(refresh(), testing::ElementsAre(kim.UserId()));
    EXPECT_TRUE(suggestions.OptInStatus());

    for (int at = 0; at < SuggestedFriendsService::MaxTrackedPlayersCount; ++at) {
        suggestions.AddToAlreadyInvitedPlayersList("someone-" + std::to_string(at));
    }
    suggestions.AddToAlreadyInvitedPlayersList(kim.UserId());
    EXPECT_EQ(suggestions.AlreadyInvitedPlayers().size(), 8u);
    EXPECT_EQ(suggestions.AlreadyInvitedPlayers().front(), "someone-1");
    EXPECT_THAT(refresh(), testing::IsEmpty());

    for (int declines = 0; declines < 3; ++declines) {
        EXPECT_FALSE(suggestions.OptedOutForever());
        suggestions.SuggestionRejected();
    }
    EXPECT_TRUE(suggestions.OptedOutForever());
    refresh();
    EXPECT_FALSE(suggestions.OptInStatus());
}

// A suggestion who opened the player's invitation link stayed suggested, with its Add button, under the new friend.
TEST_F(FriendsJourney, ASuggestionWhoBecomesAFriendThroughTheLinkIsSuggestedNoMore) {
    SignInAtHome();
    auto& suggestions = *ServiceController::Get<SuggestedFriendsService>();
    TestPeer ivo = Peer("Ivo", 8);
    ivo.OfferAsSuggestion();
    const auto fetched = suggestions.RefreshSuggestedFriends(/*forceRefresh=*/true);
    ASSERT_TRUE(_game->WaitUntil([&] { return fetched.IsCompleted(); }));
    ASSERT_EQ(suggestions.SuggestedFriends().size(), 1u);

    const auto link = Friends().GetInviteLinkAsync({});
    ASSERT_TRUE(_game->WaitUntil([&] { return link.IsCompleted(); }));
    ASSERT_TRUE(ivo.RedeemInvite(FriendInviteLink::ExtractToken(link.Result()).value_or("")));
    Refresh();
    ASSERT_EQ(StatusOf(ivo.UserId()), FriendStatus::Friend);
    EXPECT_TRUE(suggestions.SuggestedFriends().empty());
    ASSERT_TRUE(_game->WaitUntil([] { return !Banners().IsShowing(); }, 10.f));
    Tap("Settings");
    Tap("Friends");
    EXPECT_TRUE(Shows("Ivo"));
    EXPECT_FALSE(Shows("Suggested players"));
}

TEST_F(FriendsJourney, AfterEnoughGamesTheFirstSuggestionIsOfferedAsAFriend) {
    SignInAtHome();
    TestPeer zoe = Peer("Zoe", 10);
    zoe.OfferAsSuggestion();
    const auto fetched = ServiceController::Get<SuggestedFriendsService>()->RefreshSuggestedFriends(true);
    ASSERT_TRUE(_game->WaitUntil([&] { return fetched.IsCompleted() && !fetched.Result().empty(); }));

    // Six games, one of them online, and no change among friends for two hours.
    VandorStorage::SetInt(MultiplayerAnalyticsHelper::GameCountKey, 1);
    for (int game = 0; game < 5; ++game) {
        Sdk::AnalyticsStorageHelper::IncrementGameCount();
    }
    VandorStorage::SetString(MatchedFriendService::LastFriendsActivityKey, "0");
    EventBus::FireGameFinishedAllModes(GameMode::Default);
    ASSERT_TRUE(ShowsBannerAbout("Zoe"));
    _game->Wait(0.5f);
    Look("matched-friend");
    Tap("Banner/Body/Row/Confirm");
    Refresh();
    EXPECT_EQ(StatusOf(zoe.UserId()), FriendStatus::OutgoingRequest);
    EXPECT_EQ(MatchedFriendService::LastSuggestionGamesCount(), 6);
}

// A request stands until it is answered; in the lobby it stands between the corner buttons, so that a player who
// would rather answer later can still leave the lobby or open its menu, in either reading direction.
TEST_F(FriendsJourney, AStandingRequestInTheLobbyLeavesItsCornerButtonsFree) {
    SignInAtHome();
    OpenLobbyAlone();
    // A long language's words, laid out in the narrower banner.
    Localization::SetCurrentLanguage("German");
    const std::shared_ptr<void> english(nullptr, [](void*) { Localization::SetCurrentLanguage("English"); });
    TestPeer mika = Peer("Mika", 3);
    mika.SendFriendRequest(LocalId());
    Refresh();
    ASSERT_TRUE(ShowsBannerAbout("Mika"));
    for (const char* language : {"German", "Arabic"}) {
        Localization::SetCurrentLanguage(language);
        _game->Wait(1.f);
        Look(fmt::format("request-over-the-lobby-{}", language));
        for (const char* control :
             {"Top/CloseGroup/Close", "Top/MenuGroup/Menu", "Banner/Body/Row/Confirm", "Banner/Body/Row/Cancel"}) {
            EXPECT_TRUE(CanvasQuery::FindButton(control).has_value()) << control << " in " << language;
        }
    }
    Localization::SetCurrentLanguage("English");
    _game->Wait(0.5f);
    // Its place follows the screen: at home it has the whole width again.
    Tap("Top/CloseGroup/Close");
    ASSERT_TRUE(_game->WaitUntil([] {
        return static_cast<bool>(ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>());
    }));
    _game->Wait(1.f);
    EXPECT_TRUE(Banners().IsShowing()) << "a request stays until it is answered";
    const std::optional<CanvasSighting> body = CanvasQuery::FindButton("Banner/Body");
    ASSERT_TRUE(body);
    EXPECT_GT(body->rect.Size().x, 450.f) << "of the driver's 540";
    Tap("Banner/Body/Row/Confirm");
    EXPECT_TRUE(_game->WaitUntil([&] { return Friends().GetFriend(mika.UserId())->Status == FriendStatus::Friend; }));
}

TEST_F(FriendsJourney, BannersWaitTheirTurnAndGoWhenWithdrawn) {
    SignInAtHome();
    std::vector<std::string> said;
    const auto request = [&](std::string user, float idle) { return Noted(said, std::move(user), idle); };
    Banners().Show(request("ann", -1.f));
    Banners().Show(request("bob", 2.f));
    Banners().Show(request("ann", 2.f));
    Banners().Show(request("cat", 2.f));
    _game->Wait(0.5f);
    EXPECT_TRUE(Banners().HasNotificationForUser("bob"));

    // Withdrawing ann hides her banner, ignored, and drops her queued one; the others keep their order.
    Banners().DismissForUser("ann");
    _game->Wait(0.5f);
    EXPECT_TRUE(ShowsBannerAbout("bob"));
    EXPECT_TRUE(ShowsBannerAbout("cat"));
    EXPECT_TRUE(_game->WaitUntil([] { return !Banners().IsShowing(); }, 4.f));
    EXPECT_THAT(
        said, testing::ElementsAre("ann shown", "ann ignored", "bob shown", "bob ignored", "cat shown", "cat ignored"));

    // A room invitation that expires in 20 s stays until a moment before, in time for an answer; a late one is
    // dropped.
    NotificationRequest late = request("dan", 2.f);
    late.ExpireTime = _server.Now() - 1;
    NotificationRequest invite = request("eve", 2.f);
    invite.ExpireTime = DateTime::UtcNow().ToUnixSeconds() + 20;
    invite.TotalTtl = 60.f;
    invite.ShowProgress = true;
    Banners().Show(late);
    Banners().Show(invite);
    EXPECT_TRUE(ShowsBannerAbout("eve"));
    EXPECT_NEAR(Banners().CurrentNotification()->IdleDuration, 18.75f, 1.5f);
    EXPECT_LT(Banners().CurrentNotification()->IdleDuration, 19.f);
    _game->Wait(1.f);
    Look("countdown");
    _game->Wait(14.f);
    EXPECT_TRUE(Banners().IsShowing());
    EXPECT_TRUE(_game->WaitUntil([] { return !Banners().IsShowing(); }, 6.f));
    // Nothing may report to `said` once it is gone.
    Banners().Clear();
}

// A newcomer's used link asked the host for friendship; the newcomer's next link made them friends, yet the request's
// banner stood on and held the one place, and the request to join that came next ran out behind it unseen.
TEST_F(FriendsJourney, ARequestAnsweredByALinkGoesAndTheJoinRequestAfterItShows) {
    SignInAtHome();
    OpenLobbyAlone();
    TestPeer cleo = Peer("Cleo", 5);
    cleo.SendFriendRequest(LocalId());
    Refresh();
    ASSERT_TRUE(ShowsBannerAbout("wants to be your friend"));
    const auto link = Friends().GetInviteLinkAsync({});
    ASSERT_TRUE(_game->WaitUntil([&] { return link.IsCompleted(); }));
    ASSERT_TRUE(cleo.RedeemInvite(FriendInviteLink::ExtractToken(link.Result()).value_or("")));
    Refresh();
    ASSERT_EQ(StatusOf(cleo.UserId()), FriendStatus::Friend);
    EXPECT_TRUE(_game->WaitUntil(
        [] {
            const auto& shown = Banners().CurrentNotification();
            return !shown || shown->Message.find("wants to be your friend") == std::string::npos;
        },
        1.f))
        << "the question was answered";

    const std::string room = ServiceController::Get<PartyModeService>()->PartyRoom();
    ASSERT_FALSE(room.empty());
    ASSERT_TRUE(cleo.RequestToJoin(room, LocalId()));
    const Task<> sync = ServiceController::Get<RoomInviteService>()->UpdateInvites({});
    ASSERT_TRUE(_game->WaitUntil([&] { return sync.IsCompleted(); }));
    ASSERT_TRUE(ShowsBannerAbout("wants to join your party"));
    _game->Wait(0.5f);
    Look("join-request-after-friendship");
}

// A request that stands until it is answered makes way for one that runs out, and comes back after it, for as long as
// it asks; one answered elsewhere goes from the queue as from the screen, running nothing.
TEST_F(FriendsJourney, AStandingBannerMakesWayForOneThatRunsOut) {
    SignInAtHome();
    std::vector<std::string> said;
    const auto request = [&](std::string user, float idle) { return Noted(said, std::move(user), idle); };
    bool annAsks = true;
    bool bobAsks = true;
    NotificationRequest ann = request("ann", -1.f);
    ann.StillAsks = [&annAsks] { return annAsks; };
    NotificationRequest bob = request("bob", -1.f);
    bob.StillAsks = [&bobAsks] { return bobAsks; };
    NotificationRequest cat = request("cat", 1.f);
    cat.ExpireTime = DateTime::UtcNow().ToUnixSeconds() + 3;
    Banners().Show(ann);
    ASSERT_TRUE(ShowsBannerAbout("ann"));
    Banners().Show(bob);
    Banners().Show(cat);
    EXPECT_TRUE(ShowsBannerAbout("cat")) << "the timed one is not kept behind the standing one";
    bobAsks = false;
    EXPECT_TRUE(_game->WaitUntil([] { return !Banners().HasNotificationForUser("bob"); }, 1.f));
    EXPECT_TRUE(_game->WaitUntil(
        [] {
            return Banners().IsShowing() && Banners().CurrentNotification() &&
                   Banners().CurrentNotification()->TargetUserId == "ann";
        },
        8.f));
    _game->Wait(2.f);
    EXPECT_TRUE(Banners().IsShowing()) << "back for as long as it asks";
    annAsks = false;
    EXPECT_TRUE(_game->WaitUntil([] { return !Banners().IsShowing(); }, 2.f));
    EXPECT_THAT(said, testing::ElementsAre("ann shown", "cat shown", "cat ignored", "ann shown"));
    Banners().Clear();
}

} // namespace
} // namespace Corvel
