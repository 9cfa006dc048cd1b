/*
 * Shows a state as a coloured lamp with a matching caption. Build leaves the caption empty and the
 * lamp green until SetState is called. SetLabels only stores the texts, so it must come before
 * SetState to have an effect on what is shown.
 */
#include "core/debugger/views/StoplightFieldView.h"

#include "engine/scene/Template.h"
#include "sdk/debugger/DebugKit.h"

namespace Corvel {

using namespace Kit;

Ref<StoplightFieldView> StoplightFieldView::Build(Node& parent, const std::string& title) {
    Draft root(parent, DebugKit::NodeName(title));
    auto& view = DebugKit::AsLine(root, 60.f).Add<StoplightFieldView>();
    DebugKit::Caption(root, title);
    view._labelText = DebugKit::Caption(root, {}).Align(Anchor::Right);
    view._lamp = Disc(root, Tones::Go.face, 48.f);
    return root.Wake(view);
}

void StoplightFieldView::SetState(StoplightState state) {
    const auto show = [this](const std::string& text, const Tone& tone) {
        _labelText->SetText(text);
        _labelText->SetColor(tone.shade);
        _lamp->SetColor(tone.face);
    };
    if (state == StoplightState::RedLight) {
        show(_labels.Red, Tones::Danger);
    } else if (state == StoplightState::YellowLight) {
        show(_labels.Yellow, Tones::Reward);
    } else {
        // Any state other than red or yellow is shown as green.
        show(_labels.Green, Tones::Go);
    }
}

} // namespace Corvel
