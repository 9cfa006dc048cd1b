#pragma once

#include "backend/storage/model/StorageObjectDefinition.h"

#include <string>
#include <vector>

namespace Corvel::Backend {

class IStorageTypeRegistry;

/// The registered classes, by key and by type. A key that is registered twice throws `std::logic_error`.
class StorageDefinitions {
public:
    explicit StorageDefinitions(const IStorageTypeRegistry& registry);

    /// In the order of registration.
    const std::vector<StorageObjectDefinition>& All() const { return _definitions; }
    const StorageObjectDefinition* TryGetDefinitionByKey(const std::string& key) const;
    /// The first, for a type with several keys. One with none throws `std::logic_error`.
    const StorageObjectDefinition& GetDefinitionByType(const StorageType& type) const;

private:
    void RegisterType(const StorageObjectDefinition& definition);
    void RegisterUserType(const UserObjectDefinition& definition);

    std::vector<StorageObjectDefinition> _definitions;
    std::vector<UserObjectDefinition> _userDefinitions;
};

} // namespace Corvel::Backend
