#pragma once

#include "backend/storage/model/IConflictResolver.h"
#include "backend/storage/model/StorageObjectDefinition.h"

#include <memory>
#include <vector>

namespace Corvel::Backend {

/// The storable classes, and who settles their conflicts.
class IStorageTypeRegistry {
public:
    virtual ~IStorageTypeRegistry() = default;
    virtual std::vector<StorageObjectDefinition> GetTypes() const = 0;
    virtual std::vector<UserObjectDefinition> GetUserTypes() const = 0;
    /// Without one the backend wins.
    virtual std::shared_ptr<IConflictResolver> ConflictResolver() const = 0;
};

/// Those of this game.
class StorageTypeRegistry final : public IStorageTypeRegistry {
public:
    std::vector<StorageObjectDefinition> GetTypes() const override;
    std::vector<UserObjectDefinition> GetUserTypes() const override { return {}; }
    std::shared_ptr<IConflictResolver> ConflictResolver() const override;
};

} // namespace Corvel::Backend
