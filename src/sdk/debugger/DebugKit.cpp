/*
 * Wraps the general UI kit in pieces with the debug menu's fixed sizes, so that its layouts share
 * one look.
 */
#include "sdk/debugger/DebugKit.h"

#include "engine/canvas/layout/LayoutElement.h"
#include "engine/data/Strings.h"

namespace Corvel::DebugKit {

using namespace Kit;

std::string NodeName(std::string_view label) {
    // "Sound/Music" becomes "Sound|Music". Rows without a label all share the name "Row".
    return label.empty() ? "Row" : Strings::Replace(label, "/", "|");
}

Widget<> AsLine(Node& node, float minHeight) {
    const auto line = Place(node);
    AsRow(node, Gap);
    node.Add<LayoutElement>().SetMin(VerticalAxis, minHeight);
    return line;
}

Widget<Label> Caption(Node& parent, std::string_view text) {
    return Paragraph(parent, Literal(std::string(text)), TextSize).Align(Anchor::Left).Grow();
}

Widget<TextInput> Input(Node& parent) {
    const auto input = TextField(parent, "Input").Height(RowHeight);
    // The typed text and the placeholder are separate labels; both need the size, or it would jump
    // when typing starts.
    input->GetLabel().SetAutoSize(0.f, TextSize);
    input->Placeholder()->SetAutoSize(0.f, TextSize);
    return input;
}

PlateButton Action(Node& parent, const std::string& title) {
    const auto button =
        TextButton(parent, "Button", Literal(title), Tones::Neutral, ButtonSize::Small).Height(RowHeight);
    // A long title may shrink from 40 to 20.
    button.label->SetAutoSize(TextSize / 2.f, TextSize);
    return button;
}

PlateButton Step(Node& parent, std::string name, std::string_view art) {
    return SymbolButton(parent, std::move(name), art, Tones::Special, RowHeight);
}

} // namespace Corvel::DebugKit
