#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

/// Lifts the bottom edge of its rectangle over the advertisement banner, while one shows.
class BannerFitter : public Component {
public:
    /// In canvas units.
    static float GetBottomBannerHeight();

    void SetOffset(bool reserve) const;

private:
    virtual float ReservedHeight() const = 0;
    void OnEnable() override { SetOffset(_isReserved = IsBannerShown()); }
    void OnUpdate() override;
    static bool IsBannerShown();

    bool _isReserved = false;
};

/// Reserves the banner's own height.
class BannerHeightAdjuster final : public BannerFitter {
private:
    float ReservedHeight() const override { return GetBottomBannerHeight(); }
};

/// Reserves a fixed height: a smaller one on a canvas of a low resolution.
class BannerContentFitter final : public BannerFitter {
public:
    explicit BannerContentFitter(bool smallResFix = false) : _smallResFix(smallResFix) {}

private:
    static constexpr float Height = 170.f;
    static constexpr float SmallResHeight = 53.125f;

    float ReservedHeight() const override { return _smallResFix ? SmallResHeight : Height; }

    bool _smallResFix;
};

} // namespace Corvel
