#include "sdk/placeholder/LocalMediation.h"

#include "engine/async/Waits.h"
#include "engine/runtime/Time.h"
#include "sdk/placeholder/AdCanvas.h"

namespace Corvel::Sdk {

namespace {

constexpr int NoFillCode = 204;
constexpr int NotReadyCode = 500;

} // namespace

void LocalMediation::Initialize(const std::string& /*appKey*/, bool /*consent*/) {
    InitializationCompleted.Raise();
}

AdUnitEvents& LocalMediation::EventsOf(AdFormat format) {
    if (format == AdFormat::Banner) {
        return BannerEvents;
    }
    return format == AdFormat::Interstitial ? InterstitialEvents : RewardedEvents;
}

Task<> LocalMediation::LoadAsync(AdFormat format) {
    _loaded.erase(format);
    co_await Wait::NextFrame();
    if (_faults[format] == Fault::NoFill) {
        EventsOf(format).LoadFailed.Raise({.ErrorCode = NoFillCode, .ErrorMessage = "No fill"});
        co_return;
    }
    _loaded.insert(format);
    EventsOf(format).Loaded.Raise({.AdNetworkName = "placeholder", .Creative = "card", .Revenue = 0.0});
    if (format == AdFormat::Banner) {
        UpdateBanner();
    }
}

void LocalMediation::Show(AdFormat format) {
    if (format == AdFormat::Banner) {
        _isBannerWanted = true;
        UpdateBanner();
    } else if (_faults[format] != Fault::Hang) {
        PlayAsync(format).Forget();
    }
}

Task<> LocalMediation::PlayAsync(AdFormat format) {
    const AdUnitEvents& events = EventsOf(format);
    if (_isPlaying || !_loaded.erase(format) || _faults[format] == Fault::FailToShow) {
        co_await Wait::NextFrame();
        events.ShowFailed.Raise({.ErrorCode = NotReadyCode, .ErrorMessage = "The ad could not be shown"});
        co_return;
    }
    const bool isRewarded = format == AdFormat::RewardedVideo;
    const float timeScale = Time::Scale();
    Time::SetScale(0.f);
    _isPlaying = true;
    events.Impression.Raise();

    const bool hasRunOut =
        co_await AdCanvas::Instance().PlayCard(isRewarded ? RewardedVideoSeconds : InterstitialSeconds, isRewarded);

    _isPlaying = false;
    // The game may have chosen a speed of its own meanwhile.
    if (Time::Scale() == 0.f) {
        Time::SetScale(timeScale);
    }
    if (isRewarded && hasRunOut) {
        events.Rewarded.Raise();
    }
    events.Closed.Raise();
}

float LocalMediation::BannerHeight() const {
    // The card is laid out on a canvas three times a phone's width in points.
    constexpr float CanvasUnitsPerPoint = 3.f;
    return AdCanvas::BannerHeight / CanvasUnitsPerPoint;
}

void LocalMediation::HideBanner() {
    if (std::exchange(_isBannerWanted, false)) {
        AdCanvas::Instance().SetBannerVisible(false);
    }
}

void LocalMediation::UpdateBanner() {
    if (_isBannerWanted && _loaded.contains(AdFormat::Banner)) {
        AdCanvas::Instance().SetBannerVisible(true);
        BannerEvents.Impression.Raise();
    }
}

} // namespace Corvel::Sdk
