/*
 * Runs the game against a loopback server that plays the cross-promotion service, and checks that
 * a promoted game is shown when the mediation cannot fill an ad. The constructor prepares the
 * served waterfall and the configuration; Boot then starts the game, waits for the assets, makes
 * the mediation fail and shows away whatever it had already loaded. From then on a request for an
 * interstitial or a rewarded video ends up on BackupAdsCanvas. A log listener gathers errors
 * throughout, and the destructor requires that there were none besides "No fill".
 */
#include "core/services/ServiceController.h"
#include "drive/Driver.h"
#include "engine/platform/Files.h"
#include "engine/platform/Links.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Log.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "sdk/backupads/BackupAdsCanvas.h"
#include "sdk/backupads/BackupAdsConfig.h"
#include "sdk/backupads/BackupAdsManager.h"
#include "sdk/backupads/ZephrinCache.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/Interstitial.h"
#include "sdk/mediation/MediationAdapter.h"
#include "sdk/mediation/RewardedVideo.h"
#include "sdk/placeholder/LocalMediation.h"
#include "support/LoopbackServer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace Corvel {
namespace {

namespace fs = std::filesystem;
using Sdk::AdFormat;
using Sdk::AdsManager;
using Sdk::BackupAdsManager;
using Fault = Sdk::LocalMediation::Fault;

// VIDEO is a placeholder that the constructor replaces with the server's address. Of the three
// assets the middle one has an id that climbs out of a folder, so two are left, and the test
// expects them in this order: Bubble Bounce, then Rocket Rally.
constexpr const char* Waterfall = R"({
  "id": "wf-1", "name": "Winter", "strategy_id": "s-9", "os_type": "android",
  "promote_assets": [
    {"id": "bubble", "file_url": "VIDEO/bubble.mp4", "store_ios_url": "https://store.example/bubble",
     "tracking_impression": "", "tracking_link": "", "game": {"name": "Bubble Bounce", "bundle_id": "com.example.bubble"}},
    {"id": "../escape", "file_url": "VIDEO/escape.mp4", "game": {"name": "Escape"}},
    {"id": "rocket", "file_url": "VIDEO/rocket.mp4", "game": {"name": "Rocket Rally", "bundle_id": "com.example.rocket"}}
  ]})";

/// The game with a cross-promotion service on this machine, and a mediation that has no ad.
class BackupAdsJourney : public testing::Test {
protected:
    BackupAdsJourney() {
        std::string waterfall = Waterfall;
        // Each pass replaces the five letters of one placeholder and the loop ends when none is
        // found, so the server's address must not contain the word itself. "VIDEO/bubble.mp4"
        // becomes the address followed by "/bubble.mp4", the path served below.
        for (std::size_t at; (at = waterfall.find("VIDEO")) != std::string::npos;) {
            waterfall.replace(at, 5, _server.Url(""));
        }
        _server.Serve("/api/sdk/game/", {.Body = waterfall});
        // The video of the refused asset is served as well. Its absence from the disk therefore
        // shows a refusal and not a download that failed.
        for (const char* video : {"/bubble.mp4", "/escape.mp4", "/rocket.mp4"}) {
            _server.Serve(video, {.Body = "not really a video"});
        }
        fs::create_directories(_folder);
        Files::Replace(_folder / "backup.json",
                       R"({"Quorvin.Tallix.BackupAds.BackupInterstitialConfig": {"enabled": true}})");
    }

    ~BackupAdsJourney() override {
        // The game is stopped before its folder is removed, and before the errors are compared, so
        // that those logged while it shuts down count too.
        _game.reset();
        fs::remove_all(_folder);
        // The mediation's own errors about having no ad are expected; none may come from the backup ads.
        EXPECT_EQ(_backupErrors, "");
    }

    /// The asset whose id would leave the cache's folder is refused; the others are kept.
    static bool WasRefused() {
        std::vector<std::string> ids;
        for (const Sdk::ZephrinPromotedAsset& asset : BackupAdsManager::Instance().CurrentAssets()) {
            ids.push_back(asset.id);
        }
        // Sorted, so that the comparison does not depend on the order of the waterfall. The file
        // looked for beside the cache folder is where "../escape" would have landed if it were
        // joined to that folder.
        std::ranges::sort(ids);
        return ids == std::vector<std::string>{"bubble", "rocket"} &&
               !fs::exists(Sdk::ZephrinCache::Folder().parent_path() / "escape.mp4") &&
               fs::exists(Sdk::ZephrinCache::Folder() / "bubble.mp4");
    }

    /// Keeps a picture of this moment in the folder that CORVEL_GALLERY names, if it is set.
    void Look(std::string_view moment) {
        if (const char* gallery = std::getenv("CORVEL_GALLERY")) {
            _game->Shot(fs::path(gallery) / fmt::format("BackupAds-{}.png", moment));
        }
    }

