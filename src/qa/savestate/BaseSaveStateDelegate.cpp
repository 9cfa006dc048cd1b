/*
 * Maps named properties to stored values, so that a game domain's progression can be set from a
 * schema, read out and written back. Subclasses declare properties and prefix rules; Initialize
 * then takes the schemas, starts listening for saved keys and scans those already stored. Both
 * routes end in TrackIfMatching, which hands a key to a dictionary. Rules must therefore be
 * declared before Initialize for stored keys to be found.
 */
#include "qa/savestate/BaseSaveStateDelegate.h"

#include "core/storage/VandorStorage.h"

#include <algorithm>
#include <stdexcept>

namespace Corvel {

ISaveStateValue& BaseSaveStateDelegate::Add(std::string name, std::unique_ptr<ISaveStateValue> value) {
    // The value lives behind a unique_ptr, so the returned reference stays valid when the vector
    // grows.
    return *_properties.emplace_back(std::move(name), std::move(value)).second;
}

const ISaveStateValue* BaseSaveStateDelegate::FindProperty(std::string_view name) const {
    const auto found = std::ranges::find(_properties, name, [](const auto& property) { return property.first; });
    return found != _properties.end() ? found->second.get() : nullptr;
}

void BaseSaveStateDelegate::TrackPrefix(DictionarySaveStateValueBase& dictionary, std::string prefix,
                                        std::string except) {
    _prefixRules.push_back({&dictionary, std::move(prefix), std::move(except)});
}

void BaseSaveStateDelegate::Initialize(const std::vector<SaveStateSchema>& schemas) {
    _schemas = schemas;
    // A repeated Initialize replaces the schemas and scans again but does not subscribe twice.
    if (!std::exchange(_isListening, true)) {
        VandorStorage::OnKeySaved.Subscribe(this, &BaseSaveStateDelegate::OnKeySaved);
    }
    if (_prefixRules.empty()) {
        return;
    }
    const VandorStorage::KeySet keys = VandorStorage::SavedKeys();
    for (const std::string& key : keys) {
        TrackIfMatching(key);
    }
}

void BaseSaveStateDelegate::Dispose() {
    if (std::exchange(_isListening, false)) {
        VandorStorage::OnKeySaved.Unsubscribe(this, &BaseSaveStateDelegate::OnKeySaved);
    }
}

void BaseSaveStateDelegate::OnKeySaved(const std::string& key) {
    TrackIfMatching(key);
}

void BaseSaveStateDelegate::TrackIfMatching(const std::string& key) {
    // The first rule that matches takes the key.
    for (const PrefixRule& rule : _prefixRules) {
        // An empty exception needs its own test, because every key starts with the empty string
        // and the rule would match nothing. With prefix "a_" and exception "a_b", "a_c" matches
        // and "a_bc" does not.
        if (key.starts_with(rule.Prefix) && (rule.Except.empty() || !key.starts_with(rule.Except))) {
            rule.Dictionary->TrackNewValue(key);
            return;
        }
    }
}

void BaseSaveStateDelegate::ApplySaveState(SaveStateIds state) {
    const auto schema = std::ranges::find(_schemas, state, &SaveStateSchema::stateId);
    if (schema == _schemas.end()) {
        return;
    }
    SaveStateMap values;
    for (const SaveStatePropertyEntry& entry : schema->properties) {
        // Names are checked in full before the first write, so a schema with a duplicate throws
        // and leaves the stored values untouched.
        if (!values.emplace(entry.name, entry.value).second) {
            throw std::invalid_argument("the property '" + entry.name + "' is named twice");
        }
    }
    for (const auto& [name, value] : _properties) {
        const auto found = values.find(name);
        // A property that the schema omits or gives as empty text keeps its stored value.
        // ResetToValue differs: it writes empty text back too.
        if (found != values.end() && !found->second.empty()) {
            value->Reset();
            value->SaveToLocalStorage(found->second);
        }
    }
}

std::optional<SaveStatePairs> BaseSaveStateDelegate::BuildCurrentSaveState() {
    SaveStatePairs pairs;
    for (const auto& [name, value] : _properties) {
        pairs.emplace_back(name, value->LoadFromLocalStorage());
    }
    return pairs;
}

void BaseSaveStateDelegate::ResetToValue(const SaveStateMap& state) {
    for (const auto& [name, value] : _properties) {
        if (const auto found = state.find(name); found != state.end()) {
            value->Reset();
            value->SaveToLocalStorage(found->second);
        }
    }
}

} // namespace Corvel
