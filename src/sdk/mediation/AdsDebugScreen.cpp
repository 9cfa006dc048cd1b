#include "sdk/mediation/AdsDebugScreen.h"

#include "engine/data/Enum.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/audioads/AudioAdsManager.h"
#include "sdk/debugger/Screen.h"
#include "sdk/mediation/AdDisplayConditions.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/Banner.h"
#include "sdk/mediation/Interstitial.h"
#include "sdk/mediation/RewardedVideo.h"

namespace Corvel::Sdk {

void AdsDebugScreen::SetupScreen(Debugger::Screen& screen) {
    const AdDisplayConditions& conditions = AdsManager::Conditions();
    screen.Label("Banner", Enum::Name(AdsManager::GetBanner().State()));
    screen.Label("Interstitial", Enum::Name(AdsManager::GetInterstitial().State()));
    screen.Label("Rewarded video", Enum::Name(AdsManager::GetRewardedVideo().State()));
    screen.Label(Enum::Name(conditions.GetCurrentInterstitialConditionState()), conditions.DescribeProgress());
    screen.Label(conditions.DescribeInterstitialConditions());
    screen.Label(conditions.DescribeAppOpenConditions());
    screen.Label(AudioAdsManager::Instance().DescribeState());
}

} // namespace Corvel::Sdk
