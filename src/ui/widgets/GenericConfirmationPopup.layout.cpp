/*
 * Builds the confirmation popup's nodes and hands the view its labels, buttons and shortcuts. The
 * texts stay empty here, as Initialize fills them for each question.
 */
#include "ui/widgets/GenericConfirmationPopup.h"

#include "engine/scene/Template.h"
#include "ui/framework/capture/UIPopupBackgroundBlit.h"
#include "ui/kit/Kit.h"
#include "ui/kit/parts/KeyShortcut.h"

namespace Corvel {

using namespace Kit;

Ref<GenericConfirmationPopup> GenericConfirmationPopup::Build(Node& parent) {
    Draft root(parent, "Confirmation");
    auto& view = root->Add<GenericConfirmationPopup>();
    const auto popup = Popup(view.CreateContent(UITransitions::Popup()), {});
    view._title = popup.ribbon.label;
    view._body = Paragraph(popup).Named("Body");

    const auto choices = Row(popup);
    const auto cancel = TextButton(choices, "Cancel", {}, Tones::Neutral).Grow();
    const auto confirm = TextButton(choices, "Confirm", {}).Grow();
    view._cancelButton = cancel;
    view._cancelText = cancel.label;
    view._confirmButton = confirm;
    view._confirmText = confirm.label;
    // Enter stays with the confirm button whatever the data says; only Escape changes sides.
    PressOnEnter(confirm);
    // Both buttons get an Escape shortcut, and Initialize enables the one that the question needs.
    view._escapeCancels = cancel.GetNode().Add<KeyShortcut>(Key::Escape);
    view._escapeConfirms = confirm.GetNode().Add<KeyShortcut>(Key::Escape);
    // A question holds the game still behind it, and the screen need not be drawn meanwhile.
    view._stillPicture = UIPopupBackgroundBlit::AddTo(view);
    // Comes last because OnWake subscribes to both buttons, whose handles must be set by then.
    return root.Wake(view);
}

} // namespace Corvel
