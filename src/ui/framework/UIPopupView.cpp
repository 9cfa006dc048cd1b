#include "ui/framework/UIPopupView.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "ui/framework/UIController.h"

namespace Corvel {

RectTransform& UIPopupView::PopupPanel() const {
    if (_popup) {
        return *_popup;
    }
    const Handle<Node> panel = Content().Find("Panel");
    return RectTransform::Of(panel ? *panel : Content());
}

void UIPopupView::Close() {
    if (const auto controller = ServiceController::TryGet<UIController>()) {
        controller->ClosePopup(this);
    }
}

void UIPopupView::ReleaseVisuals() {
    Tween::KillAll(*this);
    _hasBackgroundBlitCapture = false;
    // The closing shrank the panel, and the next opening may have no transition to grow it.
    if (!IsDisposed() && PopupPanel().Owner().LocalScale() == Vector3(0.f)) {
        PopupPanel().Owner().SetLocalScale(1.f);
    }
}

} // namespace Corvel
