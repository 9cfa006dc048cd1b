/*
 * Checks the house ads shown when no network ad is at hand: whether one may be shown and why not,
 * in which order they come, what a request tells the service, and how the cache treats bad ids and
 * damaged files. The fixture first fills the cache on disk, then a test builds a manager that
 * loads it in Initialize. Changes to the cache therefore have to come before the manager is made.
 * The connection state and the cache are shared by all managers.
 */
#include "engine/data/JsonSerializer.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Files.h"
#include "sdk/backupads/BackupAdsManager.h"
#include "sdk/backupads/ZephrinAPI.h"
#include "sdk/backupads/ZephrinCache.h"
#include "support/EngineTest.h"

namespace Corvel::Sdk {
namespace {

/// A manager whose cache holds a waterfall of three videos from an earlier run, and no service to ask.
class BackupAdsTest : public EngineTest {
protected:
    BackupAdsTest() {
        BackupAdsManager::Instance();
        FillCache();
    }

    // Writes the list, then each asset with its video, and last the id under which a new manager
    // finds the list. That id has to match the one saved, or the files would be there without
    // being found.
    static void FillCache() {
        ZephrinWaterfall waterfall{.id = "wf-7"};
        for (const char* id : {"first", "second", "third"}) {
            waterfall.promote_assets.push_back({.id = id, .game = {.name = std::string("Game ") + id}});
        }
        ZephrinCache::SaveWaterfall(waterfall);
        // By reference, because SaveAsset also writes to the asset it is given.
        for (ZephrinPromotedAsset& asset : waterfall.promote_assets) {
            ZephrinCache::SaveAsset(asset, "frames");
        }
        BackupAdsManager::SetLatestWaterfallId("wf-7");
    }

    // The connection state is static, and a test that goes offline would otherwise leave the
    // following ones offline too.
    ~BackupAdsTest() override { Reachability::SetOnline(true); }

