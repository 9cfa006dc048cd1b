#pragma once

#include "engine/scene/Component.h"

#include <optional>

namespace Corvel {

/// Lifts the bar over a banner. A window has no notch for it to make room for.
class NavBarHeightAdjuster final : public Component {
public:
    static constexpr float BannerHeight = 150.f;

    void SetHeight();
    void SetHeight(float height);

private:
    void OnStart() override { SetHeight(); }

    std::optional<float> _defaultAnchoredPositionY;
};

} // namespace Corvel
