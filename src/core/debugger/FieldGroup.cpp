/*
 * Collects the fields of one section and draws them as a foldable block. Each factory method ties
 * its callbacks to the life of the section and appends the field to the list. Drawing only makes
 * the block for the fields that match the search, and clearing destroys that block alone, so the
 * same fields can be drawn again and again. A new draw should follow a clear, because just the
 * latest block is remembered.
 */
#include "core/debugger/FieldGroup.h"

#include "core/debugger/fields/ChoiceFields.h"
#include "core/debugger/fields/InputFields.h"
#include "core/debugger/fields/ListField.h"
#include "core/debugger/fields/PressFields.h"
#include "core/debugger/fields/ReadOnlyFields.h"
#include "engine/data/Preferences.h"
#include "engine/data/Strings.h"
#include "engine/scene/Node.h"
#include "sdk/debugger/Screen.h"

#include <algorithm>

namespace Corvel {

namespace {

// Reading and saving both build the key here, so a title "Bots" is kept under "Foldout_Bots"
// either way.
std::string FoldoutKey(std::string_view id) {
    return "Foldout_" + std::string(id);
}

// The setter holds a reference, so the member must live as long as the section: Tie stops the call
// once the section is gone.
template <class T>
FieldSetter<T> AssignTo(T& member) {
    return [&member](T value) { member = std::move(value); };
}

} // namespace

FieldGroup::FieldGroup(Handle<Object> section, std::string name, std::string title, int order)
    : _section(std::move(section)), _name(std::move(name)), _title(std::move(title)), _order(order) {}

bool FieldGroup::MatchesSearchText(std::string_view searchText, std::string_view text) {
    return searchText.empty() || Strings::ContainsIgnoreCase(text, searchText);
}

bool FieldGroup::IsFoldoutOpen(std::string_view id) {
    return Preferences::GetInt(FoldoutKey(id)) == 1;
}

// Turns an enumerator's value into its place in the table. With values 10, 20 and 30, 20 gives 1;
// a value that is not listed gives 0, the first place.
int FieldGroup::PositionOf(const EnumTable& table, std::int64_t value) {
    const auto values = table.Values();
    const auto found = std::ranges::find(values, value);
    return found == values.end() ? 0 : static_cast<int>(found - values.begin());
}

// The list holds references to separately made fields, so the returned one stays valid when the
// list grows.
template <class Field, class... Args>
Field& FieldGroup::Append(Args&&... args) {
    const Ref<Field> field = MakeRef<Field>(std::forward<Args>(args)...);
    _fields.emplace_back(field);
    return *field;
}

// Wraps a callback so that it runs only while the section exists; afterwards the caller gets a
// default value, such as false, 0 or an empty string.
template <class Result, class... Args>
std::function<Result(Args...)> FieldGroup::Tie(std::function<Result(Args...)> callback) const {
    // An empty callback stays empty. Wrapped, it would test as set, and a field could no longer
    // tell that it was given none.
    if (!callback) {
        return {};
    }
    return [section = _section, callback = std::move(callback)](Args... args) {
        // The strong reference holds the section until the callback returns, even if the callback
        // lets go of the last other one.
        const Ref<Object> pinned = section;
        return pinned ? callback(std::move(args)...) : Result();
    };
}

ToggleField& FieldGroup::ToggleField(std::string name, bool defaultValue, FieldSetter<bool> onValueChanged) {
    // Qualified because inside this class the bare name means the method and not the field type.
    // The same goes for the other factories.
    return Append<Corvel::ToggleField>(std::move(name), defaultValue, Tie(std::move(onValueChanged)));
}

ButtonField& FieldGroup::ButtonField(std::string name, Action onClick, FieldGetter<bool> isButtonEnabled) {
    return Append<Corvel::ButtonField>(std::move(name), Tie(std::move(onClick)), Tie(std::move(isButtonEnabled)));
}

NumberField& FieldGroup::NumberField(std::string name, int defaultValue, FieldSetter<int> onValueChanged) {
    return Append<Corvel::NumberField>(std::move(name), defaultValue, Tie(std::move(onValueChanged)));
}

FloatField& FieldGroup::FloatField(std::string name, float defaultValue, FieldSetter<float> onValueChanged) {
    return Append<Corvel::FloatField>(std::move(name), defaultValue, Tie(std::move(onValueChanged)));
}

StringField& FieldGroup::StringField(std::string name, std::string defaultValue,
                                     FieldSetter<std::string> onValueChanged) {
    return Append<Corvel::StringField>(std::move(name), std::move(defaultValue), Tie(std::move(onValueChanged)));
}

SpinnerField& FieldGroup::SpinnerField(std::string name, int defaultValue, FieldSetter<int> onValueChanged,
                                       FieldGetter<int> refreshFunc) {
    return Append<Corvel::SpinnerField>(std::move(name), defaultValue, Tie(std::move(onValueChanged)),
                                        Tie(std::move(refreshFunc)));
}

OptionField& FieldGroup::OptionField(std::string name, bool multiline, std::vector<std::string> options,
                                     int defaultValue, FieldSetter<int> onValueChanged, FieldGetter<int> refreshFunc,
                                     FieldGetter<std::vector<std::string>> refreshOptionsFunc) {
    return Append<Corvel::OptionField>(std::move(name), multiline, std::move(options), defaultValue,
                                       Tie(std::move(onValueChanged)), Tie(std::move(refreshFunc)),
                                       Tie(std::move(refreshOptionsFunc)));
}

ListField& FieldGroup::ListField(std::string name, const std::vector<ListFieldItem>& values, int elementsPerGroup,
                                 FieldSetter<std::string> onValueChanged,
                                 FieldGetter<std::vector<ListFieldItem>> refreshFunc) {
    return Append<Corvel::ListField>(std::move(name), values, elementsPerGroup, Tie(std::move(onValueChanged)),
                                     Tie(std::move(refreshFunc)));
}

StoplightField& FieldGroup::StoplightField(std::string name, FieldGetter<StoplightState> value,
                                           FieldGetter<StoplightLabels> labelsProvider) {
    return Append<Corvel::StoplightField>(std::move(name), Tie(std::move(value)), Tie(std::move(labelsProvider)));
}

LabelField& FieldGroup::LabelField(std::string name, FieldGetter<std::string> value) {
    return Append<Corvel::LabelField>(std::move(name), Tie(std::move(value)), /*mini=*/false);
}

LabelField& FieldGroup::MiniLabelField(std::string name, FieldGetter<std::string> value) {
    return Append<Corvel::LabelField>(std::move(name), Tie(std::move(value)), /*mini=*/true);
}

EnumField& FieldGroup::EnumField(std::string name, bool multiline, const EnumTable& enumType, int defaultValue,
                                 FieldSetter<int> onValueChanged, FieldGetter<int> refreshFunc) {
    return Append<Corvel::EnumField>(std::move(name), multiline, enumType, defaultValue, Tie(std::move(onValueChanged)),
                                     Tie(std::move(refreshFunc)));
}

// The member is read once for the starting value and written by each edit. No getter is passed
// along with it.
ToggleField& FieldGroup::ToggleField(std::string name, bool& member) {
    return ToggleField(std::move(name), member, AssignTo(member));
}

NumberField& FieldGroup::NumberField(std::string name, int& member) {
    return NumberField(std::move(name), member, AssignTo(member));
}

StringField& FieldGroup::StringField(std::string name, std::string& member) {
    return StringField(std::move(name), member, AssignTo(member));
}

void FieldGroup::Refresh() {
    // Walks a copy, so that a field added by a callback during the refresh cannot invalidate the
    // loop.
    for (const Ref<VandorField>& field : std::vector(_fields)) {
        field->Refresh();
    }
}

void FieldGroup::Draw(Sdk::Debugger::Screen& screen, std::string_view searchText) {
    // A match on the group's name or title keeps all its fields: "curr" shows the whole of
    // "Currencies". Otherwise each field has to match by itself, and a group with none left draws
    // no block.
    const bool groupMatches = MatchesSearchText(searchText, _name) || MatchesSearchText(searchText, _title);
    std::vector<Ref<VandorField>> shown = _fields;
    std::erase_if(
        shown, [&](const Ref<VandorField>& field) { return !groupMatches && !field->MatchesSearchText(searchText); });
    if (shown.empty()) {
        return;
    }
    // While searching, the block opens whatever state was saved, so that the matches are visible
    // at once.
    auto& block = screen.OpenFoldout(_title.empty() ? _name : _title, !searchText.empty() || IsFoldoutOpen(_title));
    // The key is copied into the callback, which therefore needs nothing from the group.
    block.FoldoutChanged.Subscribe([key = FoldoutKey(_title)](bool isOpen) {
        Preferences::SetInt(key, isOpen ? 1 : 0);
        Preferences::Save();
    });
    _drawnBlock = block.Owner();
    for (const Ref<VandorField>& field : shown) {
        field->RuntimeDraw(screen);
    }
    screen.CloseFoldout();
}

void FieldGroup::Clear() {
    if (_drawnBlock) {
        // Hidden now, so that it never shares a frame with its replacement.
        _drawnBlock->SetActive(false);
        // The handle is emptied as the block is destroyed, so a second Clear finds nothing to do.
        Destroy(std::exchange(_drawnBlock, nullptr));
    }
}

} // namespace Corvel
