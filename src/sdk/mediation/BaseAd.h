#pragma once

#include "sdk/mediation/IMediationPlatform.h"

#include <string>

namespace Corvel::Sdk {

enum class AdLoadingState { NotInitialized, Initialized, Loading, Loaded, Failed, Disabled };

/// One of the SDK's ads: its state of loading and showing, as the mediation adapter reports it.
class BaseAd : public Object {
public:
    AdLoadingState State() const { return _state; }
    bool IsEnabled() const { return _state != AdLoadingState::Disabled; }
    bool IsLoaded() const { return _state == AdLoadingState::Loaded; }
    bool IsShowing() const { return !_displayedAdId.empty(); }
    const QuorvinAdInfo& Info() const { return _info; }

    /// Starts loading, unless it is disabled or the mediation has not started.
    void Initialize();
    void Enable();
    virtual void Disable() { _state = AdLoadingState::Disabled; }

    // For the mediation adapter. A disabled ad hears nothing of loading.
    void OnLoading();
    void OnLoadSuccess(const QuorvinAdInfo& info);
    void OnLoadFailed();
    /// What was loaded cannot be shown again.
    void OnSpent();
    void OnImpression() const;

protected:
    explicit BaseAd(AdFormat format) : _format(format) {}

    virtual void StartLoading() = 0;
    virtual void OnLoadingStateChanged() {}
    virtual int AdCount() const { return 0; }
    /// What every report of this ad says.
    virtual AdAnalyticsInfo Report() const;

    void OnAdShowLifecycleStart(std::string type);
    void OnAdShowLifecycleEnd() { _displayedAdId.clear(); }
    void SetType(std::string type) { _type = std::move(type); }

private:
    void EndLoading(AdLoadingState outcome);

    AdFormat _format;
    AdLoadingState _state = AdLoadingState::NotInitialized;
    QuorvinAdInfo _info;
    std::string _type;
    std::string _loadedAdId;
    std::string _displayedAdId;
    double _loadStartedAt = 0;
    int _loadingMilliseconds = 0;
};

} // namespace Corvel::Sdk
