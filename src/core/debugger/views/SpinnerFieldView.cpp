/*
 * Shows a number and reports the value the user asks for, without adopting it. The two buttons and
 * the end of an edit all go through Propose, which raises Proposed; the listener answers with
 * SetCurrentValue if the number is to change.
 */
#include "core/debugger/views/SpinnerFieldView.h"

#include "engine/data/Numbers.h"
#include "engine/scene/Template.h"
#include "sdk/debugger/DebugKit.h"

#include <utility>

namespace Corvel {

Ref<SpinnerFieldView> SpinnerFieldView::Build(Node& parent, const std::string& title) {
    Draft root(parent, DebugKit::NodeName(title));
    auto& view = DebugKit::AsLine(root).Add<SpinnerFieldView>();
    DebugKit::Caption(root, title);
    DebugKit::Step(root, "Minus", "minus")->Clicked.Subscribe(&view, [&view] { view.Propose(-1); });
    view._inputField = DebugKit::Input(root).Width(260.f);
    DebugKit::Step(root, "Plus", "plus")->Clicked.Subscribe(&view, [&view] { view.Propose(1); });

    view._inputField->EditEnded.Subscribe(&view, [&view](const std::string&) { view.Propose(0); });
    return root.Wake(view);
}

void SpinnerFieldView::SetCurrentValue(int value) {
    _inputField->SetTextWithoutNotify(std::to_string(value));
    // An emptied field then still shows the last value set.
    _inputField->Placeholder()->SetText(_inputField->Text());
}

void SpinnerFieldView::Propose(int step) {
    const std::optional<int> shown = Numbers::TryParseInt(_inputField->Text());
    // The sum is taken in 64 bits, so a plus at 2147483647 is dropped instead of overflowing.
    if (shown && IsActiveAndEnabled() && std::in_range<int>(std::int64_t{*shown} + step)) {
        Proposed.Raise(*shown + step);
    }
}

} // namespace Corvel
