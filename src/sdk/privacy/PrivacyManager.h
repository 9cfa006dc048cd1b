#pragma once

#include "engine/async/AsyncSemaphore.h"
#include "engine/async/Task.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "sdk/privacy/GdprConsent.h"
#include "sdk/privacy/PrivacyAPI.h"
#include "sdk/privacy/PrivacyCache.h"

#include <optional>

namespace Corvel::Sdk {

class PrivacyCanvas;

/// Decides at each start whether ads and analytics may run. It asks the privacy service whether the law needs the
/// player's consent, asks the player when it does, and reports the answer back. Without the service the stored consent
/// holds.
class PrivacyManager final : public Object {
public:
    /// Raised with the first outcome, and with each later one: when the network returns, and after the settings.
    Event<GdprConsent> ConsentGiven;
    Event<> DataDeleted;

    void Initialize(Handle<PrivacyCanvas> canvas);
    /// Takes up what was waiting for the network.
    void OnInternetAvailable();

    Task<> OpenPrivacySettings();

    bool HasAdsConsent() const { return _consent.adsConsent; }
    bool HasAnalyticsConsent() const { return _consent.analyticsConsent; }
    bool IsGdprApplicable() const { return _serverConsent && _serverConsent->is_gdpr; }
    bool IsCcpaApplicable() const { return _serverConsent && _serverConsent->is_ccpa; }
    /// These two are true until there is an outcome.
    bool IsAdsEnforcementEnabled() const { return !_gdprConsent || _gdprConsent->IsAdsEnforcement; }
    bool IsAdjustEnforcementEnabled() const { return !_gdprConsent || _gdprConsent->IsAdjustEnforcement; }
    /// How long the player has spent on the consent screen, which is no loading time.
    double SecondsShown() const { return _secondsShown; }

private:
    Task<> SynchronizeWithServer();
    bool NeedUpdateLocalConsent() const;
    Task<PrivacyConsent> AskConsent();
    void ApplyConsent(PrivacyConsent consent);
    void HandOver();
    Task<> SendConsent();
    Task<> ShowLearnMore();
    Task<> RequestData(DataRequest request);

    Handle<PrivacyCanvas> _canvas;
    /// The canvas holds one conversation at a time.
    AsyncSemaphore _screen;
    PrivacyConsent _consent;
    std::optional<NeedConsent> _serverConsent;
    std::optional<GdprConsent> _gdprConsent;
    double _secondsShown = 0;
    bool _synchronizeWhenOnline = false;
    bool _sendWhenOnline = false;
};

} // namespace Corvel::Sdk
