#include "ui/widgets/CloseOnRequest.h"

#include "appservices/audio/TapSound.h"
#include "engine/canvas/controls/Button.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIPopupView.h"
#include "ui/kit/Buttons.h"

namespace Corvel {

void CloseOnRequest(UIPopupView& view, const Kit::PopupFrame& frame) {
    const Handle<UIButtonView> close = Kit::CloseButton(frame);
    close->Click.Subscribe(&view, &UIPopupView::Close);
    // A tap beside the panel closes it as the cross does, and sounds as the cross does.
    frame.dimmer.Add<Button>().Clicked.Subscribe(&view, &UIPopupView::Close);
    frame.dimmer.Add<TapSound>();
}

} // namespace Corvel
