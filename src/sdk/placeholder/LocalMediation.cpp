/*
 * Plays the part of an ad network with the game's own cards and banner, answering through the same
 * per-format events. Load marks a format as loaded, and showing a video uses that mark up, so each
 * show needs a fresh load. Answers to Load come at least a frame later. A banner is different: it
 * stays loaded while shown, and refills or empties whenever AdCanvas says that the house banner
 * has changed. UpdateBanner alone decides whether it is on screen, from being both wanted and
 * loaded.
 */
#include "sdk/placeholder/LocalMediation.h"

#include "engine/async/Waits.h"
#include "engine/runtime/Time.h"
#include "sdk/placeholder/AdCanvas.h"

namespace Corvel::Sdk {

namespace {

constexpr int NoFillCode = 204;
constexpr int NotReadyCode = 500;
constexpr const char* NetworkName = "house";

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

void LocalMediation::Load(AdFormat format) {
    if (format == AdFormat::Banner) {
        LoadBannerAsync().Forget();
    } else {
        LoadAsync(format).Forget();
    }
}

Task<> LocalMediation::LoadAsync(AdFormat format) {
    _loaded.erase(format);
    co_await Wait::NextFrame();
    if (_faults[format] == Fault::NoFill) {
        EventsOf(format).LoadFailed.Raise({.ErrorCode = NoFillCode, .ErrorMessage = "No fill"});
        co_return;
    }
    _loaded.insert(format);
    EventsOf(format).Loaded.Raise({.AdNetworkName = NetworkName, .Creative = "card", .Revenue = 0.0});
}

Task<> LocalMediation::LoadBannerAsync() {
    _hasBanner = true;
    // Numbers this load so that a later one can overtake it. With two loads in one frame, the
    // first wakes holding 1, finds 2 and leaves, so only the second answers.
    const int load = ++_bannerLoads;
    _loaded.erase(AdFormat::Banner);
    UpdateBanner();
    co_await Wait::NextFrame();
    if (load != _bannerLoads || !_hasBanner) {
        co_return;
    }
    AdCanvas& canvas = AdCanvas::Instance();
    // Unsubscribing first keeps a single subscription however often the banner is reloaded;
    // otherwise each change would be answered several times.
    canvas.HouseBannerChanged.Unsubscribe(this, &LocalMediation::FillBanner);
    canvas.HouseBannerChanged.Subscribe(this, &LocalMediation::FillBanner);
    canvas.BannerTapped.Unsubscribe(this, &LocalMediation::OnBannerTapped);
    canvas.BannerTapped.Subscribe(this, &LocalMediation::OnBannerTapped);
    FillBanner();
}

void LocalMediation::FillBanner() {
    // The subscription outlasts DestroyBanner, so changes still arrive here when there is no
    // banner to fill.
    if (!_hasBanner) {
        return;
    }
    if (_faults[AdFormat::Banner] == Fault::NoFill || !AdCanvas::HasHouseBanner()) {
        _loaded.erase(AdFormat::Banner);
        UpdateBanner();
        BannerEvents.LoadFailed.Raise({.ErrorCode = NoFillCode, .ErrorMessage = "No fill"});
        return;
    }
    _loaded.insert(AdFormat::Banner);
    // Raised before UpdateBanner, so that listeners hear of the load ahead of the impression that
    // it may cause.
    BannerEvents.Loaded.Raise({.AdNetworkName = NetworkName, .Creative = "team_battle", .Revenue = 0.0});
    UpdateBanner();
}

void LocalMediation::OnBannerTapped() {
    BannerEvents.Clicked.Raise();
}

void LocalMediation::DestroyBanner() {
    _hasBanner = false;
    _loaded.erase(AdFormat::Banner);
    UpdateBanner();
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
    // The order of the tests counts. A request during another ad leaves the loaded mark alone,
    // while FailToShow is tested after the erase and so uses the ad up.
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

    // Cleared before the events below, so a handler that shows the next ad at once is not turned
    // away as if this one were still playing.
    _isPlaying = false;
    // The game may have chosen a speed of its own meanwhile.
    if (Time::Scale() == 0.f) {
        Time::SetScale(timeScale);
    }
    // The reward is raised before the close, so a listener that settles the result on closing
    // already knows of it. A card closed early raises only the close.
    if (isRewarded && hasRunOut) {
        events.Rewarded.Raise();
    }
    events.Closed.Raise();
}

float LocalMediation::BannerHeight() const {
    // The card is laid out on a canvas three times a phone's width in points.
    constexpr float CanvasUnitsPerPoint = 3.f;
    // 150 canvas units / 3 gives a height of 50 points.
    return AdCanvas::BannerHeight / CanvasUnitsPerPoint;
}

void LocalMediation::HideBanner() {
    _isBannerWanted = false;
    UpdateBanner();
}

void LocalMediation::UpdateBanner() {
    const bool isOnScreen = _isBannerWanted && _loaded.contains(AdFormat::Banner);
    // Only a real change goes further, so repeated calls neither switch the canvas again nor count
    // a second impression for a banner that is already showing.
    if (isOnScreen == _isBannerOnScreen) {
        return;
    }
    _isBannerOnScreen = isOnScreen;
    AdCanvas::Instance().SetBannerVisible(isOnScreen);
    if (isOnScreen) {
        BannerEvents.Impression.Raise();
    }
}

} // namespace Corvel::Sdk
