/*
 * Stores the player's consent together with the terms it was given under, and judges later whether
 * those terms still hold. PrivacyManager calls CacheTerms before CacheConsent when GDPR applies:
 * the first notes version, partners, date and ad tracking, the second notes the answer and saves
 * the store. AreTermsOutdated then compares what was noted with the present state. Nothing is held
 * in memory, so each call goes to the preference store.
 */
#include "sdk/privacy/PrivacyCache.h"

#include "engine/data/DateTime.h"
#include "engine/data/Preferences.h"
#include "engine/data/Strings.h"
#include "sdk/QuorvinSettings.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvel::Sdk {
namespace {

constexpr std::string_view OverSixteenKey = "Quorvin.Tallix.Privacy.IsOverSixteen";
constexpr std::string_view AdsKey = "Quorvin.Tallix.Privacy.AdsConsent";
constexpr std::string_view AnalyticsKey = "Quorvin.Tallix.Privacy.AnalyticsConsent";
constexpr std::string_view VersionKey = "Quorvin.Tallix.Privacy.PrivacyVersion";
constexpr std::string_view NeedSendKey = "Quorvin.Tallix.Privacy.NeedSendConsent";
constexpr std::string_view DateKey = "Quorvin.Tallix.Privacy.LastConsentDate";
constexpr std::string_view AdTrackingKey = "Quorvin.Tallix.Privacy.AdTrackingEnabled";
constexpr std::string_view PartnersKey = "Quorvin.Tallix.Privacy.List";
constexpr std::string_view ForgottenKey = "Quorvin.Tallix.Privacy.UserRequestedToBeForgotten";

constexpr int ConsentValidityPeriodInDays = 182;

// Flags are written as ints, where true becomes 1; any other number reads as not set.
bool IsSet(std::string_view key) {
    return Preferences::GetInt(key) == 1;
}

// Lists the policy addresses of both partner groups. CacheTerms stores this list and HasNewPartner
// compares against it, so a partner is known by its address: a new name alone doesn't outdate the
// consent.
std::vector<std::string> PolicyUrls() {
    std::vector<std::string> urls;
    for (const auto* partners :
         {&QuorvinSettings::Get().AdvertisingPartners, &QuorvinSettings::Get().AnalyticsPartners}) {
        for (const PrivacyInfo& partner : *partners) {
            urls.push_back(partner.PrivacyPolicyUrl);
        }
    }
    return urls;
}

// Looks for additions only. With A and B stored, a present list of A and C gives true because of
// C, while A alone gives false. Order and duplicates make no difference.
bool HasNewPartner() {
    const auto known = Strings::Split(Preferences::GetString(PartnersKey), ",");
    return std::ranges::any_of(PolicyUrls(),
                               [&](const std::string& url) { return std::ranges::find(known, url) == known.end(); });
}

bool IsTooOld() {
    // Unsigned, so that the store's 32 bits last beyond 2038.
    const auto givenAt = static_cast<std::uint32_t>(Preferences::GetInt(DateKey));
    // A stored date of 0 never counts as too old. At 181 days the consent still holds, at 182 it
    // doesn't.
    return givenAt >= 1 &&
           (DateTime::UtcNow() - DateTime::FromUnixSeconds(givenAt)).Days() >= ConsentValidityPeriodInDays;
}

} // namespace

// CacheConsent writes 1 under this key even when both consents are refused, so the key's presence
// tells a refusal from a question never answered.
bool PrivacyCache::IsCachePresent() {
    return Preferences::HasKey(OverSixteenKey);
}

PrivacyConsent PrivacyCache::GetConsent() {
    return IsCachePresent() ? PrivacyConsent{IsSet(AdsKey), IsSet(AnalyticsKey)} : PrivacyConsent();
}

void PrivacyCache::CacheConsent(PrivacyConsent consent) {
    Preferences::SetInt(OverSixteenKey, 1);
    Preferences::SetInt(AdsKey, consent.adsConsent);
    Preferences::SetInt(AnalyticsKey, consent.analyticsConsent);
    // The only save in this class. CacheTerms has none of its own, so its values should be written
    // before this call to be covered by it.
    Preferences::Save();
}

// CacheTerms is the one place that writes the version, and PrivacyManager calls it only while GDPR
// applies, so the key remains as a sign that it once did.
bool PrivacyCache::GetAlreadyAppliedGdpr() {
    return Preferences::HasKey(VersionKey);
}

void PrivacyCache::CacheTerms(std::string_view privacyVersion, bool isAdTrackingEnabled) {
    CacheNeedSendConsent(true);
    Preferences::SetString(VersionKey, privacyVersion);
    Preferences::SetString(PartnersKey, Strings::Join(PolicyUrls(), ","));
    // Seconds past January 2038 wrap to a negative int here; IsTooOld reads the same bits back as
    // unsigned.
    Preferences::SetInt(DateKey, static_cast<int>(DateTime::UtcNow().ToUnixSeconds()));
    Preferences::SetInt(AdTrackingKey, isAdTrackingEnabled);
}

bool PrivacyCache::AreTermsOutdated(std::string_view privacyVersion, bool isAdTrackingEnabled) {
    // With no version stored, "0" is compared, which differs from any other version. Ad tracking
    // counts in one direction: switched on since the last answer it outdates the terms, switched
    // off it doesn't.
    return Preferences::GetString(VersionKey, "0") != privacyVersion || HasNewPartner() || IsTooOld() ||
           (isAdTrackingEnabled && !IsSet(AdTrackingKey));
}

bool PrivacyCache::NeedSendConsent() {
    return IsSet(NeedSendKey);
}

void PrivacyCache::CacheNeedSendConsent(bool isNeeded) {
    Preferences::SetInt(NeedSendKey, isNeeded);
}

bool PrivacyCache::UserRequestedToBeForgotten() {
    return IsSet(ForgottenKey);
}

void PrivacyCache::CacheUserRequestedToBeForgotten(bool isRequested) {
    Preferences::SetInt(ForgottenKey, isRequested);
}

} // namespace Corvel::Sdk
