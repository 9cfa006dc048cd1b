/*
 * Fills the debugger's ads page with rows read from AdsManager, AudioAdsManager and
 * BackupAdsManager while the page is being set up. The rows hold plain text and subscribe to
 * nothing, so they are refreshed by setting the page up again, which the class asks for each time
 * it is shown. The test mode toggle is the one control that changes something.
 */
#include "sdk/mediation/AdsDebugScreen.h"

#include "engine/data/Enum.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/audioads/AudioAdsManager.h"
#include "sdk/backupads/BackupAdsManager.h"
#include "sdk/backupads/ZephrinAPI.h"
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
    // The caption is itself the name of the current condition state, so both halves of this row
    // change with the pacing.
    screen.Label(Enum::Name(conditions.GetCurrentInterstitialConditionState()), conditions.DescribeProgress());
    screen.Label(conditions.DescribeInterstitialConditions());
    screen.Label(conditions.DescribeAppOpenConditions());
    screen.Label(AudioAdsManager::Instance().DescribeState());

    BackupAdsManager& backup = BackupAdsManager::Instance();
    screen.OpenFoldout("Backup ads", /*opened=*/false);
    screen.Label("State", Enum::Name(backup.IsBackupAdAvailable()));
    screen.Label("Videos ready", std::to_string(backup.CurrentAssets().size()));
    const auto& last = backup.LastDisplayedAdInfo();
    // The info is tested before its fields are read, because it is empty when no backup ad has
    // been displayed.
    screen.Label("Last shown", last ? last->gameName + " (" + Enum::Name(last->adType) + ")" : "None");
    const std::string waterfall = BackupAdsManager::LatestWaterfallId();
    screen.Label("Waterfall", waterfall.empty() ? "None" : waterfall);
    // The service marks what it answers in test mode as such; it is read again at the next start.
    screen.Toggle("Test mode", ZephrinTestModeManager::IsTestModeEnabled(), &ZephrinTestModeManager::SetTestMode,
                  &ZephrinTestModeManager::IsTestModeEnabled);
    screen.CloseFoldout();
}

} // namespace Corvel::Sdk
