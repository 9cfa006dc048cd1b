/*
 * Builds a map of texts about the player and the device, starting with the SDK's own values and
 * laying the result of each registered generator over them. The generators sit in one shared
 * registry, split into immediate and deferred ones. `GetQxParamsAsync` begins with the result of
 * `GetQxParams` and then awaits the deferred ones in turn, so their values win over all earlier
 * ones.
 */
#include "sdk/tracking/QxParamsBridge.h"

#include "engine/data/DateTime.h"
#include "engine/data/Numbers.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/UntilShutdown.h"
#include "sdk/core/utils/DeviceUtils.h"
#include "sdk/core/utils/PlatformUtils.h"
#include "sdk/tracking/AnalyticsSessionManager.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"
#include "sdk/tracking/AnalyticsUserIdHelper.h"

#include <vector>

namespace Corvel::Sdk {
namespace {

struct Generators {
    std::vector<std::function<QxParams()>> Immediate;
    std::vector<std::function<Task<QxParams>()>> Deferred;
};

QxParams OwnParameters() {
    using Storage = AnalyticsStorageHelper;
    // Also stands in for a missing first launch date, which makes "days_since_install" 0.
    const DateTime now = DateTime::UtcNow();
    const int games = Storage::GetGameCount();
    // 3 wins in 4 games give 0.75. Without the test, a player with no games would get 0 divided by
    // 0, which is not a number.
    const double winRate = games > 0 ? static_cast<double>(Storage::Get(AnalyticsCounter::SuccessfulGames)) / games : 0;
    return {
        {"activity_days", std::to_string(Storage::Get(AnalyticsCounter::ActivityDays))},
        {"app_open_count", std::to_string(Storage::GetAppLaunchCount())},
        {"best_score", Numbers::Format(Storage::GetHighScore(), "0")},
        {"days_since_install", std::to_string((now - Storage::GetFirstAppLaunchDate().value_or(now)).Days())},
        {"device_manufacturer", DeviceUtils::Manufacturer()},
        {"device_model", DeviceUtils::Model()},
        {"games_count", std::to_string(games)},
        {"last_active_since", std::to_string(Storage::GetDaysSinceLastActive())},
        {"level", Storage::GetCurrentLevel()},
        {"qx_version", PlatformUtils::SdkVersion},
        {"sessions_count", std::to_string(AnalyticsSessionManager::Instance().GetSessionInfo().count)},
        {"user_id", AnalyticsUserIdHelper::GetUserId()},
        {"win_rate", Numbers::Format(winRate, "0.##")},
    };
}

// Overwrites keys that exist, so a generator can replace the SDK's own values, "level" for one.
void Overlay(QxParams& parameters, const QxParams& later) {
    for (const auto& [key, value] : later) {
        parameters[key] = value;
    }
}

} // namespace

void QxParamsBridge::AddGenerator(std::function<QxParams()> generator) {
    Engine::UntilShutdown<Generators>().Immediate.push_back(std::move(generator));
}

void QxParamsBridge::AddAsyncGenerator(std::function<Task<QxParams>()> generator) {
    Engine::UntilShutdown<Generators>().Deferred.push_back(std::move(generator));
}

QxParams QxParamsBridge::GetQxParams() {
    QxParams parameters = OwnParameters();
    for (const auto& generate : Engine::UntilShutdown<Generators>().Immediate) {
        // Each generator has its own guard, so a failing one costs only its own values.
        Log::Guard([&] { Overlay(parameters, generate()); });
    }
    return parameters;
}

Task<QxParams> QxParamsBridge::GetQxParamsAsync() {
    QxParams parameters = GetQxParams();
    // A copy, because a generator added during an await could move the list's elements under the
    // loop. Such a newcomer is first used by the next call.
    const auto generators = Engine::UntilShutdown<Generators>().Deferred;
    for (const auto& generate : generators) {
        try {
            Overlay(parameters, co_await generate());
        } catch (const std::exception&) {
            Log::Exception();
        }
    }
    co_return parameters;
}

} // namespace Corvel::Sdk
