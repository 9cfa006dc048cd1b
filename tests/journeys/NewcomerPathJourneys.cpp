#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/data/Strings.h"
#include "engine/input/Key.h"
#include "engine/platform/IncomingLinks.h"
#include "engine/platform/Locale.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/TextLayout.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "journeys/BackendJourney.h"
#include "journeys/EnglishLeftovers.h"
#include "journeys/ScreenReads.h"
#include "meta/missions/XPRoadController.h"
#include "meta/missions/XPRoadHelper.h"
#include "meta/missions/xproad/XPRoadModel.h"
#include "online/lobby/NotificationTextHelper.h"
#include "online/lobby/RoomInviteService.h"
#include "online/lobby/promo/PartyPromoPopupView.h"
#include "online/party/PartyModeService.h"
#include "server/support/TestPages.h"
#include "social/notifications/LiveNotificationService.h"
#include "ui/framework/UIController.h"
#include "ui/kit/Theme.h"
#include "utils/BuildInfo.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Corvel {
namespace {

using Server::TestPeer;

/// A new player's first hour in the smallest window, in one language: the privacy page, the first match and its
/// tutorial, the level end and what it gives, home, a friend's link and the question that the first friendship asks,
/// the party lobby, a friend's invitation and a join request, and a friend's server link. Every screen on the way
/// reads: no text cut, left in English or touching another, no numbers read the wrong way from the right. With
/// CORVEL_GALLERY set, each is kept as a picture.
class NewcomerPathJourney : public BackendJourney, public testing::WithParamInterface<std::string> {
protected:
    static constexpr int MostSteps = 12;
    /// As `OpenTheLinkOfAFirstFriend` names the friend.
    static constexpr std::string_view FriendsName = "Hosty";

    NewcomerPathJourney()
        : _save(std::filesystem::temp_directory_path() / fmt::format("corvel-newcomer-{}", getpid())),
          _english(GetParam()) {
        _screenSize = {225, 400};
        std::filesystem::remove_all(_save);
        SetSaveFolder(_save);
        Configure(R"({"Corvel.FTUE.IngameStartConfig": {"IsEnabled": true}})");
        Locale::Override(Strings::Replace(GetParam(), "-", "_") + ".UTF-8");
        setenv("CORVEL_SDK_HOST", _pages.Url().c_str(), /*replace=*/1);
        _friend.SetNow(DriveOptions().date.ToUnixSeconds());
        // With the pages' host in place of a time server the game keeps to this machine's clock, so the invitations it
        // is sent are stamped by that clock too, not by the drive's date, which has passed.
        _server.SetNow(DateTime::UtcNow().ToUnixSeconds());
    }

    ~NewcomerPathJourney() override {
        Stop();
        unsetenv("CORVEL_SDK_HOST");
        Locale::Override("");
        std::filesystem::remove_all(_save);
        std::filesystem::remove_all(_save.string() + "-identity");
    }

    static UIController& Ui() { return *ServiceController::Get<UIController>(); }
    static LiveNotificationService& Banners() { return *ServiceController::Get<LiveNotificationService>(); }

    void See(std::string_view moment) {
        ExpectTheScreenToRead(moment, GetParam() == "en" ? nullptr : &_english);
        Look(fmt::format("{}-{}", GetParam(), moment));
    }

    /// The XP road's button names the player's rank and step, and says "Claim!" in its place while steps wait: every
    /// step of the road, later ones too, reads there.
    static void ExpectEveryRankToRead() {
        constexpr std::string_view path = "XpRoad/Face/Title";
        const Handle<Label> title = ShownLabel(path);
        ASSERT_TRUE(title) << path;
        const XPRoadModel* road = ServiceController::Get<XPRoadController>()->Model();
        ASSERT_TRUE(road);
        for (const XPRoadStepModel& step : road->Steps) {
            ExpectToFit(*title, XPRoadHelper::GetStepName(step.Index, /*localized=*/true), path);
        }
        ExpectToFit(*title, Localization::Translate("XPRoadClaim"), path);
    }

    void SeeTheBanner(std::string_view moment) {
        SCOPED_TRACE(moment);
        ExpectToRead("LiveNotifications/Banner/Body/Row/Text");
        See(moment);
    }

