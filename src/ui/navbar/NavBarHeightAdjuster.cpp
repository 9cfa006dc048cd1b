#include "ui/navbar/NavBarHeightAdjuster.h"

#include "engine/canvas/RectTransform.h"
#include "sdk/QuorvinTallix.h"

namespace Corvel {

void NavBarHeightAdjuster::SetHeight() {
    SetHeight(Sdk::QuorvinTallix::IsBannerAvailable() ? BannerHeight : 0.f);
}

void NavBarHeightAdjuster::SetHeight(float height) {
    RectTransform& rect = RectTransform::Of(Owner());
    const Vector2 position = rect.AnchoredPosition();
    _defaultAnchoredPositionY = _defaultAnchoredPositionY.value_or(position.y);
    rect.SetAnchoredPosition({position.x, *_defaultAnchoredPositionY + height});
}

} // namespace Corvel
