/*
 * Decides whether an interstitial may appear and shows either the mediated ad or a backup. Show
 * acts on GetShowStatus, and ShowMediated leaves a callback pending that the adapter's later
 * events answer through Complete. Pacing is consulted before the show and told of the result
 * afterwards.
 */
#include "sdk/mediation/Interstitial.h"

#include "sdk/backupads/BackupAdsManager.h"
#include "sdk/mediation/AdDisplayConditions.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/MediationAdapter.h"
#include "sdk/remoteconfig/DravelManager.h"
#include "sdk/tracking/AnalyticsManager.h"

#include <fmt/format.h>

namespace Corvel::Sdk {

bool Interstitial::IsLoaded(bool showLogs) const {
    return IsLoaded() || BackupAdsManager::CanShowBackupInterstitial(showLogs);
}

Interstitial::InternalAdState Interstitial::GetShowStatus(bool ignoreConditions) const {
    using enum InternalAdState;
    if (!IsEnabled()) {
        return CAN_NOT_SHOW;
    }
    // Asked before the pacing, so an ad that has not started is NOT_AVAILABLE whatever the
    // conditions say.
    if (State() == AdLoadingState::NotInitialized) {
        return NOT_AVAILABLE;
    }
    if (!ignoreConditions && !AdsManager::Conditions().AreInterstitialConditionsMet()) {
        return CAN_NOT_SHOW;
    }
    return IsLoaded(true) ? CAN_SHOW : NOT_AVAILABLE;
}

void Interstitial::Show(const AdCallback& onComplete, bool ignoreConditions, const std::string& tag) {
    const InternalAdState status = GetShowStatus(ignoreConditions);
    if (status == InternalAdState::CAN_NOT_SHOW) {
        onComplete(false);
        return;
    }
    // CAN_SHOW may rest on a backup ad alone, so the mediated one is checked by itself.
    if (status == InternalAdState::CAN_SHOW && IsLoaded()) {
        ShowMediated(onComplete, tag);
        return;
    }
    // Reached without a mediated ad. If this was to be the second of a pair, the pair ends here
    // and its cover comes down.
    EndPair();
    SetType(tag);
    AnalyticsManager::Interstitial::TrackTriggered(Report());
    // Asked again, because NOT_AVAILABLE may have been returned before the conditions were looked
    // at.
    if (ignoreConditions || AdsManager::Conditions().AreInterstitialConditionsMet()) {
        BackupAdsManager::ShowCrossPromoInterstitial(onComplete);
    } else {
        onComplete(false);
    }
}

void Interstitial::ShowMediated(const AdCallback& onComplete, const std::string& tag) {
    // Copies onComplete, since the answer comes long after the caller's reference may be gone. The
    // pacing is updated first, so the caller already sees it when it is answered.
    const auto recordAndAnswer = [onComplete](bool shown) {
        AdsManager::Conditions().InterstitialDisplayed(shown);
        onComplete(shown);
    };
    try {
        // The callback and tag must be in place before the adapter shows anything, as a failure
        // may be reported during that call.
        BeginShow(recordAndAnswer, tag);
        AnalyticsManager::Interstitial::TrackTriggered(Report());
        AdsManager::Adapter().ShowInterstitial(false);
        AnalyticsManager::Interstitial::TrackShown(Report());
        PrepareForSecondAd();
    } catch (const std::exception& error) {
        LogError(fmt::format("Error trying to show interstitial (tag: {}) ad : {}", tag, error.what()));
        Complete(false);
    }
}

void Interstitial::Complete(bool result) {
    FullScreenAd::Complete(result);
    if (result) {
        OnClosed.Raise();
    }
}

void Interstitial::StartLoading() {
    const auto pairs = DravelManager::GetItemOrDefault<TwoAdsInARow>();
    ConfigurePairs(pairs.fsIsEnabled, pairs.fsFrequency, pairs.timeOut);
    AdsManager::Adapter().InitializeInterstitial();
}

void Interstitial::OnLoadingStateChanged() {
    if (State() == AdLoadingState::Loading) {
        AnalyticsManager::Interstitial::TrackLoadRequest(Report());
    } else if (IsLoaded()) {
        AnalyticsManager::Interstitial::TrackLoaded(Report());
    }
}

} // namespace Corvel::Sdk
