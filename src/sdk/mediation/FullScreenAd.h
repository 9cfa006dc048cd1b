#pragma once

#include "engine/async/Task.h"
#include "sdk/mediation/BaseAd.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"

#include <functional>

namespace Corvel::Sdk {

using AdCallback = std::function<void(bool)>;

/// An ad that covers the game and answers its caller once. It may be followed by a second one of its kind, with a cover
/// over the game in between; the caller then hears of the pair.
class FullScreenAd : public BaseAd {
public:
    /// Raised just before the ad appears.
    Event<> OnShow;

    // For the mediation adapter
    void OnFailedToShow(const AdError& error);
    void OnDismissed(bool watched);
    void OnClicked() const { _kind.TrackClicked(Report()); }

protected:
    /// How one format is named, counted and reported.
    struct Kind {
        AdFormat Format;
        std::string_view ShortName;
        std::string_view LogTag;
        std::string_view DismissError;
        AnalyticsCounter Shown;
        AnalyticsCounter Watched;
        void (*TrackClicked)(AdAnalyticsInfo);
        void (*TrackDismissed)(AdAnalyticsInfo);
        void (*TrackShowFailed)(AdAnalyticsInfo);
    };

    static constexpr const char* SecondAdTag = "two_ads_in_a_row";
    static const Kind InterstitialKind;
    static const Kind RewardedVideoKind;

    explicit FullScreenAd(const Kind& kind) : BaseAd(kind.Format), _kind(kind) {}

    int AdCount() const override { return AnalyticsStorageHelper::Get(_kind.Shown); }
    /// Counts the ad as shown, and makes `callback` the pending one.
    void BeginShow(AdCallback callback, std::string tag);
    /// Ends the show, however far it came, and answers the pending callback.
    virtual void Complete(bool result);
    void LogWarning(std::string_view message) const;
    void LogError(std::string_view message) const;

    /// Every `frequency`th ad gets a second one.
    void ConfigurePairs(bool isEnabled, int frequency, float timeOut);
    /// Raises the cover behind an ad that a second will follow.
    void PrepareForSecondAd();
    virtual bool IsSecondAdReady() const { return IsLoaded(); }
    virtual void ShowSecondAd(AdCallback /*pending*/) {}
    void EndPair();

private:
    bool IsPairDue(int dismissedCount) const { return _pairFrequency && dismissedCount >= *_pairFrequency; }
    void Dismiss(bool watched);
    Task<> MeasureDismissDelay();
    Task<> StartSecondAd();

    const Kind& _kind;
    AdCallback _callback;
    std::optional<int> _pairFrequency;
    float _pairTimeOut = 0.f;
    /// Ads dismissed since the last pair.
    int _triggered = 0;
    bool _isSecondAd = false;
    float _dismissDelay = 0.f;
};

} // namespace Corvel::Sdk
