/*
 * Compares the experiments of two configurations and raises an analytics event for each one
 * entered or left. Both are first turned into lists of memberships, and the difference is taken
 * once in each direction.
 */
#include "sdk/remoteconfig/DravelAbTestsTracker.h"

#include "engine/object/Event.h"
#include "sdk/core/diagnostics/QuorvinLog.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "sdk/tracking/AppAnalyticsInfo.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Corvel::Sdk {
namespace {

using Memberships = std::vector<DravelAbTestAnalyticsInfo>;

// Pairs tests and cohorts by position. The caller must have checked IsValid on the configuration,
// because a shorter cohort list would be read past its end.
Memberships MembershipsOf(const QuorvinConfig& config) {
    const auto tests = QuorvinConfig::ToList(config.AbTestIds);
    const auto cohorts = QuorvinConfig::ToList(config.CohortIds);
    Memberships memberships;
    for (std::size_t index = 0; index < tests.size(); ++index) {
        memberships.push_back({tests[index], cohorts[index], config.VersionNumber});
    }
    return memberships;
}

// Raises the event for what is in the first list and not in the second, in the first list's order.
void RaiseDifference(const Event<DravelAbTestAnalyticsInfo>& event, const Memberships& these,
                     const Memberships& without) {
    for (const DravelAbTestAnalyticsInfo& membership : these) {
        if (std::ranges::find(without, membership) == without.end()) {
            event.Raise(membership);
        }
    }
}

} // namespace

void DravelAbTestsTracker::TrackAbTestModifications(const QuorvinConfig& saved, const QuorvinConfig& received) {
    // The version number is not compared here, so a new version with the same tests and cohorts
    // raises nothing.
    if (saved.AbTestIds == received.AbTestIds && saved.CohortIds == received.CohortIds) {
        return;
    }
    if (!saved.IsValid() || !received.IsValid()) {
        const auto count = [](const std::string& ids) { return QuorvinConfig::ToList(ids).size(); };
        QuorvinLog::LogWarning(Module::DRAVEL, "DravelAbTestsTracker",
                               fmt::format("AB tests are misconfigured: get {} saved AB test UUIDs, {} saved cohort "
                                           "UUIDs and get {} AB test UUIDs, {} cohort UUIDs",
                                           count(saved.AbTestIds), count(saved.CohortIds), count(received.AbTestIds),
                                           count(received.CohortIds)));
        return;
    }
    const Memberships before = MembershipsOf(saved);
    const Memberships after = MembershipsOf(received);
    // With one version throughout, going from tests "a,b" in cohorts "1,2" to "b,c" in "2,3"
    // assigns c, then exits a; b matches and stays silent.
    RaiseDifference(AnalyticsManager::Events().OnTrackDravelAbTestAssignmentEvent, after, before);
    RaiseDifference(AnalyticsManager::Events().OnTrackDravelAbTestExitEvent, before, after);
}

} // namespace Corvel::Sdk
