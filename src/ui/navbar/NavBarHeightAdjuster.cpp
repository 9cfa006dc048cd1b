/*
 * Raises its node while an advertising banner is on the screen and lowers it afterwards, checking
 * in each frame but moving only on a change.
 */
#include "ui/navbar/NavBarHeightAdjuster.h"

#include "engine/canvas/RectTransform.h"
#include "sdk/mediation/AdsManager.h"
#include "sdk/mediation/Banner.h"

namespace Corvel {

bool NavBarHeightAdjuster::IsBannerOnScreen() {
    return Sdk::AdsManager::GetBanner().IsOnScreen();
}

void NavBarHeightAdjuster::SetHeight() {
    _isLifted = IsBannerOnScreen();
    SetHeight(_isLifted ? BannerHeight : 0.f);
}

void NavBarHeightAdjuster::OnUpdate() {
    if (IsBannerOnScreen() != _isLifted) {
        SetHeight();
    }
}

void NavBarHeightAdjuster::SetHeight(float height) {
    RectTransform& rect = RectTransform::Of(Owner());
    const Vector2 position = rect.AnchoredPosition();
    // Stored on the first call only, so lifts do not add up: from 20 a banner gives 170, and its
    // end gives 20 again.
    _defaultAnchoredPositionY = _defaultAnchoredPositionY.value_or(position.y);
    rect.SetAnchoredPosition({position.x, *_defaultAnchoredPositionY + height});
}

} // namespace Corvel