    // Gives each test a manager of its own with just the two switches that matter, already
    // initialized from the cache, apart from the shared Instance.
    static BackupAdsManager Make(bool enabled, bool offline = false, GdprConsent consent = {}) {
        BackupAdsManager manager(BackupInterstitialConfig{{.enabled = enabled, .enabledIfNoConnection = offline}});
        manager.Initialize(consent);
        return manager;
    }
};

TEST_F(BackupAdsTest, TheShowCheckSaysWhyNot) {
    using enum BackupAdsState;
    BackupAdsManager disabled = Make(false);
    EXPECT_FALSE(disabled.CanShow());
    EXPECT_EQ(disabled.LastShowCheck(), Disabled);
    // Initializing a disabled manager removes the cache from disk, which is why it is filled again
    // before the next one is made.
    EXPECT_FALSE(Files::Exists(ZephrinCache::Folder()));

    FillCache();
    BackupAdsManager enabled = Make(true);
    ASSERT_EQ(enabled.CurrentAssets().size(), 3u);
    EXPECT_TRUE(enabled.CanShow());
    // Answers a different question from CanShow: it reports waiting for the connection even though
    // CanShow has just agreed.
    EXPECT_EQ(enabled.IsBackupAdAvailable(), WaitingInternetReachability);

    Reachability::SetOnline(false);
    EXPECT_FALSE(enabled.CanShow());
    EXPECT_EQ(enabled.LastShowCheck(), WaitingInternetReachability);
    // The connection is still off for this manager and the next, so here only the second switch
    // makes the difference.
    EXPECT_TRUE(Make(true, /*offline=*/true).CanShow());
    // Restricted privacy shows them whatever the switches say.
    EXPECT_TRUE(Make(false, false, {.ExplicitConsentGivenForAds = false, .IsAdsEnforcement = true}).CanShow());
}

// Four requests for three assets: the fourth wraps round to the first. The format names the kind
// of request, so the same assets are reported as BackupFS or BackupRV.
TEST_F(BackupAdsTest, AdsGoInTheWaterfallsOrderAndComeRound) {
    BackupAdsManager manager = Make(true);
    std::vector<std::string> shown;
    for (int count = 0; count < 4; ++count) {
        const auto info = manager.GetNextInterstitial();
        ASSERT_TRUE(info);
        shown.push_back(info->gameName);
        EXPECT_EQ(info->_currentAnalyticsInfo.format, "BackupFS");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Game first", "Game second", "Game third", "Game first"}));
    EXPECT_EQ(manager.GetNextRewardedVideo()->_currentAnalyticsInfo.format, "BackupRV");
}

TEST_F(BackupAdsTest, WithoutACacheThereIsNothingToShow) {
    ZephrinCache::ClearCache();
    BackupAdsManager manager = Make(true);
    EXPECT_FALSE(manager.CanShow());
    EXPECT_EQ(manager.LastShowCheck(), BackupAdsState::NoAds);
    EXPECT_EQ(manager.LoadState(), BackupAdsState::NoAds);
    // Starts as true so that only a callback answering false can change it. No frame runs, so the
    // answer has to come within the call, and from the shared Instance rather than the manager
    // above.
    bool answered = true;
    BackupAdsManager::ShowCrossPromoInterstitial([&](bool shown) { answered = shown; });
    EXPECT_FALSE(answered);
}

// The last argument restricts the request. The five keys checked, beginning with qx_version right
// after the question mark, describe app and device; those naming the player or the advertising id
// must be absent from the address altogether, not just empty.
TEST_F(BackupAdsTest, ARestrictedPlayerIsDescribedByTheFirstFiveKeysAlone) {
    const auto restricted = ZephrinAPI::CreateDefaultGameInfoParameters("FS_APPINSTALL", {}, "no_waterfall", true);
    const std::string url = ZephrinAPI::CreateGameInfoRequest(restricted);
    EXPECT_NE(url.find("/api/sdk/game/?qx_version="), std::string::npos);
    for (const char* key : {"osType=android", "bundleId=", "cpFormat=FS_APPINSTALL", "screen_resolution="}) {
        EXPECT_NE(url.find(key), std::string::npos) << key;
    }
    for (const char* key : {"advertising_id", "user_id", "waterfallId", "is_test_mode_active"}) {
        EXPECT_EQ(url.find(key), std::string::npos) << key;
    }
    ZephrinTestModeManager::SetTestMode(true);
    const auto open = ZephrinAPI::CreateDefaultGameInfoParameters("FS_APPINSTALL", {}, "no_waterfall", false);
    const std::string full = ZephrinAPI::CreateGameInfoRequest(open);
    for (const char* key : {"advertising_id=", "user_id=", "waterfallId=no_waterfall", "is_test_mode_active=true"}) {
        EXPECT_NE(full.find(key), std::string::npos) << key;
    }
}

TEST_F(BackupAdsTest, TheCacheRefusesIdsThatLeaveItAndSetsDamageAside) {
    EXPECT_FALSE(ZephrinCache::GetAssetPath("../escape"));
    EXPECT_FALSE(ZephrinCache::GetVideoPath("a/b"));
    EXPECT_FALSE(ZephrinCache::GetAsset(""));
    // Ids become file names, so one with a path in it could write outside the cache folder. The
    // save is refused, which shows in videoUrl staying empty, whereas an accepted asset gets the
    // path of its video.
    ZephrinPromotedAsset hostile{.id = "../../victim"};
    ZephrinCache::SaveAsset(hostile, "bytes");
    EXPECT_TRUE(hostile.videoUrl.empty());

    // Cut-off JSON in one file must cost only that asset: it reads as missing, the file is kept
    // under another name, and "first" can still be loaded.
    Files::Replace(*ZephrinCache::GetAssetPath("second"), "{\"id\": ");
    EXPECT_FALSE(ZephrinCache::GetAsset("second"));
    EXPECT_TRUE(WasLogged("second.json was damaged and is kept as"));
    const auto kept = ZephrinCache::GetAsset("first");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->videoUrl, ZephrinCache::GetVideoPath("first")->string());
}

} // namespace
} // namespace Corvel::Sdk
