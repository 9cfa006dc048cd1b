/*
 * Turns three questions into HTTP exchanges with the service at the configured PrivacyUrl, and
 * reduces each failure to an empty optional or false. A public call gathers its values from the
 * platform, tracking and privacy helpers, packs them into a query string or a JSON body, and hands
 * them to one shared sender. That sender starts nothing while the service is unset or the device
 * is offline. The result alone doesn't tell a timeout from a refusal, and no state is kept between
 * calls, so any retry is up to the caller.
 */
#include "sdk/privacy/PrivacyAPI.h"

#include "engine/data/JsonSerializer.h"
#include "engine/data/Strings.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "sdk/QuorvinSettings.h"
#include "sdk/core/diagnostics/QuorvinLog.h"
#include "sdk/core/utils/Extensions.h"
#include "sdk/core/utils/PlatformUtils.h"
#include "sdk/privacy/PrivacyUtils.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"
#include "sdk/tracking/AnalyticsUserIdHelper.h"

namespace Corvel::Sdk {
namespace {

constexpr float TimeoutSeconds = 3.f;
constexpr const char* PopupVersion = "2.2";
constexpr const char* StudioName = "Quorvin";

/// The body of a 2xx answer.
Task<std::optional<std::string>> SendAsync(std::string path, HttpRequest request = {}) {
    if (!PrivacyAPI::IsReachable()) {
        co_return std::nullopt;
    }
    // The slash is added here, so callers pass a bare path such as need_consent. Address and
    // timeout are written over whatever the caller put in the request.
    request.Url = QuorvinSettings::Get().PrivacyUrl + "/" + path;
    request.TimeoutSeconds = TimeoutSeconds;
    const HttpResponse response = co_await Http::SendAsync(std::move(request));
    // Integer division groups the status codes: 204 / 100 is 2 and passes, 304 / 100 is 3 and
    // gives nullopt. A 2xx answer with an empty body still yields a value, which ConsentInsights
    // relies on.
    co_return response.IsSuccess() && response.StatusCode / 100 == 2 ? std::optional(response.Body) : std::nullopt;
}

} // namespace

bool PrivacyAPI::IsReachable() {
    return !QuorvinSettings::Get().PrivacyUrl.empty() && Reachability::IsOnline();
}

Task<std::optional<NeedConsent>> PrivacyAPI::AskNeedConsent() {
    const Extensions::Query query{{"locale", PrivacyUtils::GetLocale()}, {"qx_version", PlatformUtils::SdkVersion}};
    const auto body = co_await SendAsync("need_consent" + Extensions::ToQueryString(query));
    const auto answer = body ? JsonSerializer::TryDeserialize<NeedConsent>(*body) : std::nullopt;
    // A missing body means that the exchange itself failed and goes without this log entry; only
    // an answer that came but can't be read is logged. The caller gets nullopt either way.
    if (body && !answer) {
        QuorvinLog::LogError(Module::PRIVACY, "PrivacyAPI", "can't deserialize JSON");
    }
    co_return answer;
}

// Carries the consent in the query string rather than in a body. True means that a 2xx answer
// came, whatever its body says; PrivacyManager keeps the consent marked as unsent on false.
Task<bool> PrivacyAPI::ConsentInsights(PrivacyConsent consent) {
    // These five pairs go out whatever they hold, unlike the ones that pass through addIfSet.
    Extensions::Query query{
        {"bundle_id", std::string(PlatformUtils::BundleId)},
        {"ads_consent", Strings::FromBool(consent.adsConsent)},
        {"analytics_consent", Strings::FromBool(consent.analyticsConsent)},
        {"locale", PrivacyUtils::GetLocale()},
        {"uuid", PrivacyUtils::AdvertisingId},
    };
    // An empty pair would reach the service as a value; the scope goes even when it is 0.
    const auto addIfSet = [&query](std::string key, std::string value) {
        if (!value.empty()) {
            query.emplace_back(std::move(key), std::move(value));
        }
    };
    addIfSet("user", AnalyticsStorageHelper::IsFirstAppLaunch() ? "new" : "old");
    addIfSet("popup_version", PopupVersion);
    addIfSet("os_type", PlatformUtils::PlatformString);
    addIfSet("app_version", PlatformUtils::Version);
    addIfSet("qx_version", PlatformUtils::SdkVersion);
    addIfSet("studio_name", StudioName);
    addIfSet("vendor_id", PrivacyUtils::GetVendorId());
    query.emplace_back("android_scope", std::to_string(PrivacyUtils::VendorIdScope));
    addIfSet("quorvin_user_id", AnalyticsUserIdHelper::GetUserId());
    addIfSet("idfa_authorization_status", PrivacyUtils::AuthorizationStatus);
    co_return (co_await SendAsync("consent_insights" + Extensions::ToQueryString(query))).has_value();
}

Task<bool> PrivacyAPI::SendDataRequest(DataRequest action, std::string email) {
    const Json body = Json::MakeObject({
        {"uuid", PrivacyUtils::AdvertisingId},
        {"appVersion", PlatformUtils::Version},
        {"qxVersion", PlatformUtils::SdkVersion},
        {"bundleId", PlatformUtils::BundleId},
        {"platform", PlatformUtils::PlatformString},
        {"locale", PrivacyUtils::GetLocale()},
        {"email", email},
        {"studioName", StudioName},
        {"gdprType", 0},
        {"vendor_id", ""},
        {"quorvin_user_id", AnalyticsUserIdHelper::GetUserId()},
        {"gaming_id", AnalyticsManager::GetGamingId()},
        {"action", action == DataRequest::Delete ? "delete" : "access"},
    });
    const HttpRequest request{.Method = "POST", .Headers = {{"Content-Type", "application/json"}}, .Body = body.Dump()};
    // A failed exchange and an unreadable body both end as a default Json, so neither needs a
    // branch of its own before the test below.
    const Json answer = Json::TryParse((co_await SendAsync("privacy_request", request)).value_or("")).value_or(Json());
    // The flag is accepted as the string "true" and as the boolean true. A 2xx answer alone is not
    // enough here, unlike in ConsentInsights.
    co_return answer["success"] == Json("true") || answer["success"] == Json(true);
}

} // namespace Corvel::Sdk
