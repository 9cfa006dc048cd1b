#include "engine/data/Preferences.h"
#include "sdk/QuorvinSettings.h"
#include "sdk/SdkTest.h"
#include "sdk/adnetwork/QelPublisherSignals.h"
#include "sdk/adnetwork/QelSdkCallbacks.h"
#include "sdk/analytics/AdjustLevelTracker.h"
#include "sdk/analytics/TrackingHelper.h"
#include "sdk/audioads/AudioAdsManager.h"
#include "sdk/mediation/AdDisplayConditions.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/Banner.h"
#include "sdk/mediation/MediationAdapter.h"
#include "sdk/mediation/RewardedVideo.h"
#include "sdk/placeholder/AdCanvas.h"
#include "sdk/placeholder/LocalMediation.h"
#include "sdk/tracking/AnalyticsManager.h"

#include <fmt/format.h>

namespace Corvel::Sdk {

namespace {

using Fault = LocalMediation::Fault;

class SdkAds : public SdkTest {
protected:
    // Changes how the local mediation behaves from now on. The time of the call matters: set
    // before Start it hits the first load, set during an ad it hits the load that follows.
    static void SetFault(AdFormat format, Fault fault) {
        AdsManager::Adapter().Platform().As<LocalMediation>()->SetFault(format, fault);
    }

    // The two extra frames let work queued by the start run. A failed ASSERT_TRUE leaves only this
    // helper; the test is marked as failed but its body goes on.
    void Start() {
        ASSERT_TRUE(FinishStart());
        RunFrames(2);
    }

    // Every answer is appended, so comparing the whole vector also catches a callback that fires
    // twice or not at all. The callback holds this and must not be called after the fixture is
    // gone.
    std::function<void(bool)> Record() {
        return [this](bool result) { _results.push_back(result); };
    }

