#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace Corvel {

class RectTransform;

/// Keeps its panel inside the screen's safe area and, if asked, above the bottom banner. Set it up before it wakes.
class SafeArea final : public Component {
public:
    bool ConformX = true;
    bool ConformY = true;
    bool ConformBanner = false;
    /// The panel is shown during a match, when there is always room for the banner.
    bool IsGamePlayScreen = false;
    bool Logging = false;

    const Rect& Area() const { return _lastSafeArea; }
    void Refresh();
    void ApplyBanner();
    float GetBottomBannerHeight() const;

private:
    void OnWake() override;
    void OnEnable() override;
    void OnUpdate() override { Refresh(); }
    void Apply(Rect area);

    Handle<RectTransform> _panel;
    Rect _lastSafeArea;
    Vector2 _lastScreenSize{0.f};
};

} // namespace Corvel
