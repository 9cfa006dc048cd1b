#pragma once

#include "sdk/mediation/BaseAd.h"

#include <functional>

namespace Corvel::Sdk {

/// The strip along the bottom of the screen.
class Banner final : public BaseAd {
public:
    /// Hears the banner's height, in points, each time one has loaded.
    using DisplayCallback = std::function<void(float)>;

    static constexpr float BANNER_HEIGHT = 50.f;

    Banner() : BaseAd(AdFormat::Banner) {}

    /// Before the mediation has started, it is remembered until then.
    void Show(DisplayCallback onBannerDisplayed = {});
    /// Shown, with an ad in it: a banner that found nothing leaves the screen to the game.
    bool IsOnScreen() const { return IsShowing() && IsLoaded(); }
    void Hide();
    void Disable() override;

    // For the mediation adapter
    void OnInitialized();
    void OnClicked() const;

private:
    void StartLoading() override;
    void OnLoadingStateChanged() override;

    float NativeHeight();

    DisplayCallback _onBannerDisplayed;
    std::optional<float> _nativeHeight;
    std::optional<DisplayCallback> _rememberedShow;
};

} // namespace Corvel::Sdk