    std::vector<bool> _results;
};

// Walks one object through its states, so the order of the steps matters. The delay is 1 second
// and 1.1 pass. After an interstitial, both time and games are lacking; three games are enough to
// lift the wait, but a rewarded video shown just now blocks again and outranks the games played.
TEST_F(SdkAds, ConditionsHoldBackTheFirstInterstitialAndLetGamesShortenTheNext) {
    using enum AdConditionState;
    AdDisplayConditions conditions({.delayInSecondsBeforeFirstInterstitialAd = 1});
    EXPECT_EQ(conditions.GetCurrentInterstitialConditionState(), FirstInterstitialTooEarly);
    RunSeconds(1.1f);
    EXPECT_EQ(conditions.GetCurrentInterstitialConditionState(), FirstInterstitialReadyToShow);
    conditions.InterstitialDisplayed(true);
    EXPECT_EQ(conditions.GetCurrentInterstitialConditionState(), InterstitialTooEarlyAndNotEnoughGamesPlayed);
    conditions.SetGamesPlayed(3);
    EXPECT_EQ(conditions.GetCurrentInterstitialConditionState(), EnoughGamesWerePlayed);
    conditions.RewardedVideoDisplayed(true);
    EXPECT_EQ(conditions.GetCurrentInterstitialConditionState(), RewardedVideoWasPlayedRecently);
}

TEST_F(SdkAds, AVideoThatFailsToShowAnswersOnceAndIsLoadedAgain) {
    // A second video is due after each, so the cover between the two goes up as one starts.
    _server.Serve(
        "/api/settings",
        {.Body = R"({"Quorvin.Tallix.Ads.TwoAdsInARow": [{"rvIsEnabled": true, "rvFrequency": 1, "timeOut": 9}]})"});
    QuorvinSettings::Get().RemoteConfigUrl = _server.Url();
    Start();
    SetFault(AdFormat::RewardedVideo, Fault::FailToShow);
    const RewardedVideo& video = AdsManager::GetRewardedVideo();
    QuorvinTallix::ShowRewardedVideo(Record(), "revive");
    // The cover is already up in the frame of the request, before the failure is known, so the
    // failure path has to take it down again.
    EXPECT_TRUE(AdCanvas::Instance().Owner().Find("Cover"));
    RunFrames(4);
    EXPECT_TRUE(TakeError("RewardedAdFailedToDisplayEvent"));
    // Exactly one false: the failed show is answered once and the planned second video adds no
    // answer of its own.
    EXPECT_EQ(_results, std::vector{false});
    EXPECT_FALSE(AdCanvas::Instance().Owner().Find("Cover"));
    EXPECT_FALSE(video.IsShowing());
    // Available again after the failure, which means that the failed video was replaced by a new
    // load.
    EXPECT_TRUE(QuorvinTallix::IsRewardedVideoAvailable(false));
}

// With fsFrequency at 2, odd requests play one ad and even ones a pair. The caller of a pair is
// answered after its second ad, which is tracked under the tag "two_ads_in_a_row" instead of the
// caller's.
TEST_F(SdkAds, EverySecondInterstitialIsFollowedByAnotherAndItsCallerHearsOfThePair) {
    _server.Serve("/api/settings", {.Body = R"({"Quorvin.Tallix.Ads.TwoAdsInARow":
        [{"fsIsEnabled": true, "fsFrequency": 2, "timeOut": 10}]})"});
    QuorvinSettings::Get().RemoteConfigUrl = _server.Url();
    Start();
    std::vector<std::string> tags;
    AnalyticsManager::Events().OnInterstitialShownEvent.Subscribe(
        [&](const AdAnalyticsInfo& shown) { tags.push_back(shown.AdTag); });
    const auto cover = [] { return AdCanvas::Instance().Owner().Find("Cover"); };

    QuorvinTallix::ShowInterstitial(Record(), true, "first");
    EXPECT_FALSE(cover());
    RunSeconds(LocalMediation::InterstitialSeconds + 0.5f);
    EXPECT_EQ(_results, std::vector{true});

    QuorvinTallix::ShowInterstitial(Record(), true, "second");
    EXPECT_TRUE(cover());
    RunSeconds(LocalMediation::InterstitialSeconds + 0.5f);
    // The first ad of the pair is over by now, yet the answer is still held back.
    EXPECT_EQ(_results, std::vector{true});
    RunSeconds(LocalMediation::InterstitialSeconds);
    EXPECT_EQ(_results, (std::vector{true, true}));
    EXPECT_EQ(tags, (std::vector<std::string>{"first", "second", "two_ads_in_a_row"}));
    EXPECT_FALSE(cover());

    // The count began again: the next is a single, and the one after it waits for a second that never comes.
    QuorvinTallix::ShowInterstitial(Record(), true, "third");
    RunSeconds(LocalMediation::InterstitialSeconds + 0.5f);
    EXPECT_EQ(_results.size(), 3u);
    QuorvinTallix::ShowInterstitial(Record(), true, "fourth");
    // Set once the fourth ad is already showing, so that ad plays normally and only the loading of
    // its follower fails.
    SetFault(AdFormat::Interstitial, Fault::NoFill);
    RunSeconds(LocalMediation::InterstitialSeconds + 0.5f);
    EXPECT_EQ(_results.size(), 3u);
    EXPECT_TRUE(cover());
    // Together with the wait above this makes 10.5 seconds since the request, just past the served
    // timeOut of 10. The wait is then given up, the caller still hears true for the ad that did
    // play, and the cover goes.
    RunSeconds(10.f - LocalMediation::InterstitialSeconds);
    EXPECT_EQ(_results, (std::vector{true, true, true, true}));
    EXPECT_FALSE(cover());
    TakeError("OnInterstitialAdLoadFailed");
}

// The missing key must not leave a caller waiting: the request is still answered, with false.
TEST_F(SdkAds, WithoutAnAppKeyNoVideoIsEverOffered) {
    QuorvinSettings::Get().MediationAppKey.clear();
    Start();
    RunSeconds(2.f);
    EXPECT_TRUE(TakeError("No app identifier of the mediation"));
    EXPECT_FALSE(QuorvinTallix::IsRewardedVideoAvailable(false));
    QuorvinTallix::ShowRewardedVideo(Record(), "revive");
    RunFrames(2);
    EXPECT_EQ(_results, std::vector{false});
}

// The desktop's banners are the game's own, and without the game's modes there is nothing to show in one.
TEST_F(SdkAds, ABannerAskedForEarlyIsShownOnceTheMediationStartsAndWithNothingInItLeavesTheScreenBare) {
    std::vector<float> heights;
    QuorvinTallix::ShowBanner([&](float height) { heights.push_back(height); });
    // The request made before the start is remembered but not yet counted as showing. After the
    // start, IsShowing says that a banner is wanted, and IsOnScreen whether there really is
    // something to see.
    EXPECT_FALSE(AdsManager::GetBanner().IsShowing());
    Start();
    RunSeconds(1.f);
    ASSERT_TRUE(AdsManager::GetBanner().IsShowing());
    EXPECT_FALSE(AdsManager::GetBanner().IsOnScreen());
    // The callback reports the height of a loaded banner, so it stays silent here instead of
    // reporting 0, and the second request below does not change that.
    EXPECT_TRUE(heights.empty()) << "no banner has loaded";
    const Handle<Node> strip = AdCanvas::Instance().Owner().Find("Banner");
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->ActiveSelf()) << "no empty strip stands under the game";
    QuorvinTallix::ShowBanner([&](float height) { heights.push_back(height); });
    RunSeconds(1.f);
    EXPECT_TRUE(heights.empty());
    QuorvinTallix::HideBanner();
    EXPECT_FALSE(AdsManager::GetBanner().IsShowing());
    // Hiding what is already hidden has no effect, so callers need not keep track.
    QuorvinTallix::HideBanner();
    EXPECT_FALSE(AdsManager::GetBanner().IsShowing());
}

TEST_F(SdkAds, WithoutFillLoadsAreSpacedOut) {
    SetFault(AdFormat::Interstitial, Fault::NoFill);
    // The handler shares ownership of the counter, so an attempt made after the test body has
    // ended still has a valid target. It subscribes before Start in order to count the very first
    // load.
    const auto attempts = std::make_shared<int>();
    AdsManager::Adapter().OnInterstitialLoadAttempt.Subscribe([attempts] { ++*attempts; });
    Start();
    RunSeconds(8.f);
    // Retrying in every frame would give far more than four attempts in eight seconds.
    EXPECT_EQ(*attempts, 4);
    QuorvinTallix::ShowInterstitial(Record(), true, "test");
    // Checked without running a frame: with nothing loaded, the refusal comes within the call.
    EXPECT_EQ(_results, std::vector{false});
}

TEST_F(SdkAds, AnInterstitialStandsInForAVideoThatHasNotLoaded) {
    QuorvinSettings::Get().AdFrequency.enableReplaceRewardedIfNotLoaded = true;
    SetFault(AdFormat::RewardedVideo, Fault::NoFill);
    Start();
    // Lifting the fault does not load a video at once. The request below comes before the next
    // attempt has succeeded, so the interstitial takes its place and its completion counts as a
    // reward.
    SetFault(AdFormat::RewardedVideo, Fault::None);
    EXPECT_TRUE(TakeError("OnRewardedAdLoadFailed"));
    QuorvinTallix::ShowRewardedVideo(Record(), "revive");
    RunSeconds(LocalMediation::InterstitialSeconds + 0.2f);
    EXPECT_EQ(_results, std::vector{true});
}

// Without consent the record has a single member, and no session start is written to the
// preferences either.
TEST_F(SdkAds, SignalsWithoutConsentHoldOnlyAVersion) {
    Qel::QelPublisherSignals::Initialize(false);
    EXPECT_EQ(Json::Parse(*Qel::QelPublisherSignals::GetLastCollectedSignals()).Size(), 1u);
    EXPECT_FALSE(Preferences::HasKey("session_start_date_key"));
}

TEST_F(SdkAds, SignalsMergeAnAdsLoadAndCloseIntoOneRecord) {
    // Comes before Start so that the loads made during the start are recorded as well.
    Qel::QelPublisherSignals::Initialize(true);
    Start();
    QuorvinTallix::ShowRewardedVideo({}, "revive");
    RunSeconds(3.5f);
    const Json signals = Json::Parse(*Qel::QelPublisherSignals::GetLastCollectedSignals());
    ASSERT_EQ(signals["last_x_session_desc"].Size(), 3u);
    // The load, showing and closing of the watched video share this one record instead of adding
    // one each.
    const Json& watched = signals["last_x_session_desc"].At(1);
    EXPECT_EQ(watched["is_shown"], 1);
    EXPECT_EQ(watched["is_skipped"], 0);
    EXPECT_EQ(signals["rv_count_since_install"], 1);
}

// Events are handed in as JSON and delivered when a frame runs, in the order they came. That is
// why the interstitial handler may subscribe after the first two were posted.
TEST_F(SdkAds, NetworkEventsReachTheNextFrameAndMalformedOnesAreLogged) {
    using Qel::QelSdkCallbacks;
    QelSdkCallbacks::Instance().Rewarded.OnAdHidden.Subscribe(
        [this](bool reward, const auto&) { _results.push_back(reward); });
    // A malformed revenue does not cost the player the event, and a missing rewardUser counts as
    // rewarded. The next event shows that "FALSE" is understood as text and in capitals.
    QelSdkCallbacks::HandleEventBackgroundCallback(R"({"name": "OnRewardedAdHiddenEvent", "revenue": "abc"})");
    QelSdkCallbacks::HandleEventBackgroundCallback(R"({"name": "OnRewardedAdHiddenEvent", "rewardUser": "FALSE"})");
    std::vector<int> codes;
    QelSdkCallbacks::Instance().Interstitial.OnAdLoadFailed.Subscribe(
        [&codes](const auto& error) { codes.push_back(error.Code); });
    // Whole numbers are taken from text or number alike, so "12.0" and 12 give 12. 12.5, "abc" and
    // the missing code below all become -1, while the event itself is still delivered.
    for (const char* code : {R"("12.0")", "12", "12.5", R"("abc")"}) {
        QelSdkCallbacks::HandleEventBackgroundCallback(
            fmt::format(R"({{"name": "OnInterstitialLoadFailedEvent", "errorCode": {}}})", code));
    }
    QelSdkCallbacks::HandleEventBackgroundCallback(R"({"name": "OnInterstitialLoadFailedEvent"})");
    RunFrames();
    EXPECT_EQ(_results, (std::vector{true, false}));
    EXPECT_EQ(codes, (std::vector{12, 12, -1, -1, -1}));
    // Three different failures: an object without a name, valid JSON that is no event, and text
    // that is not JSON. Each is reported within the call, before another frame runs.
    for (const auto& [payload, error] :
         {std::pair("{}", "name is missing"), {"null", "invalid event data"}, {"abc", "execution failed"}}) {
        QelSdkCallbacks::HandleEventBackgroundCallback(payload);
        EXPECT_TRUE(TakeError(error)) << payload;
    }
}

// Every pass builds a new object, so the time has to be carried over outside it. The period is 5
// seconds: after the first session 3 are used up, after the second 6.
TEST_F(SdkAds, TheFirstAudioGracePeriodAddsUpAcrossSessions) {
    for (const bool isOver : {false, true}) {
        AudioAdsGracePeriod session(5, 0);
        RunSeconds(3.f);
        session.UpdateTimer();
        EXPECT_EQ(session.GracePeriodEnded(), isOver);
    }
}

TEST_F(SdkAds, TheGamesEventsKeepTheirFixedKeysAndMilestonesNeedAToken) {
    const auto sent = std::make_shared<std::vector<std::string>>();
    AnalyticsManager::Events().OnTrackCustomEvent.Subscribe(
        [sent](const CustomEventInfo& event) { sent->push_back(event.ContextProperties.at("name").AsString()); });
    // The "name" passed along must not replace the panel's own, so "TeamPanel" is what arrives.
    TrackingHelper::TrackShow("TeamPanel", {{"name", "other"}});
    TrackingHelper::TrackClick("Video", /*isRv=*/true);
    TrackingHelper::TrackClick("Settings_Button");
    AdjustLevelTracker::TrackGamesPlayedEvent(5);
    AdjustLevelTracker::TrackLevelCompletedEvent(200);
    // Six calls give four events. The click flagged as a rewarded video and the fifth game send
    // none, the other click is put in lower case, and level 200 sends two.
    EXPECT_EQ(*sent, (std::vector<std::string>{"TeamPanel", "settings_button", "100_levels_completed",
                                               "level_200_completed"}));
}

} // namespace

} // namespace Corvel::Sdk
