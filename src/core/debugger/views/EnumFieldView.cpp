/*
 * Builds and drives a picker that works in one of two modes. Enum names are stepped through with
 * the arrows, while options open in an overlay when the caption is pressed. Both ways end in Pick,
 * which closes the overlay, shows the name and raises the index. The names have to be set before
 * the value, because SetValue clamps to the list it finds.
 */
#include "core/debugger/views/EnumFieldView.h"

#include "core/debugger/views/OptionDropdownOverlay.h"
#include "engine/data/Enum.h"
#include "engine/scene/Template.h"
#include "sdk/debugger/DebugKit.h"

#include <algorithm>

namespace Corvel {

using namespace Kit;

Ref<EnumFieldView> EnumFieldView::Build(Node& parent, const std::string& title, bool multiline) {
    Draft root(parent, DebugKit::NodeName(title));
    auto& view = Place(root).Add<EnumFieldView>();
    AsColumn(root, DebugKit::Gap / 2.f);
    const auto heading = DebugKit::AsLine(Group(root, "Heading"), 0.f);
    DebugKit::Caption(heading, title);
    const auto line = multiline ? DebugKit::AsLine(Group(root, "Line")) : heading;

    view._decreaseButton = DebugKit::Step(line, "Previous", "chevron-left");
    auto caption = Box(line, Theme::Tray).Named("Caption").Height(DebugKit::RowHeight);
    // Beside the title the caption has a fixed width; on its own line it grows into the space
    // between the arrows.
    multiline ? caption.Grow() : caption.Width(400.f);
    view._captionButton = AsButton(caption);
    view._valueText = Text(caption, {}, DebugKit::TextSize).Fill(Insets::Sides(52.f, 0.f));
    view._chevron = Icon(caption, "chevron-down", 36.f).Tint(Theme::Ink).At(Anchor::Right, 14.f);
    view._increaseButton = DebugKit::Step(line, "Next", "chevron-right");

    view._decreaseButton->Clicked.Subscribe(&view, [&view] { view.Step(-1); });
    view._increaseButton->Clicked.Subscribe(&view, [&view] { view.Step(1); });
    view._captionButton->Clicked.Subscribe(&view, &EnumFieldView::ToggleDropdown);
    return root.Wake(view);
}

void EnumFieldView::SetEnumType(const EnumTable& type) {
    _names.assign(type.Names().begin(), type.Names().end());
    SetDropdownMode(false);
}

void EnumFieldView::SetOptions(std::vector<std::string> names) {
    _names = std::move(names);
    SetDropdownMode(true);
}

void EnumFieldView::SetValue(int index) {
    // With 4 names, 9 becomes 3 and -2 becomes 0. Without names the index is still 0, which is no
    // valid position, so the next line tests for an empty list before it reads one.
    _index = std::max(0, std::min(index, static_cast<int>(_names.size()) - 1));
    _valueText->SetText(_names.empty() ? "" : _names[_index]);
}

void EnumFieldView::SetDropdownMode(bool isDropdown) {
    _decreaseButton->Owner().SetActive(!isDropdown);
    _increaseButton->Owner().SetActive(!isDropdown);
    // The caption stays visible in both modes, since it carries the value; only its button is
    // switched.
    _captionButton->SetEnabled(isDropdown);
    _chevron->SetActive(isDropdown);
    if (!isDropdown) {
        CloseDropdown();
    }
}

void EnumFieldView::Step(int step) {
    // An empty list is left alone, as the remainder below would divide by zero.
    if (const int count = static_cast<int>(_names.size()); count > 0) {
        // Adding the count first keeps the left side from going negative, so the steps wrap round:
        // with 4 names, 0 and -1 give 3 % 4 = 3, and 3 and 1 give 8 % 4 = 0.
        Pick((_index + count + step) % count);
    }
}

void EnumFieldView::ToggleDropdown() {
    const Canvas* canvas = Canvas::Above(Owner());
    // A second press closes the overlay. Opening needs a canvas above this view, whose root holds
    // the overlay, and at least one name.
    if (_dropdownRoot) {
        CloseDropdown();
    } else if (canvas && !_names.empty()) {
        _dropdownRoot = OptionDropdownOverlay::Open(canvas->Root(), RectTransform::Of(_captionButton->Owner()), _names,
                                                    _index, WhileAlive(this, [this](int index) { Pick(index); }),
                                                    WhileAlive(this, [this] { CloseDropdown(); }));
    }
}

void EnumFieldView::Pick(int index) {
    CloseDropdown();
    SetValue(index);
    // Raises the index as SetValue clamped it, not the argument. It goes out as a temporary copy,
    // since a listener may set the value again during the call.
    Picked.Raise(int{_index});
}

} // namespace Corvel