    void Boot() {
        // The old game goes before the settings change, and the settings are written before the
        // new one is created, so that its start already asks the local server.
        _game.reset();
        Sdk::BackupAdsSettings::Get().ZephrinUrl = _server.Url("");
        Sdk::BackupAdsSettings::Get().ZephrinAccessToken = "0123456789abcdef0123456789abcdef01234567";
        _game.emplace(
            DriveOptions{.data = _folder / "save",
                         .overlays = {Paths::Asset("config/variants/home-first.json"), _folder / "backup.json"}});
        // TryGet is used because the wait begins while the game is still starting, when a service
        // may not be there yet.
        ASSERT_TRUE(_game->WaitUntil([] {
            const auto match = ServiceController::TryGet<GameplayController>();
            const auto arena = ServiceController::TryGet<PlaygroundView>();
            return match && match->IsStarted() && arena && arena->IsReady();
        }));
        ASSERT_TRUE(_game->WaitUntil([] { return BackupAdsManager::Instance().CurrentAssets().size() == 2; }));
        const auto mediation = AdsManager::Adapter().Platform().As<Sdk::LocalMediation>();
        // The faults can be set only once the adapter exists, that is after the start. By then an
        // ad may have been loaded, and it would be shown in place of the backup.
        mediation->SetFault(AdFormat::Interstitial, Fault::NoFill);
        mediation->SetFault(AdFormat::RewardedVideo, Fault::NoFill);
        // What the mediation had loaded before it ran dry is shown first.
        if (AdsManager::GetInterstitial().IsLoaded()) {
            AdsManager::GetInterstitial().Show([](bool) {}, /*ignoreConditions=*/true, "drain");
            ASSERT_TRUE(_game->WaitUntil([] { return !AdsManager::GetInterstitial().IsLoaded(); }));
            _game->Wait(3.f);
        }
        if (AdsManager::GetRewardedVideo().IsLoaded()) {
            AdsManager::GetRewardedVideo().Show([](bool) {}, "drain");
            ASSERT_TRUE(_game->WaitUntil([] { return !AdsManager::GetRewardedVideo().IsLoaded(); }));
            _game->Wait(4.f);
        }
    }

    LoopbackServer _server;
    const fs::path _folder = fs::temp_directory_path() / ("corvel-backup-ads-" + std::to_string(getpid()));
    std::optional<Driver> _game;
    std::string _backupErrors;
    // Declared after the string that it appends to, so it is destroyed first. The comparison
    // relies on LogType being ordered by severity.
    Log::Listener _listener{[this](LogType type, std::string_view text) {
        if (type >= LogType::Error && text.find("No fill") == std::string_view::npos) {
            _backupErrors += std::string(text) + "\n";
        }
    }};
};

TEST_F(BackupAdsJourney, APromotedGameStandsInWhenTheMediationHasNoAd) {
    Boot();
    const std::vector<HttpRequest> requests = _server.Requests();
    ASSERT_FALSE(requests.empty());
    const HttpRequest& request = requests.front();
    EXPECT_NE(request.Url.find("cpFormat=FS_APPINSTALL"), std::string::npos);
    EXPECT_NE(request.Url.find("waterfallId=no_waterfall"), std::string::npos);
    EXPECT_TRUE(WasRefused());

    // Every callback adds an entry, so comparing with a single true checks both the result and
    // that it came exactly once.
    std::vector<bool> results;
    AdsManager::GetInterstitial().Show([&](bool shown) { results.push_back(shown); }, /*ignoreConditions=*/true,
                                       "test");
    _game->Wait(1.f);
    auto& canvas = Sdk::BackupAdsCanvas::Instance();
    ASSERT_TRUE(canvas.IsPlaying());
    EXPECT_FALSE(canvas.IsCloseButtonShown());
    EXPECT_NE(_game->Ui().Dump().find("Download Bubble Bounce now!"), std::string::npos);
    Look("backup-ad");
    // The check is made while an ad plays. LastShowCheck is read right after it, as it holds the
    // reason for the latest answer.
    EXPECT_FALSE(BackupAdsManager::CanShowBackupInterstitial(false));
    EXPECT_EQ(BackupAdsManager::Instance().LastShowCheck(), Sdk::BackupAdsState::Playing);

    _game->Tap("BackupAds/Panel/Download");
    EXPECT_EQ(Links::LastRequested(), "https://store.example/bubble");
    // The close button was absent after one second and has to be there after some five and a half.
    // The tap on Download in between does not close the ad.
    _game->Wait(4.5f);
    ASSERT_TRUE(canvas.IsCloseButtonShown());
    Look("backup-ad-end");
    _game->Tap("CloseAd");
    _game->Wait(0.5f);
    EXPECT_EQ(results, std::vector{true});
    EXPECT_FALSE(canvas.IsPlaying());

    // The next is the next in the waterfall; a rewarded one pays once its close button has come.
    std::vector<bool> rewards;
    AdsManager::GetRewardedVideo().Show([&](bool watched) { rewards.push_back(watched); }, "test");
    _game->Wait(1.f);
    EXPECT_NE(_game->Ui().Dump().find("Rocket Rally"), std::string::npos);
    // Eleven seconds in, a rewarded ad still has no close button, although the interstitial had
    // one by half that time. Five seconds later it can be tapped.
    _game->Wait(10.f);
    EXPECT_FALSE(canvas.IsCloseButtonShown());
    _game->Wait(5.f);
    _game->Tap("CloseAd");
    _game->Wait(0.5f);
    EXPECT_EQ(rewards, std::vector{true});

    // The list went round: the cache fills it again after a restart with no service.
    EXPECT_EQ(BackupAdsManager::Instance().CurrentAssets().size(), 2u);
}

} // namespace
} // namespace Corvel
