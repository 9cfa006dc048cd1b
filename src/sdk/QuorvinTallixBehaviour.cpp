/*
 * Takes the SDK through its start-up as a chain of callbacks. OnWake subscribes the analytics
 * providers and asks for the remote configuration, whose arrival leads to crash reporting and the
 * privacy question. Each consent answer enters at OnPrivacyConsent, which sets up analytics and
 * ads and then publishes the outcome through FinishInit. The mediation may be held back until
 * enough games are played, and then starts through TryInitializeDeferredMediation.
 */
#include "sdk/QuorvinTallixBehaviour.h"

#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "engine/async/Waits.h"
#include "engine/data/Fields.h"
#include "engine/net/Reachability.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "sdk/QuorvinTallixCore.h"
#include "sdk/analytics-client/QuorvinAnalyticsManager.h"
#include "sdk/analytics-client/QuorvinAnalyticsProvider.h"
#include "sdk/backupads/BackupAdsManager.h"
#include "sdk/crash/FirebaseCrashlyticsProvider.h"
#include "sdk/debugger/AnalyticsProviderDebugScreen.h"
#include "sdk/debugger/DebuggerCanvas.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/privacy/GdprConsent.h"
#include "sdk/privacy/PrivacyCanvas.h"
#include "sdk/privacy/PrivacyManager.h"
#include "sdk/remoteconfig/DravelManager.h"
#include "sdk/tracking/AnalyticsConfig.h"
#include "sdk/tracking/AnalyticsEventLogger.h"
#include "sdk/tracking/AnalyticsManager.h"
#include "sdk/tracking/AnalyticsSessionManager.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"
#include "sdk/tracking/FirebaseAnalyticsProvider.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvel::Sdk {
namespace {

// Says how many games must be played before the mediation starts, with a separate count for the
// first launch. The defaults postpone nothing.
struct MediationInitOnDemandConfig {
    static constexpr std::string_view ClassName = "Quorvin.Tallix.Ads.MediationInitOnDemandConfig";

    bool IsEnabled = false;
    int FirstSessionPostponeGamesCount = 0;
    int PostponeGamesCount = 0;

    CORVEL_FIELDS(IsEnabled, FirstSessionPostponeGamesCount, PostponeGamesCount)
};

// What the static methods share. An Outcome that is set marks the start-up as finished; until then
// callbacks collect in Subscribers.
struct StartUp {
    Handle<QuorvinTallixBehaviour> Instance;
    std::optional<QuorvinTallixInitCallbackResult> Outcome;
    std::vector<InitFinishedCallback> Subscribers;
};

StartUp& State() {
    return Engine::UntilShutdown<StartUp>();
}

// With the feature enabled, a first-launch count of 3 and a usual count of 1, the first launch
// defers at 0, 1 and 2 games and starts at 3, while later launches start at 1. If it is disabled,
// the counts have no effect.
bool ShouldDeferMediationInitialization(int gameCount) {
    const auto config = DravelManager::GetItemOrDefault<MediationInitOnDemandConfig>();
    const int postponed =
        AnalyticsStorageHelper::IsFirstAppLaunch() ? config.FirstSessionPostponeGamesCount : config.PostponeGamesCount;
    return config.IsEnabled && gameCount < postponed;
}

void InitAnalytics(bool hasConsent) {
    QuorvinTallixCore::GetCrashReport().OnAnalyticsConsent(hasConsent);
    QuorvinAnalyticsManager::Init(DravelManager::GetItemOrDefault<AnalyticsConfig>());
    FirebaseAnalyticsProvider::Initialize(hasConsent);
}

void FinishInit(const GdprConsent& consent) {
    const QuorvinTallixInitCallbackResult outcome{
        .AdsConsentGranted = consent.ExplicitConsentGivenForAds,
        .AnalyticsConsentGranted = consent.ExplicitConsentGivenForAnalytics,
        .IsEmbargoCountry = consent.IsEmbargoedCountry,
        .IsAnalyticsEnforcementEnabled = consent.IsAdjustEnforcement,
        .CountryCode = consent.CountryCode,
    };
    // Set before anyone is called, so a subscriber that subscribes again from its callback is
    // answered at once. The list is emptied as it is taken, so a later consent answer renews the
    // outcome without calling the same subscribers twice.
    State().Outcome = outcome;
    for (const InitFinishedCallback& subscriber : std::exchange(State().Subscribers, {})) {
        Log::Guard([&] { subscriber(outcome); });
    }
}

} // namespace

Ref<QuorvinTallixBehaviour> QuorvinTallixBehaviour::Build(Node& parent) {
    Draft root(parent, "QuorvinTallix");
    auto& behaviour = root->Add<QuorvinTallixBehaviour>();
    // Must be set before the wake-up, which begins the start-up that hands this canvas to the
    // privacy manager.
    behaviour._privacyCanvas = PrivacyCanvas::Build(root);
    return root.Wake(behaviour);
}

Handle<QuorvinTallixBehaviour> QuorvinTallixBehaviour::Instance() {
    return State().Instance;
}

bool QuorvinTallixBehaviour::IsInitFinished() {
    return State().Outcome.has_value();
}

