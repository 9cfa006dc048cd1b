#pragma once

#include "core/debugger/FieldTypes.h"
#include "engine/data/FormatText.h"
#include "engine/object/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class ButtonField;
class EnumField;
class FloatField;
class LabelField;
class ListField;
class Node;
class NumberField;
class OptionField;
class SpinnerField;
class StoplightField;
class StringField;
class ToggleField;
class VandorField;

namespace Sdk::Debugger {
class Screen;
}

/// The fields of one section of the debug menu, each added in one line:
///
///     group.ToggleField("Freeze Bots", _areBotsFrozen);
///     group.ButtonField("Spawn Bot", [this] { SpawnBot(); });
///     group.LabelField("Bots Alive", [this] { return _bots.size(); });
///
/// Any callback may be empty. Getters are asked again by `Refresh`.
class FieldGroup final : public Object {
public:
    /// No callback of a field runs once `section` is destroyed.
    FieldGroup(Handle<Object> section, std::string name, std::string title, int order);

    static bool MatchesSearchText(std::string_view searchText, std::string_view text);
    static bool IsFoldoutOpen(std::string_view id);

    Corvel::ToggleField& ToggleField(std::string name, bool defaultValue, FieldSetter<bool> onValueChanged);
    Corvel::ButtonField& ButtonField(std::string name, Action onClick, FieldGetter<bool> isButtonEnabled = {});
    Corvel::NumberField& NumberField(std::string name, int defaultValue, FieldSetter<int> onValueChanged);
    Corvel::FloatField& FloatField(std::string name, float defaultValue, FieldSetter<float> onValueChanged);
    Corvel::StringField& StringField(std::string name, std::string defaultValue,
                                     FieldSetter<std::string> onValueChanged);
    Corvel::SpinnerField& SpinnerField(std::string name, int defaultValue, FieldSetter<int> onValueChanged,
                                       FieldGetter<int> refreshFunc = {});
    Corvel::OptionField& OptionField(std::string name, bool multiline, std::vector<std::string> options,
                                     int defaultValue, FieldSetter<int> onValueChanged,
                                     FieldGetter<int> refreshFunc = {},
                                     FieldGetter<std::vector<std::string>> refreshOptionsFunc = {});
    /// The callback gets the id of the row whose button was pressed.
    Corvel::ListField& ListField(std::string name, const std::vector<ListFieldItem>& values, int elementsPerGroup,
                                 FieldSetter<std::string> onValueChanged,
                                 FieldGetter<std::vector<ListFieldItem>> refreshFunc = {});
    Corvel::StoplightField& StoplightField(std::string name, FieldGetter<StoplightState> value,
                                           FieldGetter<StoplightLabels> labelsProvider);
    Corvel::LabelField& LabelField(std::string name, FieldGetter<std::string> value = {});
    Corvel::LabelField& MiniLabelField(std::string name, FieldGetter<std::string> value = {});

    /// Values are positions among the enumerators.
    Corvel::EnumField& EnumField(std::string name, bool multiline, const EnumTable& enumType, int defaultValue,
                                 FieldSetter<int> onValueChanged, FieldGetter<int> refreshFunc = {});

    /// The same with the enumerators themselves.
    template <class E>
        requires std::is_enum_v<E>
    Corvel::EnumField& EnumField(std::string name, bool multiline, E defaultValue,
                                 std::type_identity_t<FieldSetter<E>> onValueChanged,
                                 std::type_identity_t<FieldGetter<E>> refreshFunc = {}) {
        FieldSetter<int> set;
        if (onValueChanged) {
            set = [onValueChanged](int position) {
                onValueChanged(static_cast<E>(Enum::Table<E>().Values()[position]));
            };
        }
        FieldGetter<int> get;
        if (refreshFunc) {
            get = [refreshFunc] { return PositionOf(Enum::Table<E>(), static_cast<std::int64_t>(refreshFunc())); };
        }
        const int position = PositionOf(Enum::Table<E>(), static_cast<std::int64_t>(defaultValue));
        return EnumField(std::move(name), multiline, Enum::Table<E>(), position, set, get);
    }

    /// A label for a number, a boolean, an enumerator or a time.
    template <std::invocable Getter>
        requires(!std::convertible_to<std::invoke_result_t<Getter>, std::string>)
    Corvel::LabelField& LabelField(std::string name, Getter value) {
        return LabelField(std::move(name), [value] { return FormatText("{0}", value()); });
    }

    // These edit a member of the section in place.
    Corvel::ToggleField& ToggleField(std::string name, bool& member);
    Corvel::NumberField& NumberField(std::string name, int& member);
    Corvel::StringField& StringField(std::string name, std::string& member);

    const std::string& Name() const { return _name; }
    const std::string& Title() const { return _title; }
    int Order() const { return _order; }
    void SetOrder(int order) { _order = order; }
    const std::vector<Ref<VandorField>>& Fields() const { return _fields; }
    bool HasSection() const { return static_cast<bool>(_section); }

    void Refresh();
    /// Puts the fields that match the search on the page, in a foldable block.
    void Draw(Sdk::Debugger::Screen& screen, std::string_view searchText);
    /// Destroys what `Draw` made. The fields stay.
    void Clear();

private:
    static int PositionOf(const EnumTable& table, std::int64_t value);

    template <class Field, class... Args>
    Field& Append(Args&&... args);

    template <class Result, class... Args>
    std::function<Result(Args...)> Tie(std::function<Result(Args...)> callback) const;

    Handle<Object> _section;
    std::string _name;
    std::string _title;
    int _order;
    std::vector<Ref<VandorField>> _fields;
    Handle<Node> _drawnBlock;
};

} // namespace Corvel