    /// What the party's banners that only tell say of a friend (one who came, or a request or an invitation that ran
    /// out or went unanswered) reads where the banner's words stand.
    static void ExpectEveryPartyNewsToFitTheBanner() {
        constexpr std::string_view path = "LiveNotifications/Banner/Body/Row/Text";
        const Handle<Label> words = ShownLabel(path);
        ASSERT_TRUE(words) << path;
        for (const std::string_view term :
             {"Multiplayer/pa_notif_accept", "Multiplayer/pa_notif_unanswered", "Multiplayer/pa_join_request_lapsed",
              "Multiplayer/pa_join_request_unanswered"}) {
            ExpectToFit(*words, NotificationTextHelper::FormatLocalized(term, FriendsName), path);
        }
    }

    /// The player steers in a match of the world's road.
    static bool InAMatch() {
        const auto match = ServiceController::TryGet<GameplayController>();
        return match && match->IsStarted() && Roster().MainPlayer() && Local().IsStarted() && !Local().IsDead() &&
               CurrentScreenName() != "LevelEndScreenView" && CurrentScreenName() != "HomeScreenView" &&
               CurrentScreenName() != "WorldScreenView" && !Ui().CurrentPopup();
    }

    /// The banner of the friend's `term`, once those before it have gone.
    bool ShowsBannerFor(std::string_view term) {
        const std::string words = NotificationTextHelper::FormatLocalized(term, FriendsName);
        return _game->WaitUntil(
            [&] {
                const auto& shown = Banners().CurrentNotification();
                return Banners().IsShowing() && shown && shown->Message == words;
            },
            15.f);
    }

    void SyncInvites() {
        const Task<> update = ServiceController::Get<RoomInviteService>()->UpdateInvites({});
        ASSERT_TRUE(_game->WaitUntil([&] { return update.IsCompleted(); }));
    }

    /// A friend's server link, as a friend who runs the game's own server hands it out.
    std::string FriendsServerLink() const {
        return fmt::format("{}://server?address={}&key={}&pin={}", BuildInfo::ApplicationId,
                           _friend.Url().substr(std::string_view("https://").size()), _friend.Key(),
                           _friend.Fingerprint());
    }

