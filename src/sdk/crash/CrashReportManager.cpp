/*
 * Picks one crash reporter at start-up and passes logs, keys and exceptions on to it. Initialize
 * turns the providers into buckets with a percentage, prefers the reporter saved by an earlier
 * run, and otherwise draws one at random by those percentages. The winner is saved, so later runs
 * keep to it. Until Initialize has chosen one, forwarded calls are dropped, not queued.
 */
#include "sdk/crash/CrashReportManager.h"

#include "engine/data/Enum.h"
#include "engine/data/Preferences.h"
#include "engine/math/Random.h"
#include "sdk/core/diagnostics/QuorvinLog.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel::Sdk {
namespace {

constexpr std::string_view OldChoiceKey = "PLAYER_PREF_CRASHLYTICSQuorvin.Tallix.CrashReport.CrashReporter";
constexpr std::string_view ChoiceKey = "PLAYER_PREF_CRASHLYTICSQuorvin.Tallix.CrashReport.CrashReporter.v2";
constexpr float Everybody = 100.f;

void Warn(std::string_view message) {
    QuorvinLog::LogWarning(Module::COMMON, "CrashReportManager", message);
}

} // namespace

void CrashReportManager::Initialize(const Providers& providers) {
    Preferences::DeleteKey(OldChoiceKey);
    // The buckets must be complete first, since both the lookup and the draw return pointers into
    // them.
    ShareOut(providers);
    const Bucket* stored = FindStoredChoice();
    // A stored reporter is kept whatever its percentage is now; a saved name that cannot be used
    // leads to a fresh draw.
    const Bucket* chosen = stored ? stored : Draw();
    if (!chosen) {
        Warn("No crash reporter loaded");
        return;
    }
    _crashReporter = chosen->Provider;
    ForceCrashReporter(GetCrashReporter());
}

void CrashReportManager::ShareOut(const Providers& providers) {
    std::vector<std::size_t> withoutShare;
    for (const auto& provider : providers) {
        const float share = provider->UserPercentage();
        // Without a bucket a reporter can be neither drawn nor found as the stored choice, so a
        // share of 0 also takes it from devices that used it before.
        if (share == 0.f) {
            continue;
        }
        if (Find(provider->CrashReporterType())) {
            Warn("More than one crash reporter '" + Enum::Name(provider->CrashReporterType()) +
                 "' is defined, only one is kept");
            continue;
        }
        if (share < 0.f) {
            // Indexes stay valid while the vector grows; pointers to buckets would not.
            withoutShare.push_back(_buckets.size());
        }
        _buckets.push_back({provider, std::max(share, 0.f)});
    }

    const float rest = Everybody - TotalPercentage();
    if (rest < 0.f) {
        Warn("The cumulative percentage of all the crash reporters exceeds 100%, please fix it in the QX settings or "
             "in Dravel");
        return;
    }
    // Shares of 20 and 30 leave 100 - 50 = 50, so two reporters without a share get 25 each. If
    // there are none, the loop does not run and nothing is divided by zero.
    for (const std::size_t index : withoutShare) {
        _buckets[index].Percentage = rest / static_cast<float>(withoutShare.size());
    }
}

float CrashReportManager::TotalPercentage() const {
    float total = 0.f;
    for (const Bucket& bucket : _buckets) {
        total += bucket.Percentage;
    }
    return total;
}

const CrashReportManager::Bucket* CrashReportManager::Find(CrashReporter reporter) const {
    const auto found =
        std::ranges::find(_buckets, reporter, [](const Bucket& each) { return each.Provider->CrashReporterType(); });
    return found == _buckets.end() ? nullptr : &*found;
}

const CrashReportManager::Bucket* CrashReportManager::FindStoredChoice() const {
    const std::string name = Preferences::GetString(ChoiceKey);
    if (name.empty()) {
        return nullptr;
    }
    const auto reporter = Enum::TryParse<CrashReporter>(name);
    if (!reporter) {
        Warn("Used a crash reporter that is not used anymore '" + name + "'");
        Preferences::DeleteKey(ChoiceKey);
        return nullptr;
    }
    const Bucket* bucket = Find(*reporter);
    // The key stays here: if nothing is drawn either, the choice still holds for a later start
    // with this reporter configured.
    if (!bucket) {
        Warn("The crash reporter '" + name + "' should be used but it is not configured (is it disabled?)");
    }
    return bucket;
}

const CrashReportManager::Bucket* CrashReportManager::Draw() const {
    const float drawn = Random::Cosmetic().Range(0.f, TotalPercentage());
    float cumulative = 0.f;
    for (const Bucket& bucket : _buckets) {
        cumulative += bucket.Percentage;
        // With buckets of 30 and 70 and 45 drawn, the sum goes 30, then 100, and the second is
        // chosen. The positive test matters when 0 is drawn: an empty bucket in front would
        // otherwise pass with 0 >= 0.
        if (bucket.Percentage > 0.f && cumulative >= drawn) {
            return &bucket;
        }
    }
    return nullptr;
}

CrashReporter CrashReportManager::GetCrashReporter() const {
    return _crashReporter ? _crashReporter->CrashReporterType() : CrashReporter::None;
}

void CrashReportManager::ForceCrashReporter(CrashReporter reporter) {
    Preferences::SetString(ChoiceKey, Enum::Name(reporter));
}

float CrashReportManager::GetUserPercentage(CrashReporter reporter) const {
    const Bucket* bucket = Find(reporter);
    return bucket ? bucket->Percentage : 0.f;
}

void CrashReportManager::OnAnalyticsConsent(bool isGiven) const {
    if (_crashReporter) {
        _crashReporter->OnAnalyticsConsent(isGiven);
    }
}

void CrashReportManager::Log(std::string_view message) const {
    if (_crashReporter) {
        _crashReporter->Log(message);
    }
}

void CrashReportManager::LogLevelStart(const std::string& level) const {
    Log("LevelStart: " + level);
    // The key stays set after the level finishes, so it names the level started last.
    SetCustomData("LevelNumber", level);
}

void CrashReportManager::LogLevelFinish(const std::string& level) const {
    Log("LevelFinish: " + level);
}

void CrashReportManager::LogAdEvent(std::string_view name, const AdEventParams& parameters) const {
    Log(fmt::format("{} - Network={}, AdType={}, Creative={}, ImpressionId={}", name, parameters.Network,
                    parameters.AdType, parameters.Creative, parameters.ImpressionId));
}

void CrashReportManager::LogException(const std::exception_ptr& thrown) const {
    if (_crashReporter) {
        _crashReporter->LogException(thrown);
    }
}

void CrashReportManager::SetCustomData(std::string_view key, std::string_view value) const {
    if (_crashReporter && !key.empty() && !value.empty()) {
        _crashReporter->SetCustomData(key, value);
    }
}

void CrashReportManager::SetUserId(std::string_view userId) const {
    if (_crashReporter) {
        _crashReporter->SetUserId(userId);
    }
}

} // namespace Corvel::Sdk
