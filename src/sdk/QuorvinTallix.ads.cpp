/*
 * Passes the game's ad calls on to the banner, interstitial and rewarded video held by AdsManager,
 * and the audio ad's position to AudioAdsManager. It keeps no state of its own. What it adds is a
 * stand-by for empty completion callbacks and a first, immediate answer to those who subscribe to
 * rewarded video availability.
 */
#include "sdk/QuorvinTallix.h"

#include "sdk/audioads/AudioAdsManager.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/Banner.h"
#include "sdk/mediation/Interstitial.h"
#include "sdk/mediation/RewardedVideo.h"

namespace Corvel::Sdk {

namespace {

// Calling an empty std::function throws, so the full-screen formats get one that does nothing in
// its place.
AdCallback OrNothing(AdCallback callback) {
    return callback ? std::move(callback) : [](bool) {};
}

} // namespace

void QuorvinTallix::ShowBanner(std::function<void(float)> onBannerDisplayed) {
    // Unlike the completion callbacks below, this one is passed on as it is, and is empty by
    // default.
    AdsManager::GetBanner().Show(std::move(onBannerDisplayed));
}

void QuorvinTallix::HideBanner() {
    AdsManager::GetBanner().Hide();
}

bool QuorvinTallix::IsBannerAvailable() {
    return AdsManager::GetBanner().IsEnabled();
}

void QuorvinTallix::ShowInterstitial(std::function<void(bool)> onComplete, bool ignoreConditions,
                                     const std::string& interstitialType) {
    // InterstitialCanBeShown is not asked here; the conditions, and the wish to ignore them, are
    // left to the interstitial.
    AdsManager::GetInterstitial().Show(OrNothing(std::move(onComplete)), ignoreConditions, interstitialType);
}

bool QuorvinTallix::IsInterstitialAvailable(bool showLogs) {
    return AdsManager::GetInterstitial().IsLoaded(showLogs);
}

bool QuorvinTallix::InterstitialCanBeShown() {
    return AdsManager::GetInterstitial().ReadyToShow();
}

void QuorvinTallix::ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) {
    AdsManager::GetRewardedVideo().Show(OrNothing(std::move(onComplete)), rewardedType);
}

bool QuorvinTallix::IsRewardedVideoAvailable(bool showLogs) {
    return AdsManager::GetRewardedVideo().IsAvailable(showLogs);
}

void QuorvinTallix::SubscribeOnRewardedVideoLoaded(const Object* owner, const std::function<void(bool)>& callback,
                                                   bool showLogs) {
    // Subscribing comes first, so a callback that unsubscribes its owner during the immediate call
    // below really ends the subscription. The callback must not be empty, since it is called
    // directly.
    AdsManager::GetRewardedVideo().OnRewardedVideoAvailabilityChangeEvent.Subscribe(owner, callback);
    callback(IsRewardedVideoAvailable(showLogs));
}

void QuorvinTallix::UnSubscribeOnRewardedVideoLoaded(const Object* owner) {
    // Removes all that this owner has subscribed to the event; a single callback cannot be picked
    // out.
    AdsManager::GetRewardedVideo().OnRewardedVideoAvailabilityChangeEvent.UnsubscribeAll(owner);
}

void QuorvinTallix::SubscribeOnRewardedVideoNotAvailable(const Object* owner, Action callback) {
    // There is no immediate call here: an owner that subscribes while no video is available hears
    // of it only when the event is next raised.
    AdsManager::GetRewardedVideo().OnRewardedVideoNotAvailableEvent.Subscribe(owner, std::move(callback));
}

void QuorvinTallix::UnsubscribeOnRewardedVideoNotAvailable(const Object* owner) {
    AdsManager::GetRewardedVideo().OnRewardedVideoNotAvailableEvent.UnsubscribeAll(owner);
}

void QuorvinTallix::OnRewardedVideoButtonShown(const std::string& rewardedType) {
    AdsManager::GetRewardedVideo().OnButtonShown(rewardedType);
}

void QuorvinTallix::SetAudioAdPosition(Handle<IAudioAdPositionBehaviour> position) {
    AudioAdsManager::Instance().LinkAudioAdPositionToObject(std::move(position));
}

} // namespace Corvel::Sdk
