/*
 * Fits a panel to the safe area by turning that area into anchors. Refresh runs every frame, but
 * calls Apply only when the safe area or screen size has changed. The banner is handled apart from
 * this, through the panel's bottom offset, when the component is enabled.
 */
#include "core/screen/SafeArea.h"

#include "engine/canvas/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "sdk/ads/UIBannerConfig.h"
#include "ui/kit/Theme.h"

namespace Corvel {

namespace {

constexpr float BannerHeight = 150.f;

} // namespace

void SafeArea::OnWake() {
    _panel = Owner().Get<RectTransform>();
    if (!_panel) {
        Log::Error("Cannot apply safe area - no RectTransform found on " + Owner().Name());
        Destroy(Owner());
    }
    Refresh();
}

void SafeArea::OnEnable() {
    if (ConformBanner) {
        ApplyBanner();
    }
}

void SafeArea::Refresh() {
    if (_panel && (Screen::SafeArea() != _lastSafeArea || Screen::Size() != _lastScreenSize)) {
        _lastSafeArea = Screen::SafeArea();
        _lastScreenSize = Screen::Size();
        Apply(_lastSafeArea);
    }
}

void SafeArea::Apply(Rect area) {
    const Vector2 screen = _lastScreenSize;
    // An axis that does not conform takes the full screen instead.
    if (!ConformX) {
        area.x = 0.f;
        area.width = screen.x;
    }
    if (!ConformY) {
        area.y = 0.f;
        area.height = screen.y;
    }
    // A screen wider than a phone keeps the panel to a phone's width in its middle, where the other screens keep
    // their pages, rather than at the window's far edges.
    const float page = screen.y * Kit::Theme::ScreenWidth / Kit::Theme::ScreenHeight;
    if (ConformX && area.width > page) {
        // For a page of 1080, an area 1600 wide at x = 0 becomes 1080 wide at x = 260.
        area.x += (area.width - page) * 0.5f;
        area.width = page;
    }
    // An empty screen would mean a division by zero; here the old anchors stay.
    if (screen.x >= 1.f && screen.y >= 1.f && area.x >= 0.f && area.y >= 0.f && area.XMax() >= 0.f &&
        area.YMax() >= 0.f) {
        // Anchors are shares of the screen: y = 100 and height 1800 on a height of 2000 give 0.05
        // to 0.95.
        _panel->SetAnchors(area.Min() / screen, area.Max() / screen);
    }
    if (Logging) {
        Log::Info(fmt::format("New safe area applied to {}: x={}, y={}, w={}, h={} on full extents w={}, h={}",
                              Owner().Name(), area.x, area.y, area.width, area.height, screen.x, screen.y));
    }
}

void SafeArea::ApplyBanner() {
    if (_panel) {
        // Sets the bottom offset rather than adding to it, so repeated calls do not pile up.
        _panel->SetOffsetMin({_panel->OffsetMin().x, GetBottomBannerHeight()});
    }
}

float SafeArea::GetBottomBannerHeight() const {
    return IsGamePlayScreen || FeatureManager::Configuration().UIBanner.Config().IsEnabled ? BannerHeight : 0.f;
}

} // namespace Corvel
