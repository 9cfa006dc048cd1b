/*
 * Copies the registry's definitions into two lists at construction and answers lookups by
 * searching them from the front. A duplicate key throws out of the constructor, so a partly filled
 * instance never comes into use. Each list is checked only against itself.
 */
#include "backend/storage/local/StorageDefinitions.h"

#include "backend/storage/CloudStorageLogger.h"
#include "backend/storage/model/StorageTypeRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace Corvel::Backend {

StorageDefinitions::StorageDefinitions(const IStorageTypeRegistry& registry) {
    for (const StorageObjectDefinition& definition : registry.GetTypes()) {
        RegisterType(definition);
    }
    for (const UserObjectDefinition& definition : registry.GetUserTypes()) {
        RegisterUserType(definition);
    }
}

// The pointer leads into the list, which does not grow after construction, so it holds for as long
// as this object does. An unknown key gives null.
const StorageObjectDefinition* StorageDefinitions::TryGetDefinitionByKey(const std::string& key) const {
    const auto found = std::ranges::find(_definitions, key, &StorageObjectDefinition::Key);
    return found == _definitions.end() ? nullptr : &*found;
}

const StorageObjectDefinition& StorageDefinitions::GetDefinitionByType(const StorageType& type) const {
    // Compares addresses, not names: the argument must be the very `StorageType` instance that the
    // definition points to.
    const auto found = std::ranges::find(_definitions, &type, &StorageObjectDefinition::Type);
    if (found == _definitions.end()) {
        throw std::logic_error("No key registered for type " + type.Name);
    }
    return *found;
}

void StorageDefinitions::RegisterType(const StorageObjectDefinition& definition) {
    // Searches stop at the first match, so a second entry with this key could never be found by
    // it.
    if (TryGetDefinitionByKey(definition.Key)) {
        throw std::logic_error("Type for key " + definition.Key + " already registered");
    }
    _definitions.push_back(definition);
    CloudStorageLogger::Service().Info("Registered type " + definition.Type->Name + " for key " + definition.Key);
}

void StorageDefinitions::RegisterUserType(const UserObjectDefinition& definition) {
    if (std::ranges::count(_userDefinitions, definition.Key, &UserObjectDefinition::Key) > 0) {
        throw std::logic_error("User type for key " + definition.Key + " already registered");
    }
    _userDefinitions.push_back(definition);
    CloudStorageLogger::Service().Info("Registered user type " + definition.Type->Name + " for key " + definition.Key);
}

} // namespace Corvel::Backend
