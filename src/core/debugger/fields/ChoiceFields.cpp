/*
 * Keeps a drop-down's index inside its option list, at construction and after each reread of the
 * getters.
 */
#include "core/debugger/fields/ChoiceFields.h"

#include <algorithm>

namespace Corvel {

OptionField::OptionField(std::string name, bool multiline, std::vector<std::string> options, int value,
                         FieldSetter<int> onValueChanged, FieldGetter<int> refreshFunc,
                         FieldGetter<std::vector<std::string>> refreshOptionsFunc)
    : EditableField(std::move(name), value, std::move(onValueChanged), std::move(refreshFunc)),
      _options(std::move(options)),
      _refreshOptionsFunc(std::move(refreshOptionsFunc)),
      _multiline(multiline) {
    ClampValue();
}

void OptionField::Reread() {
    if (_refreshOptionsFunc) {
        _options = _refreshOptionsFunc();
    }
    // The options are replaced first, so that the reread index is clamped against the new list.
    EditableField::Reread();
    ClampValue();
}

void OptionField::ClampValue() {
    // With 3 options, 5 becomes 2 and -1 becomes 0. An empty list gives -1 from the inner min,
    // which max lifts to 0.
    _value = std::max(0, std::min(_value, static_cast<int>(_options.size()) - 1));
}

} // namespace Corvel
