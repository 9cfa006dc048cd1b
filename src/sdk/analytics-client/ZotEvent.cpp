/*
 * Builds the JSON that is sent for one event. ToJson fills a flat envelope in a fixed order: the
 * event's own fields, then AddIdentity, then the signature from GetTrackingId, then
 * AddOptionalFacts. The signature needs the identity fields to be there already, and it does not
 * cover the optional ones. Only then are nulls removed and the three property sets attached as
 * nested objects, each with its own conversion. TypeOf sorts names into types by the position of
 * their member in ZotEventName.
 */
#include "sdk/analytics-client/ZotEvent.h"

#include "engine/data/DateTime.h"
#include "engine/data/Enum.h"
#include "engine/data/Regex.h"
#include "engine/data/Strings.h"
#include "engine/data/codec/Crypto.h"
#include "engine/data/codec/Encoding.h"
#include "engine/data/codec/Guid.h"
#include "sdk/QuorvinSettings.h"
#include "sdk/QuorvinTallixCore.h"
#include "sdk/analytics-client/AnalyticsLog.h"
#include "sdk/core/utils/DeviceUtils.h"
#include "sdk/core/utils/Extensions.h"
#include "sdk/core/utils/PlatformUtils.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/privacy/PrivacyManager.h"
#include "sdk/privacy/PrivacyUtils.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"
#include "sdk/tracking/AnalyticsUserIdHelper.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Corvel::Sdk {
namespace {

// Compares positions in the enum, so the order of ZotEventName's members matters. A member
// inserted between fs_shown and ad_loaded becomes an impression by its place alone, as
// banner_click is, while iap_started, after that range, is not.
bool IsImpression(ZotEventName name) {
    using enum ZotEventName;
    const auto isWithin = [name](ZotEventName first, ZotEventName last) { return name >= first && name <= last; };
    return isWithin(fs_shown, ad_loaded) || isWithin(cp_impression, cp_response_status) ||
           isWithin(ao_trigger, ao_failed) || isWithin(ad_flagged, ad_blocked) ||
           isWithin(fs_ad_review, rv_ad_review) || name == attribution_changed;
}

// Only top-level nulls are left out; a null nested inside a value stays.
Json WithoutNulls(const EventProperties& properties) {
    Json object = Json::MakeObject();
    for (const auto& [key, value] : properties) {
        if (!value.IsNull()) {
            object.Set(key, value);
        }
    }
    return object;
}

// Flattens the variables into numbered pairs, with every value made text. A first entry "level"
// with the number 3 becomes "c0_key": "level" and "c0_val": "3". A null value keeps its pair here,
// unlike in WithoutNulls, so the numbers have no gaps.
Json ToCustomVariables(const EventProperties& variables) {
    Json object = Json::MakeObject();
    for (int index = 0; const auto& [key, value] : variables) {
        const bool isText = value.IsString() || value.IsNull();
        object.Set(fmt::format("c{}_key", index), key);
        // The index may move on only here, after both names of the pair have used it.
        object.Set(fmt::format("c{}_val", index++), isText           ? value.AsString()
                                                    : value.IsBool() ? Strings::FromBool(value.AsBool())
                                                                     : value.Dump());
    }
    return object;
}

// The exception is never thrown: it is only wrapped for the log and the report, so the event being
// built goes on without the bad property.
void ReportInvalidContext(const std::string& message) {
    const std::exception_ptr error = std::make_exception_ptr(std::invalid_argument(message));
    AnalyticsLog::CustomLoggerLogE("Analytics - Util", error);
    AnalyticsLog::CustomLoggerReportE(error);
}

// Each property is judged on its own: a bad one is reported and left out, and the others are still
// sent.
Json ToContextVariables(const EventProperties& variables) {
    static constexpr std::string_view KeyPattern = "^[a-z_][a-z_0-9]*$";
    static const Regex validKey(KeyPattern);
    Json object = Json::MakeObject();
    for (const auto& [name, value] : variables) {
        // The pattern is applied to the formatted key, but the report gives the name as the caller
        // wrote it. A formatted key "level_2" passes and "2_level" does not, since a digit may not
        // come first.
        const std::string key = Extensions::FormatKeyName(name);
        if (!validKey.IsMatch(key)) {
            ReportInvalidContext(fmt::format("Context Property name '{}' on QuorvinAnalytics event is invalid. "
                                             "Property name must match pattern \"{}\"",
                                             name, KeyPattern));
        } else if (value.IsArray() || value.IsObject()) {
            ReportInvalidContext("Context Property value on QuorvinAnalytics event must not be an object of type " +
                                 Enum::Name(value.Kind()));
        } else if (!value.IsNull()) {
            // A null is dropped without a report, though its name has been checked by then.
            object.Set(key, value);
        }
    }
    return object;
}

// Has to run before GetTrackingId, which reads advertising_id, bundle_id, platform and
// developer_device_id from the envelope.
void AddIdentity(EventProperties& envelope) {
    const PrivacyManager& privacy = QuorvinTallixCore::GetPrivacy();
    envelope["qx_version"] = PlatformUtils::SdkVersion;
    envelope["user_id"] = AnalyticsUserIdHelper::GetUserId();
    envelope["bundle_id"] = PlatformUtils::BundleId;
    envelope["app_version"] = PlatformUtils::Version;
    envelope["locale"] = PrivacyUtils::GetLocale();
    envelope["connectivity"] = DeviceUtils::Connectivity();
    envelope["app_open_count"] = AnalyticsStorageHelper::GetAppLaunchCount();
    envelope["user_game_count"] = AnalyticsStorageHelper::GetGameCount();
    envelope["screen_resolution"] = DeviceUtils::ScreenResolution();
    envelope["os_version"] = DeviceUtils::OsVersion();
    envelope["manufacturer"] = DeviceUtils::Manufacturer();
    envelope["model"] = DeviceUtils::Model();
    envelope["developer_device_id"] = PrivacyUtils::GetVendorId();
    envelope["android_scope"] = PrivacyUtils::VendorIdScope;
    envelope["ads_consent_given"] = privacy.HasAdsConsent();
    envelope["analytics_consent_given"] = privacy.HasAnalyticsConsent();
    envelope["platform"] = PlatformUtils::PlatformString;
    envelope["advertising_id"] = PrivacyUtils::AdvertisingId;
    envelope["limit_ad_tracking"] = !PrivacyUtils::IsAdTrackingEnabled;
}

// Signs a fixed set of envelope fields: they are written as JSON, that text is turned into Base64,
// and the HMAC-SHA256 of the Base64 text, not of the JSON, is encoded as Base64 again. Adding,
// removing or renaming a key here changes every signature, so the service that checks them would
// have to change with it.
std::string GetTrackingId(const EventProperties& envelope) {
    Json covered;
    for (const char* key : {"id", "name", "type", "session_id", "created_at", "advertising_id", "bundle_id", "platform",
                            "developer_device_id"}) {
        covered.Set(key, envelope.at(key));
    }
    return Encoding::ToBase64(
        Crypto::HmacSha256(QuorvinSettings::Get().AnalyticsSigningKey, Encoding::ToBase64(covered.Dump())));
}

// Facts that may be unknown are left out altogether. They come after the signature, so a change
// here does not affect tracking_id.
void AddOptionalFacts(EventProperties& envelope, const QuorvinConfig& assignment) {
    AddIfNotNull(envelope, "current_level", AnalyticsStorageHelper::GetCurrentLevel());
    AddIfNotNull(envelope, "idfa_authorization_status", PrivacyUtils::AuthorizationStatus);
    AddIfNotNull(envelope, "mediation", AdsManager::MediationName());
    AddIfNotNull(envelope, "segment_uuid", assignment.SegmentIds);
    AddIfNotNull(envelope, "ab_test_uuid", assignment.AbTestIds);
    AddIfNotNull(envelope, "cohort_uuid", assignment.CohortIds);
    AddIfNotNull(envelope, "treatment_id", assignment.TreatmentIds);
    AddIfNotNull(envelope, "gaming_id", AnalyticsManager::GetGamingId());
    // Set by hand rather than with AddIfNotNull because the date first has to be turned into ISO
    // text.
    if (const auto firstLaunch = AnalyticsStorageHelper::GetFirstAppLaunchDate()) {
        envelope["first_app_launch_date"] = Extensions::ToIsoFormat(*firstLaunch);
    }
    AddIfNotNull(envelope, "version_uuid", assignment.VersionNumber);
    if (const auto attribution = AnalyticsManager::GetAttributionData()) {
        AddIfNotNull(envelope, "attribution_platform", attribution->Name);
        AddIfNotNull(envelope, "attribution_user_id", attribution->UserId);
    }
}

} // namespace

