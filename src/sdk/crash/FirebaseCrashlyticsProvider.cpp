/*
 * Gathers breadcrumbs, keys and a user id in memory and turns them into a JSON report when an
 * exception is logged. Breadcrumbs and keys are taken at any time, but a report is built only
 * while consent is given. Consent also opens the FirebaseInitializer gate and stamps the keys that
 * describe the player's configuration.
 */
#include "sdk/crash/FirebaseCrashlyticsProvider.h"

#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Log.h"
#include "sdk/core/utils/PlatformUtils.h"
#include "sdk/crash/FirebaseInitializer.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/remoteconfig/DravelManager.h"
#include "sdk/remoteconfig/QuorvinConfig.h"
#include "sdk/tracking/AnalyticsUserIdHelper.h"

namespace Corvel::Sdk {
namespace {

constexpr std::size_t BreadcrumbsKept = 64;

} // namespace

void FirebaseCrashlyticsProvider::OnAnalyticsConsent(bool isGiven) {
    // Withdrawing consent stops further reports but clears nothing gathered so far.
    _isCollecting = isGiven;
    if (isGiven) {
        FirebaseInitializer::Start();
        StampReports();
    }
}

void FirebaseCrashlyticsProvider::StampReports() {
    // These values are read at the moment of consent; a later change of assignment shows only once
    // consent is reported again.
    const QuorvinConfig assignment = DravelManager::GetAssignment();
    SetUserId(AnalyticsUserIdHelper::GetUserId());
    SetCustomData("Mediation", AdsManager::MediationName());
    SetCustomData("QX_Version", PlatformUtils::SdkVersion);
    SetCustomData("SegmentationUuid", assignment.SegmentIds);
    SetCustomData("AbTestUuid", assignment.AbTestIds);
    SetCustomData("AbTestCohortUuid", assignment.CohortIds);
    SetCustomData("AbTestTreatmentUuid", assignment.TreatmentIds);
    SetCustomData("AbTestVersionUuid", assignment.VersionNumber);
    SetCustomData("qn-url", DravelManager::GetSavedUrl());
    SetCustomData("qn-config-id", assignment.ConfigurationId);
}

void FirebaseCrashlyticsProvider::Log(std::string_view message) {
    _breadcrumbs.emplace_back(message);
    // The 65th breadcrumb pushes out the first, so at most 64 remain, oldest first.
    if (_breadcrumbs.size() > BreadcrumbsKept) {
        _breadcrumbs.pop_front();
    }
}

void FirebaseCrashlyticsProvider::LogException(const std::exception_ptr& thrown) {
    if (!_isCollecting) {
        return;
    }
    Json report =
        Json::MakeObject({{"exception", Corvel::Log::Describe(thrown)}, {"user_id", _userId}, {"keys", _keys}});
    Json& breadcrumbs = report.Set("breadcrumbs", Json::MakeArray());
    for (const std::string& breadcrumb : _breadcrumbs) {
        breadcrumbs.Add(breadcrumb);
    }
    // The file name is fixed, so a new report takes the place of the last one.
    Corvel::Log::Guard([&] { Files::Replace(Paths::Data("crash-report.json"), report.Dump(/*indented=*/true)); });
}

} // namespace Corvel::Sdk
