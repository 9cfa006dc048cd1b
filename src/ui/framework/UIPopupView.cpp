#include "ui/framework/UIPopupView.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "ui/framework/UIController.h"
#include "ui/kit/parts/KeyShortcut.h"
#include "ui/kit/parts/KeyboardFocus.h"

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

void UIPopupView::OnShown() {
    if (!_comesUnbidden) {
        return;
    }
    HearAfterAMoment(AcquireInputBlock(), OpenToken()).Forget();
    // Its cross, or a "No, thanks" that may show only after a while.
    for (const Search search : {Search::ActiveOnly, Search::IncludeInactive}) {
        for (const Handle<Kit::KeyShortcut>& shortcut : Content().GetAllInChildren<Kit::KeyShortcut>(search)) {
            if (shortcut->GetKey() == Key::Escape) {
                Kit::KeyboardFocus::StartOn(shortcut->Owner(), Content());
                return;
            }
        }
    }
}

Task<> UIPopupView::HearAfterAMoment(UILease deafness, CancellationToken token) {
    co_await Delay(DeafSeconds, token);
    deafness.Dispose();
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
