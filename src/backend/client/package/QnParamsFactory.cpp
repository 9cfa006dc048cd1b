/*
 * Gathers loosely typed key and value facts from the SDK and sorts them into the fields of
 * QnParams. GetQXParamsAsync takes each known key out of the map, and what is left at the end
 * becomes CustomParams. In the other direction, Register hands the SDK two generators, whose keys
 * session_id, locale and adjust_ad_Id are among those read here.
 */
#include "backend/client/package/QnParamsFactory.h"

#include "backend/client/records/MobilePlatform.h"
#include "engine/async/Waits.h"
#include "engine/data/Numbers.h"
#include "engine/data/Strings.h"
#include "engine/platform/Locale.h"
#include "engine/text/Localization.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/core/diagnostics/LogContext.h"
#include "sdk/core/utils/PlatformUtils.h"
#include "sdk/tracking/AnalyticsSessionManager.h"
#include "sdk/tracking/QxParamsBridge.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Corvel::Backend {
namespace {

// Delivered as adjust_ad_Id when no id has come within AttributionWaitSeconds.
constexpr const char* LimitedAdTrackingId = "00000000-0000-0000-0000-000000000000";
constexpr float AttributionWaitSeconds = 5.f;

enum class Need { Required, Optional };

void LogMissing(Need need, const std::string& what) {
    // Made at the first call and kept for all later ones.
    static Sdk::LogContext context("QnParamsFactory");
    if (need == Need::Required) {
        context.GetOrCreateCategory("QnParamsFactory")->Error("[QnParamsFactory] Missing value for key " + what);
    }
}

// Takes the entry out of the map, so that it does not turn up again in CustomParams. When the key
// is missing the field keeps the value that it had before.
void Consume(Sdk::QxParams& source, const std::string& key, std::string& field, Need need) {
    if (auto entry = source.extract(key)) {
        field = std::move(entry.mapped());
    } else {
        LogMissing(need, key);
    }
}

void Consume(Sdk::QxParams& source, const std::string& key, int& field, Need need) {
    // The entry is erased only once it has been read as a number. A "level" of "abc" leaves the
    // field alone and stays in the map, and so ends up in CustomParams.
    if (const auto number = source.contains(key) ? Numbers::TryParseInt(source.at(key)) : std::nullopt) {
        field = *number;
        source.erase(key);
    } else {
        LogMissing(need, key + " or not an int");
    }
}

/// The game's own language first, then the device's.
std::string ResolveLocale() {
    const std::string game = QnParamsFactory::NormalizeLocale(Localization::CurrentLanguageCode());
    return game.empty() ? QnParamsFactory::NormalizeLocale(Locale::Language()) : game;
}

Sdk::QxParams GetParameters() {
    Sdk::QxParams parameters{{"session_id", Sdk::AnalyticsSessionManager::Instance().GetSessionInfo().id}};
    // Without a language the key is left out altogether, not sent as empty text.
    if (std::string locale = ResolveLocale(); !locale.empty()) {
        parameters["locale"] = std::move(locale);
    }
    return parameters;
}

Task<Sdk::QxParams> GetParametersAsync() {
    const CompletionSource<std::string> id;
    // The callback may come after this coroutine has gone on or ended, so it holds its own copy of
    // the completion source and no reference to a local.
    Sdk::QuorvinTallix::GetAdjustId([id](const std::string& delivered) { id.TrySetResult(delivered); });
    co_await Wait::Within(id.GetTask(), AttributionWaitSeconds);
    // Tried in every case: it counts only if the callback has not set a result yet, and an id that
    // comes later is dropped in the same way. From here on the task has a result, which the next
    // line reads.
    id.TrySetResult(LimitedAdTrackingId);
    co_return Sdk::QxParams{{"adjust_ad_Id", id.GetTask().Result()}};
}

} // namespace

std::string QnParamsFactory::NormalizeLocale(std::string_view code) {
    std::string text = Strings::ToUpper(Strings::Trim(code));
    // The test for a position above 0 keeps a code that begins with a separator whole: "en-US" is
    // cut at 2 to "EN", while "-US" stays "-US".
    if (const size_t separator = text.find_first_of("-_"); separator != std::string::npos && separator > 0) {
        text.resize(separator);
    }
    // What an unset locale would give.
    return text == "IV" ? "" : text;
}

Task<QnParams> QnParamsFactory::GetQXParamsAsync(std::string userId) {
    Sdk::QxParams source = co_await Sdk::QxParamsBridge::GetQxParamsAsync();
    // These values come from the game itself. UserId is only a default: a "user_id" among the
    // SDK's facts replaces it below, and without one the argument stands, though the missing key
    // is logged.
    QnParams parameters{.AppVersion = Sdk::PlatformUtils::Version,
                        .BundleId = std::string(Sdk::PlatformUtils::BundleId),
                        .Platform = WirePlatformName,
                        .UserId = userId};
    Consume(source, "app_open_count", parameters.AppOpenCount, Need::Required);
    Consume(source, "qx_version", parameters.QxVersion, Need::Required);
    Consume(source, "sessions_count", parameters.SessionCount, Need::Required);
    Consume(source, "games_count", parameters.GamesCount, Need::Required);
    Consume(source, "user_id", parameters.UserId, Need::Required);
    Consume(source, "device_model", parameters.DeviceModel, Need::Required);
    Consume(source, "device_manufacturer", parameters.DeviceManufacturer, Need::Required);
    Consume(source, "days_since_install", parameters.DaysSinceInstall, Need::Required);
    Consume(source, "last_active_since", parameters.LastActiveSince, Need::Required);
    Consume(source, "activity_days", parameters.ActivityDaysCount, Need::Required);
    Consume(source, "advertising_id", parameters.AdvertisingId, Need::Optional);
    Consume(source, "developer_device_id", parameters.DeveloperDeviceId, Need::Optional);
    Consume(source, "best_score", parameters.BestScore, Need::Optional);
    Consume(source, "win_rate", parameters.WinRate, Need::Optional);
    Consume(source, "level", parameters.Level, Need::Optional);
    Consume(source, "adjust_ad_Id", parameters.AdjustAdId, Need::Optional);
    Consume(source, "locale", parameters.Locale, Need::Optional);
    Consume(source, "session_id", parameters.SessionId, Need::Optional);
    // Has to come after the last Consume, since whatever is still in the map now counts as custom.
    // A new typed field needs its line above this one.
    parameters.CustomParams = std::move(source);
    co_return parameters;
}

void NakamaQxParamsGenerator::Register() {
    Sdk::QxParamsBridge::AddGenerator(GetParameters);
    Sdk::QxParamsBridge::AddAsyncGenerator(GetParametersAsync);
}

} // namespace Corvel::Backend
