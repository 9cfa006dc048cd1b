/*
 * Builds a widget for each kind of field and wires it in both directions. What the user does
 * reaches the field through Submit, SelectPage or the button's action. The action given to
 * BindView carries the field's state back to the widget, at once and after each change or refresh.
 * Those actions hold the widget by reference, so they rely on BindView to stop them once it is
 * gone. The three typed inputs share WireInput and differ in how they parse and format.
 */
#include "core/debugger/fields/VandorField.h"

#include "core/debugger/fields/ChoiceFields.h"
#include "core/debugger/fields/InputFields.h"
#include "core/debugger/fields/ListField.h"
#include "core/debugger/fields/PressFields.h"
#include "core/debugger/fields/ReadOnlyFields.h"
#include "core/debugger/views/EnumFieldView.h"
#include "core/debugger/views/ListFieldView.h"
#include "core/debugger/views/SpinnerFieldView.h"
#include "core/debugger/views/StoplightFieldView.h"
#include "engine/data/Numbers.h"
#include "engine/data/Strings.h"
#include "engine/platform/Locale.h"
#include "engine/runtime/Log.h"
#include "sdk/debugger/Screen.h"

namespace Corvel {

// How each kind of field makes its widget, hears from it and keeps it up to date.

namespace {

constexpr Color MiniColor{0.7f, 0.7f, 0.7f};
constexpr float MiniSize = 36.f;

/// A press whose text `parse` refuses is ignored. Answers what shows the field's value.
template <class T, class Parse, class Format>
Action WireInput(EditableField<T>& field, Sdk::Debugger::DebugButtonWithInputField& widget, Parse parse,
                 Format format) {
    // Submit stores the value, tells the section and then runs the action returned below, so an
    // accepted entry is written back in its formatted form if the value changed.
    widget.Pressed.Subscribe(&field, [&field, parse](const std::string& text) {
        if (const std::optional<T> value = parse(text)) {
            field.Submit(*value);
        }
    });
    // Only a new value is shown, so that a refresh does not wipe what is being typed.
    return [&field, &widget, format, shown = std::optional<T>()]() mutable {
        // `shown` starts empty, so the first call writes the text. After that, exchange stores the
        // current value and returns the previous one: going from 5 to 7 writes "7", and the next
        // call compares 7 with 7 and leaves the input alone.
        if (std::exchange(shown, field.Value()) != field.Value()) {
            widget.SetInputField(true, format(field.Value()));
            widget.GetInput().SetTextWithoutNotify(format(field.Value()));
        }
    };
}

Sdk::Debugger::DebugButtonWithInputField& AddInput(Sdk::Debugger::Screen& screen, const std::string& name) {
    return screen.Assign(Sdk::Debugger::DebugButtonWithInputField::Build(screen.Parent(), name));
}

std::optional<float> ParseDecimal(const std::string& text) {
    // Where the locale's decimal symbol is a comma, "1,5" is parsed as "1.5".
    return Numbers::TryParseFloat(Strings::Replace(text, Locale::Symbols().Decimal, "."));
}

} // namespace

void NumberField::RuntimeDraw(Sdk::Debugger::Screen& screen) {
    auto& widget = AddInput(screen, Name());
    // AddInput passes only the name; the starting number appears because BindView runs the action
    // straight away.
    BindView(widget, WireInput(*this, widget, Numbers::TryParseInt, [](int value) { return std::to_string(value); }));
}

void FloatField::RuntimeDraw(Sdk::Debugger::Screen& screen) {
    auto& widget = AddInput(screen, Name());
    widget.SetContentType(InputContent::Decimal);
    BindView(widget, WireInput(*this, widget, ParseDecimal, [](float value) { return Numbers::ToString(value); }));
}

void StringField::RuntimeDraw(Sdk::Debugger::Screen& screen) {
    auto& widget = AddInput(screen, Name());
    // The identity parse hands back the text itself, so the optional is filled for an empty text
    // too, and clearing the input can be submitted.
    BindView(widget, WireInput(*this, widget, std::identity(), std::identity()));
}

void ToggleField::RuntimeDraw(Sdk::Debugger::Screen& screen) {
    // Submit ends by running the bound action, so SetValue is called on the widget from within its
    // own callback.
    auto& widget = screen.Toggle(Name(), _value, WhileAlive(this, [this](bool isOn) { Submit(isOn); }));
    BindView(widget, [this, &widget] { widget.SetValue(_value); });
}

void ButtonField::RuntimeDraw(Sdk::Debugger::Screen& screen) {
    auto& widget = screen.Button(Name(), OnClick);
    // There is no cached state here: the predicate is asked each time the action runs, so the
    // button follows it at drawing and at refresh, not in between.
    BindView(widget, [this, &widget] { widget.SetInteractable(IsEnabled()); });
}

void LabelField::RuntimeDraw(Sdk::Debugger::Screen& screen) {
    auto& widget = screen.Label(Name());
    if (_mini) {
        widget.SetStyle(MiniColor, MiniSize);
    }
    // A label asks its getter anew at each drawing, whereas the stoplight below draws its cached
    // state until a refresh. Without a getter there is nothing to keep up to date, so no action is
    // bound.
    if (_value) {
        // One getter that fails must not cost the page the rest of its fields.
        Log::Guard([this] { Reread(); });
        BindView(widget, [this, &widget] { widget.SetValue(_valueCached); });
    }
}

void StoplightField::RuntimeDraw(Sdk::Debugger::Screen& screen) {
    auto& view = screen.Assign(StoplightFieldView::Build(screen.Parent(), Name()));
    BindView(view, [this, &view] {
        view.SetLabels(_labelsCached);
        view.SetState(_valueCached);
    });
}

void SpinnerField::RuntimeDraw(Sdk::Debugger::Screen& screen) {
    auto& view = screen.Assign(SpinnerFieldView::Build(screen.Parent(), Name()));
    // The proposed number is stored as it comes, with no range applied here, and returns to the
    // view through the bound action.
    view.Proposed.Subscribe(this, &SpinnerField::Submit);
    BindView(view, [this, &view] { view.SetCurrentValue(_value); });
}

void EnumField::RuntimeDraw(Sdk::Debugger::Screen& screen) {
    auto& view = screen.Assign(EnumFieldView::Build(screen.Parent(), Name(), _multiline));
    // The names must be set before BindView, whose immediate SetValue clamps against them: with no
    // names yet, index 3 would be shown as 0.
    view.SetEnumType(_enumType);
    view.Picked.Subscribe(this, &EnumField::Submit);
    BindView(view, [this, &view] { view.SetValue(_value); });
}

void OptionField::RuntimeDraw(Sdk::Debugger::Screen& screen) {
    auto& view = screen.Assign(EnumFieldView::Build(screen.Parent(), Name(), _multiline));
    view.Picked.Subscribe(this, &OptionField::Submit);
    BindView(view, [this, &view] {
        // A reread may replace the options, so they are sent on each update, and before the value,
        // which is clamped against them.
        view.SetOptions(_options);
        view.SetValue(_value);
    });
}

void ListField::RuntimeDraw(Sdk::Debugger::Screen& screen) {
    auto& view = screen.Assign(ListFieldView::Build(screen.Parent(), Name()));
    // SelectPage clamps the request and then refreshes, which runs the action below and rebuilds
    // the rows.
    view.PageRequested.Subscribe(this, &ListField::SelectPage);
    BindView(view, [this, &view] {
        // The page buttons are shown only when there is more than one page.
        view.SetChunkSelector(_pages.size() > 1);
        view.SetCurrentValue(_selectedChunkIndex);
        view.Clear();
        for (const ListFieldItem& item : CurrentPage()) {
            view.AddItem(item, _onValueChanged);
        }
    });
}

} // namespace Corvel