std::string ZotEvent::TypeOf(std::string_view name) {
    const auto known = Enum::TryParse<ZotEventName>(name);
    // The member found must spell exactly the given name, so a looser match by the parser still
    // counts as custom. "fs_click" gives "impression", "game_start" gives "app", and "my_event"
    // gives "custom".
    if (!known || Enum::Name(*known) != name || !Enum::IsDefined(*known)) {
        return "custom";
    }
    return IsImpression(*known) ? "impression" : "app";
}

Json ZotEvent::ToJson(const QuorvinConfig& assignment) const {
    // With an empty Id, each call makes a new one, and created_at is the time of this call.
    // Converting the same event twice therefore gives two different events, with different
    // signatures.
    EventProperties envelope{
        {"id", Id.empty() ? Guid::New().ToString() : Id},
        {"name", Name},
        {"type", Type.empty() ? TypeOf(Name) : Type},
        {"created_at", Extensions::ToIsoFormat(DateTime::UtcNow())},
        {"session_id", Session.id},
        {"session_length", Session.length},
        {"session_count", Session.count},
    };
    AddIdentity(envelope);
    envelope["tracking_id"] = GetTrackingId(envelope);
    AddOptionalFacts(envelope, assignment);

    // Nulls go only now, after signing: a signed field that is null is covered by the signature
    // but missing from the event.
    Json event = WithoutNulls(envelope);
    // The test is on the properties before nulls are removed, so Data that holds only nulls is
    // sent as an empty object.
    if (!Data.empty()) {
        event.Set("data", WithoutNulls(Data));
    }
    if (!CustomVariables.empty()) {
        event.Set("cvars", ToCustomVariables(CustomVariables));
    }
    if (!Context.empty()) {
        event.Set("context", ToContextVariables(Context));
    }
    return event;
}

} // namespace Corvel::Sdk