    std::filesystem::path _save;
    Server::TestPages _pages;
    Server::TestServer _friend{Server::TestServer::EngineTime};
    EnglishLeftovers _english;
};

TEST_P(NewcomerPathJourney, EveryScreenOfTheFirstHourReadsInTheSmallestWindow) {
    Launch(1);
    ASSERT_TRUE(Reaches("Privacy/Page/Panel/Play", 30.f)) << _game->Ui().Dump();
    _game->Wait(0.5f);
    See("privacy");
    Tap("Privacy/Page/Panel/Play");

    // The first match waits for the player's first press, with its hint.
    ASSERT_TRUE(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }, 30.f));
    _game->Wait(2.f);
    See("first-match");
    _game->Press(Key::W);
    _game->Wait(1.5f);
    See("tutorial");
    Local().DebugFillLevelCompletely();
    ASSERT_TRUE(_game->WaitUntil([] { return CurrentScreenName() == "LevelEndScreenView"; }, 30.f));
    _game->Wait(2.f);
    See("level-end");

    // What the level end gives leads home: each popup and screen on the way is read, and answered as a player would.
    std::vector<std::string> seen;
    const auto atHome = [] { return CurrentScreenName() == "HomeScreenView" && !Ui().CurrentPopup(); };
    for (int step = 0; step < MostSteps && !atHome(); ++step) {
        _game->Wait(4.f);
        if (InAMatch()) {
            seen.push_back("match");
            See(fmt::format("{}-match", step));
            Local().DebugFillLevelCompletely();
            ASSERT_TRUE(_game->WaitUntil([] { return CurrentScreenName() == "LevelEndScreenView"; }, 30.f));
            continue;
        }
        const auto popup = Ui().CurrentPopup();
        const std::string moment = popup ? popup->TypeName() : CurrentScreenName();
        seen.push_back(moment);
        See(fmt::format("{}-{}", step, moment));
        if (moment == "WorldScreenView") {
            ExpectToRead("World/Content/Ribbon/Title");
        }
        bool answered = false;
        for (const std::string_view answer :
             {"Claim", "Continue", "Exit/Continue", "Collect", "Confirm", "Close", "NoThanks"}) {
            if (CanvasQuery::FindButton(answer)) {
                _game->Tap(std::string(answer));
                answered = true;
                break;
            }
        }
        if (!answered) {
            _game->Press(Key::Enter);
        }
    }
    ASSERT_TRUE(_game->WaitUntil(atHome, 20.f)) << Strings::Join(seen, ", ") << "\n" << _game->Ui().Dump();
    _game->Wait(1.5f);
    See("home");
    ExpectEveryRankToRead();

    // A friend's link: the first friendship asks whether the game may notify.
    TestPeer host(_server.Url(), _server.Key(), "device-of-host");
    OpenTheLinkOfAFirstFriend(host);
    ASSERT_TRUE(Reaches(Localization::Translate("notification_permission_title"), 15.f)) << _game->Ui().Dump();
    _game->Wait(0.5f);
    See("stay-in-the-loop");
    Tap("Dialog/Canvas/Panel/Row/Allow");
    _game->Wait(1.5f);
    SeeTheBanner("friend");
    ExpectEveryPartyNewsToFitTheBanner();

    // The new friend invites at once.
    ASSERT_TRUE(host.InviteToRoom("room-host", Session().UserId(), 60));
    SyncInvites();
    ASSERT_TRUE(ShowsBannerFor("Multiplayer/pa_notif_invite"));
    _game->Wait(0.5f);
    SeeTheBanner("invitation");
    Tap("Banner/Body/Row/Cancel");
    _game->Wait(1.f);

    // The lobby, once its offer is taken; there the friend asks to join.
    if (CurrentScreenName() != "PartyScreenView") {
        Tap("PartyButton");
        ASSERT_TRUE(_game->WaitUntil([] { return CurrentScreenName() == "PartyScreenView"; }));
        _game->Wait(1.f);
    }
    if (Shows("Unlock")) {
        See("party-offer");
        Tap("Unlock");
        ASSERT_TRUE(_game->WaitUntil([] { return VandorStorage::GetBool(PartyPromoPopupView::RvUnlockedKey); }));
        _game->Wait(1.5f);
    }
    // The list of friends to invite opens by itself once.
    if (Ui().CurrentPopup()) {
        See(fmt::format("lobby-{}", Ui().CurrentPopup()->TypeName()));
        _game->Press(Key::Escape);
        _game->Wait(1.f);
    }
    See("lobby");
    // The host's tag holds its word at a size that reads, however long the language writes it, and the subtitle
    // keeps its letters' strokes below the title's at one.
    ExpectToRead("Pedestal0/Front/Tag/Title");
    ExpectToRead("Top/Subtitle/Title");
    const std::string room = ServiceController::Get<PartyModeService>()->PartyRoom();
    ASSERT_FALSE(room.empty());
    ASSERT_TRUE(host.RequestToJoin(room, Session().UserId(), 60));
    SyncInvites();
    ASSERT_TRUE(ShowsBannerFor("Multiplayer/pa_join_request"));
    _game->Wait(0.5f);
    SeeTheBanner("join-request");
    Tap("Banner/Body/Row/Cancel");
    _game->Wait(1.f);
    for (int step = 0; step < MostSteps && CurrentScreenName() != "HomeScreenView"; ++step) {
        _game->Press(Key::Escape);
        _game->Wait(1.f);
    }
    ASSERT_EQ(CurrentScreenName(), "HomeScreenView");

    // A friend's server link.
    IncomingLinks::Open(FriendsServerLink());
    ASSERT_TRUE(Reaches(Localization::Translate("Server/SwitchTitle"), 5.f));
    _game->Wait(0.5f);
    See("friends-server");
    Tap("Dialog/Canvas/Panel/Row/NotNow");
}

INSTANTIATE_TEST_SUITE_P(Languages, NewcomerPathJourney,
                         testing::Values("en", "ar", "bg", "bn", "cs", "da", "de", "el", "es", "es-419", "fa", "fi",
                                         "fil", "fr", "he", "hi", "hu", "id", "it", "ja", "kk", "ko", "ms", "nl", "no",
                                         "pl", "pt", "pt-BR", "ro", "ru", "sv", "th", "tr", "uk", "ur", "uz", "vi",
                                         "zh"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return Strings::Replace(info.param, "-", "_");
                         });

} // namespace
} // namespace Corvel
