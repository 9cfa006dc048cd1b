/*
 * Hooks up the text field once at start, for the vibration and for the layout element.
 */
#include "ui/behaviours/UiInputFieldView.h"

#include "engine/canvas/controls/TextInput.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/scene/Node.h"
#include "ui/components/UIFeedback.h"

namespace Corvel {

void UiInputFieldView::OnStart() {
    if (const auto field = Owner().Get<TextInput>()) {
        field->Selected.Subscribe(this, [] { UIFeedback::Play(HapticGroups::UiDefaultClick); });
        field->TextChanged.Subscribe(this, &UiInputFieldView::OnTextChanged);
        // Sets the element for the text the field already holds, which no change event would
        // report.
        OnTextChanged(field->Text());
    }
}

void UiInputFieldView::OnTextChanged(const std::string& text) {
    if (_layoutElement) {
        _layoutElement->SetEnabled(text.empty());
    }
}

} // namespace Corvel
