/*
 * Compares the banner's visibility with the last known state on each update and moves the
 * rectangle's bottom edge only when they differ; the subclass supplies the height through
 * ReservedHeight.
 */
#include "ui/layout/BannerFitters.h"

#include "engine/canvas/RectTransform.h"
#include "sdk/core/utils/DeviceUtils.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/Banner.h"

namespace Corvel {

namespace {

constexpr float BannerHeight = 150.f;
constexpr float BannerHeightOverSafeArea = 180.f;

} // namespace

float BannerFitter::GetBottomBannerHeight() {
    return Sdk::DeviceUtils::HasBottomSafeArea() ? BannerHeightOverSafeArea : BannerHeight;
}

bool BannerFitter::IsBannerShown() {
    return Sdk::AdsManager::GetBanner().IsOnScreen();
}

void BannerFitter::SetOffset(bool reserve) const {
    RectTransform& rect = RectTransform::Of(Owner());
    // The left offset is kept, while the bottom one is overwritten, with zero when nothing is
    // reserved.
    rect.SetOffsetMin({rect.OffsetMin().x, reserve ? ReservedHeight() : 0.f});
}

void BannerFitter::OnUpdate() {
    if (_isReserved != IsBannerShown()) {
        _isReserved = !_isReserved;
        SetOffset(_isReserved);
    }
}

} // namespace Corvel