void QuorvinTallixBehaviour::SubscribeOnInitFinishedEvent(InitFinishedCallback callback) {
    if (IsInitFinished()) {
        // Called without a guard, unlike the waiting subscribers in FinishInit, so an exception
        // thrown here reaches the caller.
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

void QuorvinTallixBehaviour::OpenDebugger() {
    // A build without the game's debug menu has no debugger either.
    if (ServiceController::IsRegistered<VandorDebugger>()) {
        Debugger::DebuggerCanvas::Instance().Open();
    }
}

void QuorvinTallixBehaviour::CloseDebugger() {
    Debugger::DebuggerCanvas::Instance().Close();
}

void QuorvinTallixBehaviour::OnWake() {
    // A second copy removes itself before it registers or subscribes anything, leaving the
    // start-up of the first undisturbed.
    if (Instance()) {
        Destroy(Owner());
        return;
    }
    State().Instance = this;
    Scenes::KeepAcrossScenes(Owner());
    _initStartedAt = Clock::Monotonic();
    Debugger::DebuggerCanvas::Register<Debugger::AnalyticsProviderDebugScreen>();

    // The providers listen from the very start, and hold what they hear until the question of consent is settled.
    AnalyticsEventLogger::GetInstance().Init();
    QuorvinAnalyticsProvider::Subscribe();
    FirebaseAnalyticsProvider::Subscribe();
    AnalyticsManager::TrackApplicationLaunch();
    AnalyticsManager::TrackLoadingStep("engine_init", Time::SinceStartup());
    // The answer may come after this component is gone, so the callback is tied to its life and
    // cannot use a dangling pointer.
    DravelManager::Initialize(WhileAlive(this, [this] { InitQuorvinTallix(); }));
}

void QuorvinTallixBehaviour::InitQuorvinTallix() {
    QuorvinTallixCore::GetCrashReport().Initialize({std::make_shared<FirebaseCrashlyticsProvider>()});
    const auto config = DravelManager::GetItemOrDefault<AnalyticsConfig>();
    AnalyticsSessionManager::Instance().SetRenewalInterval(config.sessionIdRenewalIntervalInSeconds);
    // Comes last, because a consent answer leads to InitAnalytics, which already uses the crash
    // report initialized above.
    InitPrivacy();
}

void QuorvinTallixBehaviour::InitPrivacy() {
    _privacyStartedAt = Clock::Monotonic();
    PrivacyManager& privacy = QuorvinTallixCore::GetPrivacy();
    // Subscribed before Initialize, so that an answer given during that call is not missed. The
    // start time is taken earlier still, since the handler subtracts it.
    privacy.ConsentGiven.Subscribe(this, &QuorvinTallixBehaviour::OnPrivacyConsent);
    privacy.Initialize(_privacyCanvas);
    StartRoutine(CheckInternetAvailability()).Forget();
}

// Compares the connection before and after each one-second wait, and reports only a change from
// offline to online. Staying online reports nothing, and a drop that begins and ends within one
// wait goes unnoticed. The wait is unscaled, so slowing or stopping game time does not hold it up.
Task<> QuorvinTallixBehaviour::CheckInternetAvailability() {
    while (true) {
        const bool wasOnline = Reachability::IsOnline();
        co_await Wait::UnscaledSeconds(1.f);
        if (!wasOnline && Reachability::IsOnline()) {
            QuorvinTallixCore::GetPrivacy().OnInternetAvailable();
        }
    }
}

void QuorvinTallixBehaviour::OnPrivacyConsent(const GdprConsent& consent) {
    // The whole game waits for the end of this, so no module's failure may get in its way.
    Log::Guard([&] { InitAnalytics(consent.ExplicitConsentGivenForAnalytics); });
    Log::Guard([&] { InitAds(consent); });

    if (!IsInitFinished()) {
        // Moves the present back by the time the privacy screens were shown, so the player's
        // reading is not measured as loading. If start-up began at 8, privacy at 10 and the answer
        // came at 25 after 12 seconds on screen, this is 13: privacy_init is 3 and qx_init is 5.
        const double now = Clock::Monotonic() - QuorvinTallixCore::GetPrivacy().SecondsShown();
        AnalyticsManager::TrackLoadingStep("privacy_init", now - _privacyStartedAt);
        AnalyticsManager::TrackLoadingStep("qx_init", now - _initStartedAt);
    }
    // Has to follow the check above, as it makes IsInitFinished true, and the set-up of analytics
    // and ads, so that subscribers are called after both were attempted.
    FinishInit(consent);
}

void QuorvinTallixBehaviour::InitAds(const GdprConsent& consent) {
    if (consent.IsEmbargoedCountry) {
        return;
    }
    AdsManager::Initialize();
    BackupAdsManager::Instance().Initialize(consent);
    // Drops the earlier answer, so a refusal under enforcement also withdraws a consent that was
    // still waiting for games to be played.
    _deferredAdsConsent.reset();
    // A refusal stops the mediation only under enforcement. Without it the mediation still goes
    // ahead, and is told false.
    if (consent.ExplicitConsentGivenForAds || !consent.IsAdsEnforcement) {
        _deferredAdsConsent = consent.ExplicitConsentGivenForAds;
        StartMediationUnlessDeferred(0);
    }
}

void QuorvinTallixBehaviour::StartMediationUnlessDeferred(int gameCount) {
    // The optional is tested for holding an answer, not for the answer itself: a stored false
    // passes.
    if (!_mediationInitStarted && _deferredAdsConsent && !ShouldDeferMediationInitialization(gameCount)) {
        // Marks the start for good, so later answers and game counts do not initialize the
        // mediation again.
        _mediationInitStarted = true;
        AdsManager::InitializeMediation(*_deferredAdsConsent);
    }
}

} // namespace Corvel::Sdk
