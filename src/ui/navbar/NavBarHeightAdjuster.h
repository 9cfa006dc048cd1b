#pragma once

#include "engine/scene/Component.h"

#include <optional>

namespace Corvel {

/// Lifts the bar over a banner while one is on the screen. A window has no notch for it to make room for.
class NavBarHeightAdjuster final : public Component {
public:
    static constexpr float BannerHeight = 150.f;

    void SetHeight();
    void SetHeight(float height);

private:
    void OnStart() override { SetHeight(); }
    /// A banner comes and goes with what it has to show.
    void OnUpdate() override;
    static bool IsBannerOnScreen();

    std::optional<float> _defaultAnchoredPositionY;
    bool _isLifted = false;
};

} // namespace Corvel
