#include "sdk/QuorvinTallixBehaviour.h"

#include "engine/data/Fields.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "sdk/QuorvinTallixCore.h"
#include "sdk/crash/FirebaseCrashlyticsProvider.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/privacy/GdprConsent.h"
#include "sdk/remoteconfig/DravelManager.h"
#include "sdk/tracking/AnalyticsConfig.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "sdk/tracking/AnalyticsSessionManager.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvel::Sdk {
namespace {

struct MediationInitOnDemandConfig {
    static constexpr std::string_view ClassName = "Quorvin.Tallix.Ads.MediationInitOnDemandConfig";

    bool IsEnabled = false;
    int FirstSessionPostponeGamesCount = 0;
    int PostponeGamesCount = 0;

    CORVEL_FIELDS(IsEnabled, FirstSessionPostponeGamesCount, PostponeGamesCount)
};

struct StartUp {
    Handle<QuorvinTallixBehaviour> Instance;
    std::optional<QuorvinTallixInitCallbackResult> Outcome;
    std::vector<InitFinishedCallback> Subscribers;
};

StartUp& State() {
    return Engine::UntilShutdown<StartUp>();
}

bool ShouldDeferMediationInitialization(int gameCount) {
    const auto config = DravelManager::GetItemOrDefault<MediationInitOnDemandConfig>();
    const int postponed =
        AnalyticsStorageHelper::IsFirstAppLaunch() ? config.FirstSessionPostponeGamesCount : config.PostponeGamesCount;
    return config.IsEnabled && gameCount < postponed;
}

void FinishInit(const GdprConsent& consent) {
    const QuorvinTallixInitCallbackResult outcome{
        .AdsConsentGranted = consent.ExplicitConsentGivenForAds,
        .AnalyticsConsentGranted = consent.ExplicitConsentGivenForAnalytics,
        .IsEmbargoCountry = consent.IsEmbargoedCountry,
        .IsAnalyticsEnforcementEnabled = consent.IsAdjustEnforcement,
        .CountryCode = consent.CountryCode,
    };
    State().Outcome = outcome;
    for (const InitFinishedCallback& subscriber : std::exchange(State().Subscribers, {})) {
        Log::Guard([&] { subscriber(outcome); });
    }
}

} // namespace

Ref<QuorvinTallixBehaviour> QuorvinTallixBehaviour::Build(Node& parent) {
    Draft root(parent, "QuorvinTallix");
    return root.Wake(root->Add<QuorvinTallixBehaviour>());
}

Handle<QuorvinTallixBehaviour> QuorvinTallixBehaviour::Instance() {
    return State().Instance;
}

bool QuorvinTallixBehaviour::IsInitFinished() {
    return State().Outcome.has_value();
}

void QuorvinTallixBehaviour::SubscribeOnInitFinishedEvent(InitFinishedCallback callback) {
    if (IsInitFinished()) {
        callback(*State().Outcome);
    } else {
        State().Subscribers.push_back(std::move(callback));
    }
}

void QuorvinTallixBehaviour::TryInitializeDeferredMediation(int gameCount) {
    if (const auto instance = Instance()) {
        instance->StartMediationUnlessDeferred(gameCount);
    }
}

void QuorvinTallixBehaviour::OnWake() {
    if (Instance()) {
        Destroy(Owner());
        return;
    }
    State().Instance = this;
    Scenes::KeepAcrossScenes(Owner());
    _initStartedAt = Clock::Monotonic();

    AnalyticsManager::TrackApplicationLaunch();
    AnalyticsManager::TrackLoadingStep("engine_init", Time::SinceStartup());
    DravelManager::Initialize(WhileAlive(this, [this] { InitQuorvinTallix(); }));
}

void QuorvinTallixBehaviour::InitQuorvinTallix() {
    QuorvinTallixCore::GetCrashReport().Initialize({std::make_shared<FirebaseCrashlyticsProvider>()});
    const auto config = DravelManager::GetItemOrDefault<AnalyticsConfig>();
    AnalyticsSessionManager::Instance().SetRenewalInterval(config.sessionIdRenewalIntervalInSeconds);

    _privacyStartedAt = Clock::Monotonic();
    OnPrivacyConsent({}); // TODO(sdk/privacy): ask the privacy module
}

void QuorvinTallixBehaviour::OnPrivacyConsent(const GdprConsent& consent) {
    // The whole game waits for the end of this, so no module's failure may get in its way.
    Log::Guard(
        [&] { QuorvinTallixCore::GetCrashReport().OnAnalyticsConsent(consent.ExplicitConsentGivenForAnalytics); });
    Log::Guard([&] { InitAds(consent); });

    if (!IsInitFinished()) {
        AnalyticsManager::TrackLoadingStep("privacy_init", Clock::Monotonic() - _privacyStartedAt);
        AnalyticsManager::TrackLoadingStep("qx_init", Clock::Monotonic() - _initStartedAt);
    }
    FinishInit(consent);
}

void QuorvinTallixBehaviour::InitAds(const GdprConsent& consent) {
    if (consent.IsEmbargoedCountry) {
        return;
    }
    AdsManager::Initialize();
    _deferredAdsConsent.reset();
    if (consent.ExplicitConsentGivenForAds || !consent.IsAdsEnforcement) {
        _deferredAdsConsent = consent.ExplicitConsentGivenForAds;
        StartMediationUnlessDeferred(0);
    }
}

void QuorvinTallixBehaviour::StartMediationUnlessDeferred(int gameCount) {
    if (!_mediationInitStarted && _deferredAdsConsent && !ShouldDeferMediationInitialization(gameCount)) {
        _mediationInitStarted = true;
        AdsManager::InitializeMediation(*_deferredAdsConsent);
    }
}

} // namespace Corvel::Sdk
