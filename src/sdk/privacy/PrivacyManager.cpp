/*
 * Brings the stored consent, the service's answer and the player's choice together into one
 * outcome, raised through ConsentGiven. Initialize loads the stored consent and starts a
 * synchronisation, which asks the player, grants both consents or keeps the stored ones; without
 * an answer the stored consent is handed over as it is. Work that failed is remembered in flags,
 * which OnInternetAvailable takes up. The consent screen and the settings share one canvas, and a
 * semaphore keeps them from showing at once.
 */
#include "sdk/privacy/PrivacyManager.h"

#include "engine/async/Waits.h"
#include "engine/net/Reachability.h"
#include "engine/runtime/Time.h"
#include "sdk/privacy/PrivacyCanvas.h"
#include "sdk/privacy/PrivacyEventsManager.h"
#include "sdk/privacy/PrivacyUtils.h"
#include "sdk/tracking/AnalyticsManager.h"

#include <stdexcept>
#include <utility>

namespace Corvel::Sdk {

void PrivacyManager::Initialize(Handle<PrivacyCanvas> canvas) {
    if (!canvas) {
        throw std::invalid_argument(
            "No Privacy Canvas, please make sure the Privacy Canvas is set in the SDK's template.");
    }
    _canvas = std::move(canvas);
    // Loaded before the exchange starts, so HandOver has the stored consent to pass on if no
    // answer comes.
    _consent = PrivacyCache::GetConsent();
    SynchronizeWithServer().Forget();
}

void PrivacyManager::OnInternetAvailable() {
    // The exchange reads and clears the flag in one step, so a wait is taken up once.
    // Synchronising takes precedence, because it also sends an unsent consent when the service
    // answers.
    if (std::exchange(_synchronizeWhenOnline, false)) {
        SynchronizeWithServer().Forget();
    } else if (std::exchange(_sendWhenOnline, false)) {
        SendConsent().Forget();
    }
}

Task<> PrivacyManager::SynchronizeWithServer() {
    _serverConsent = co_await PrivacyAPI::AskNeedConsent();
    if (!_serverConsent) {
        // Set only for a failure while offline. After a timeout or an unreadable answer with the
        // network up, the flag stays false and OnInternetAvailable won't synchronise again.
        _synchronizeWhenOnline = !Reachability::IsOnline();
        co_return HandOver();
    }
    _canvas->SetTexts(_serverConsent->texts);

    if (NeedUpdateLocalConsent()) {
        const PrivacyConsent consent = co_await AskConsent();
        PrivacyCache::CacheUserRequestedToBeForgotten(false);
        ApplyConsent(consent);
    } else if (!PrivacyCache::IsCachePresent()) {
        PrivacyCache::CacheUserRequestedToBeForgotten(false);
        // Nothing is stored and yet no question is needed, which means GDPR doesn't apply, so both
        // are granted. ApplyConsent stores this, and the next start takes the last branch.
        ApplyConsent({.adsConsent = true, .analyticsConsent = true});
    } else {
        // Listeners get the stored consent before the sending begins, so a slow service doesn't
        // hold them up.
        HandOver();
        if (PrivacyCache::NeedSendConsent()) {
            co_await SendConsent();
        }
    }
}

// IsGdprApplicable must be tested first: it is false without an answer, which keeps _serverConsent
// from being dereferenced while empty.
bool PrivacyManager::NeedUpdateLocalConsent() const {
    return IsGdprApplicable() &&
           (!PrivacyCache::IsCachePresent() ||
            PrivacyCache::AreTermsOutdated(_serverConsent->privacy_version, PrivacyUtils::IsAdTrackingEnabled));
}

Task<PrivacyConsent> PrivacyManager::AskConsent() {
    if (AnalyticsManager::HasGameStarted()) {
        co_await Wait::While(AnalyticsManager::HasGameStarted);
    }
    // Held until this coroutine ends. It waits for open settings to close, while
    // OpenPrivacySettings gives up if the permit is taken. The clock starts only afterwards, so
    // SecondsShown leaves the waiting out.
    const auto permit = co_await _screen.Acquire();
    const double shownAt = Clock::Monotonic();
    PrivacyEventsManager::OnGDPRDisplay();
    // Both switches start off, even if an older consent is stored. This happens once, before the
    // loop, so a visit to the learn-more page doesn't reset them.
    _canvas->SetConsent({});
    while (co_await _canvas->ShowConsent() == PrivacyChoice::LearnMore) {
        PrivacyEventsManager::OnGDPRClick("more_info");
        co_await ShowLearnMore();
    }
    _canvas->Hide();
    _secondsShown += Clock::Monotonic() - shownAt;
    PrivacyEventsManager::OnGDPRProceedClick(_canvas->Consent());
    co_return _canvas->Consent();
}

void PrivacyManager::ApplyConsent(PrivacyConsent consent) {
    _consent = consent;
    // Under GDPR the terms are noted, which also marks the consent as unsent. Elsewhere it is
    // marked only for a player to whom GDPR once applied. CacheConsent follows both, because it
    // saves the store.
    if (IsGdprApplicable()) {
        PrivacyCache::CacheTerms(_serverConsent->privacy_version, PrivacyUtils::IsAdTrackingEnabled);
    } else if (PrivacyCache::GetAlreadyAppliedGdpr()) {
        PrivacyCache::CacheNeedSendConsent(true);
    }
    PrivacyCache::CacheConsent(consent);
    if (PrivacyCache::NeedSendConsent()) {
        SendConsent().Forget();
    }
    HandOver();
}

void PrivacyManager::HandOver() {
    // Without an answer, GDPR is taken to apply if it ever did, and the other fields keep their
    // defaults. Both enforcement getters, true until now, then turn false.
    const NeedConsent server = _serverConsent.value_or(NeedConsent{.is_gdpr = PrivacyCache::GetAlreadyAppliedGdpr()});
    _gdprConsent = GdprConsent{
        .IsGdprApplicable = server.is_gdpr,
        .ExplicitConsentGivenForAds = _consent.adsConsent,
        .ExplicitConsentGivenForAnalytics = _consent.analyticsConsent,
        .IsEmbargoedCountry = server.embargoed_country,
        .IsAdsEnforcement = server.ads_enforcement,
        .IsAdjustEnforcement = server.adjust_enforcement,
        .CountryCode = server.country_code,
    };
    // Raised after _gdprConsent is set, so a listener that queries the manager sees the new
    // outcome.
    ConsentGiven.Raise(*_gdprConsent);
}

Task<> PrivacyManager::SendConsent() {
    // The member lets OnInternetAvailable try again during this run, and the stored flag lets a
    // later start do so.
    _sendWhenOnline = !co_await PrivacyAPI::ConsentInsights(_consent);
    PrivacyCache::CacheNeedSendConsent(_sendWhenOnline);
}

Task<> PrivacyManager::OpenPrivacySettings() {
    // Tries instead of waiting, so a call made while a privacy screen is open is dropped rather
    // than queued.
    const auto permit = _screen.TryAcquire();
    if (!permit || !_canvas) {
        co_return;
    }
    _canvas->SetConsent(_consent);
    PrivacyChoice choice = co_await _canvas->ShowSettings();
    while (choice != PrivacyChoice::Close && choice != PrivacyChoice::Confirm) {
        if (choice == PrivacyChoice::LearnMore) {
            co_await ShowLearnMore();
        } else {
            co_await RequestData(choice == PrivacyChoice::DeleteData ? DataRequest::Delete : DataRequest::Access);
        }
        choice = co_await _canvas->ShowSettings();
    }
    _canvas->Hide();

    const PrivacyConsent chosen = _canvas->Consent();
    // Close discards the switches. Confirming unchanged values still applies them if nothing is
    // stored: a player with both off and no cached answer thereby gets the refusal recorded.
    if (choice == PrivacyChoice::Confirm && (chosen != _consent || !PrivacyCache::IsCachePresent())) {
        ApplyConsent(chosen);
    }
}

Task<> PrivacyManager::ShowLearnMore() {
    PrivacyEventsManager::OnLearnMoreDisplay();
    co_await _canvas->ShowLearnMore();
    PrivacyEventsManager::OnLearnMoreClick();
}

// An invalid address leads back to the form. After one exchange the loop ends, whether it
// succeeded or not, and the caller shows the settings again.
Task<> PrivacyManager::RequestData(DataRequest request) {
    while (co_await _canvas->ShowDataRequest(request) == PrivacyChoice::Confirm) {
        if (!PrivacyUtils::IsValidEmail(_canvas->Email())) {
            co_await _canvas->ShowMessage("error_title", "invalid_email");
            continue;
        }
        _canvas->ShowLoading();
        const bool isDone = co_await PrivacyAPI::SendDataRequest(request, _canvas->Email());
        if (isDone && request == DataRequest::Delete) {
            // Stored before DataDeleted is raised, so its listeners already find the request
            // noted. A failed deletion changes neither.
            PrivacyCache::CacheUserRequestedToBeForgotten(true);
            DataDeleted.Raise();
        }
        co_await (isDone ? _canvas->ShowMessage("success_title", "success")
                         : _canvas->ShowMessage("error_title", "error"));
        break;
    }
}

} // namespace Corvel::Sdk
