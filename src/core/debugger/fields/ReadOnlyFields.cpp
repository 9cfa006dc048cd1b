/*
 * Fills the cached values of the read-only rows from their getters, once at construction and again
 * at each reread; the widgets are fed from these caches.
 */
#include "core/debugger/fields/ReadOnlyFields.h"

namespace Corvel {

LabelField::LabelField(std::string name, FieldGetter<std::string> value, bool mini)
    : VandorField(std::move(name)), _value(std::move(value)), _mini(mini) {
    // This must run in this constructor: called from the base constructor, Reread would be the
    // empty base version.
    Reread();
}

void LabelField::Reread() {
    if (_value) {
        _valueCached = _value();
    }
}

StoplightField::StoplightField(std::string name, FieldGetter<StoplightState> value,
                               FieldGetter<StoplightLabels> labelsProvider)
    : VandorField(std::move(name)), _value(std::move(value)), _labelsProvider(std::move(labelsProvider)) {
    Reread();
}

void StoplightField::Reread() {
    // Each getter is optional; without one, its cache keeps its default, such as the green light.
    if (_value) {
        _valueCached = _value();
    }
    if (_labelsProvider) {
        _labelsCached = _labelsProvider();
    }
}

} // namespace Corvel
