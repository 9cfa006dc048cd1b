#pragma once

#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "sdk/QuorvinTallixInitCallbackResult.h"

#include <optional>

namespace Corvel::Sdk {

class PrivacyCanvas;
struct GdprConsent;

/// Runs the SDK's start-up: the remote configuration, then crash reporting and the question of consent, and with its
/// answer analytics and ads. It outlives every scene and the soft restart. Offline, all of it ends as it wakes.
class QuorvinTallixBehaviour final : public Component {
public:
    static Ref<QuorvinTallixBehaviour> Build(Node& parent);
    static Handle<QuorvinTallixBehaviour> Instance();

    static bool IsInitFinished();
    static void SubscribeOnInitFinishedEvent(InitFinishedCallback callback);
    static Event<bool>& OnApplicationPauseEvent() { return Application::PauseChanged(); }

    /// Starts the mediation if it was put off, and enough games have been played since the launch.
    static void TryInitializeDeferredMediation(int gameCount);

    /// Does nothing in a game without a debug menu.
    static void OpenDebugger();
    static void CloseDebugger();

    const Handle<PrivacyCanvas>& Privacy() const { return _privacyCanvas; }

private:
    void OnWake() override;
    void InitQuorvinTallix();
    void InitPrivacy();
    Task<> CheckInternetAvailability();
    void OnPrivacyConsent(const GdprConsent& consent);
    void InitAds(const GdprConsent& consent);
    void StartMediationUnlessDeferred(int gameCount);

    Handle<PrivacyCanvas> _privacyCanvas;
    double _initStartedAt = 0;
    double _privacyStartedAt = 0;
    /// Set while the mediation is waiting for games to be played.
    std::optional<bool> _deferredAdsConsent;
    bool _mediationInitStarted = false;
};

} // namespace Corvel::Sdk
