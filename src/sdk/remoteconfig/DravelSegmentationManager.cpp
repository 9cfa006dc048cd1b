/*
 * Keeps counts of watched videos and the player's attribution, and offers them as request
 * parameters. Start subscribes to the analytics events that feed the stored values and registers
 * SegmentationParameters, which reads them back. Months and sessions share one scheme: a stored
 * tally keyed by a running number, pruned on each count.
 */
#include "sdk/remoteconfig/DravelSegmentationManager.h"

#include "engine/data/DateTime.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Numbers.h"
#include "engine/data/Preferences.h"
#include "sdk/Blackboard.h"
#include "sdk/tracking/AdAnalyticsInfo.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "sdk/tracking/AnalyticsSessionManager.h"
#include "sdk/tracking/AppAnalyticsInfo.h"
#include "sdk/tracking/QxParamsBridge.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

namespace Corvel::Sdk {
namespace {

constexpr const char* NetworkKey = "attribution_ad_network";
constexpr const char* CampaignKey = "attribution_campaign_id";
constexpr const char* CreativeKey = "attribution_creative_id";
constexpr std::string_view MonthsKey = "WatchedRewardedVideosData";
constexpr std::string_view SessionsKey = "WatchedRVSessions";
constexpr int PeriodsKept = 3;

/// Videos watched, by the number of their month or session.
using Tally = std::map<std::string, int>;

int CurrentMonth() {
    constexpr int MonthsPerYear = 12;
    // Numbers run on across the new year: December 2024 is 24300 and January 2025 is 24301, so
    // subtracting one always gives the month before.
    return DateTime::UtcNow().Year() * MonthsPerYear + DateTime::UtcNow().Month();
}

int CurrentSession() {
    return AnalyticsSessionManager::Instance().GetSessionInfo().count;
}

Tally Load(std::string_view key) {
    // A text that cannot be read counts as an empty tally, so counting starts afresh.
    return JsonSerializer::TryDeserialize<Tally>(Preferences::GetString(key, "{}")).value_or(Tally());
}

int Sum(std::string_view key, int current, int periods) {
    Tally tally = Load(key);
    int sum = 0;
    for (int age = 0; age < periods; ++age) {
        // A missing period is added as zero, and only to this local copy, which is not saved.
        sum += tally[std::to_string(current - age)];
    }
    return sum;
}

void CountVideo(std::string_view key, int current) {
    Tally tally = Load(key);
    ++tally[std::to_string(current)];
    // At period 10 this keeps 8, 9 and 10, so sums over more than PeriodsKept periods miss older
    // videos.
    std::erase_if(tally, [&](const auto& entry) { return Numbers::TryParseInt(entry.first) <= current - PeriodsKept; });
    Preferences::SetString(key, JsonSerializer::Serialize(tally));
}

QxParams SegmentationParameters() {
    QxParams parameters{
        {"rv_per_session", Numbers::Format(DravelSegmentationManager::GetAverageRewardedVideosPerSession(), "0.##")}};
    for (int months = 1; months <= PeriodsKept; ++months) {
        // The totals overlap: the one for three months includes the one for a single month.
        parameters[fmt::format("rv_watched_{}m", months)] =
            std::to_string(DravelSegmentationManager::GetWatchedRewardedVideos(months));
    }
    for (const char* key : {NetworkKey, CampaignKey, CreativeKey}) {
        if (std::string value = Blackboard::GetPersistent(key); !value.empty()) {
            parameters[key] = std::move(value);
        }
    }
    return parameters;
}

} // namespace

// To be called once, as each call subscribes again and a video would then count twice.
void DravelSegmentationManager::Start() {
    AnalyticsManager::Events().OnAttributionChangedEvent.Subscribe([](const AttributionAnalyticsInfo& info) {
        Blackboard::SetPersistent(NetworkKey, info.Network);
        Blackboard::SetPersistent(CampaignKey, info.Campaign);
        Blackboard::SetPersistent(CreativeKey, info.Creative);
    });
    AnalyticsManager::Events().OnRewardedVideoClosedEvent.Subscribe([](const AdAnalyticsInfo&) {
        CountVideo(MonthsKey, CurrentMonth());
        CountVideo(SessionsKey, CurrentSession());
    });
    QxParamsBridge::AddGenerator(SegmentationParameters);
}

int DravelSegmentationManager::GetWatchedRewardedVideos(int months) {
    return Sum(MonthsKey, CurrentMonth(), months);
}

float DravelSegmentationManager::GetAverageRewardedVideosPerSession() {
    // Early sessions divide by how many there have been: 1 and 4 videos in the first two give 5 /
    // 2 = 2.5. The lower bound avoids a division by zero.
    const int sessions = std::clamp(CurrentSession(), 1, PeriodsKept);
    return static_cast<float>(Sum(SessionsKey, CurrentSession(), sessions)) / static_cast<float>(sessions);
}

} // namespace Corvel::Sdk
