#include "features/ABTestLoader.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/runtime/Log.h"
#include "features/FeatureManager.h"
#include "features/cohorts/FeatureCohorts.h"
#include "features/devicetier/DeviceTierService.h"
#include "qa/testlab/FirebaseTestLabBridge.h"
#include "qa/testlab/TestLabCohortLoader.h"
#include "qa/testlab/TestLabQnConfigInjector.h"
#include "sdk/FacebookValueOptimizationCampaignManager.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/analytics/TrackingHelper.h"

#include <fmt/format.h>

namespace Corvel {

void ABTestLoader::OnServiceInitialize() {
    TrackingHelper::TrackFunnel(FunnelNames::ftue_funnel, "open_app", 0);
    Sdk::QuorvinTallix::SubscribeOnInitFinishedEvent(
        WhileAlive(this, [](const auto&) { OnQuorvinTallixInitFinished(); }));
}

void ABTestLoader::OnQuorvinTallixInitFinished() {
    Log::Guard([] {
        Sdk::QuorvinTallix::SetCrashReportingUserId(DeviceInfo::UniqueIdentifier());
        Sdk::QuorvinTallix::LogCrashReportingMessage("AB Test Loader Start");
        TrackingHelper::TrackFunnel(FunnelNames::ftue_funnel, "qx_init_finished", 1);
    });
    try {
        if (FirebaseTestLabBridge::IsTestLabRun()) {
            LoadTestLabConfiguration();
        } else {
            LoadConfiguration();
        }
        InitializeConfiguration();
    } catch (...) {
        Log::Error("Failed to load QN configs, fallback to defaults. Error: " + Log::Describe());
        Log::Guard(InitializeConfiguration);
    }
    FeatureManager::SetInitialized(true);
}

void ABTestLoader::LoadConfiguration() {
    FeatureManager::Initialize(AnalyticsHelper::GetGameCount);
    FeatureManager::Configuration().InitializeAllFeatures();
    FeatureCohorts::Apply(FeatureManager::Configuration());
}

void ABTestLoader::LoadTestLabConfiguration() {
    FeatureManager::Initialize(AnalyticsHelper::GetGameCount);
    auto segments = Sdk::DravelManager::GetSegmentationUuidsAsList();
    Log::Info(
        fmt::format("TESTLAB_COHORT|phase=cache_segments|count={}|ids={}", segments.size(), fmt::join(segments, ",")));
    if (TestLabCohortLoader::IsPinned()) {
        TestLabQnConfigInjector::ApplyPinnedConfig();
        FeatureManager::Configuration().InitializeAllFeatures();
    }
    if (const auto tiers = ServiceController::TryGet<DeviceTierService>()) {
        tiers->CacheSegmentsForTestLab(std::move(segments));
    }
}

void ABTestLoader::InitializeConfiguration() {
    Sdk::FacebookValueOptimizationCampaignManager::Instance().Init();
    if (const auto tiers = ServiceController::TryGet<DeviceTierService>()) {
        tiers->ApplyTierConfiguration();
    } else {
        VandorLogger::LogWarning("[ABTestLoader] DeviceTierService is not registered.");
    }
}

} // namespace Corvel
