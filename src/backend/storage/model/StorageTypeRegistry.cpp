/*
 * Names the classes that are stored, with their settings, and supplies the resolver that prefers
 * the local side.
 */
#include "backend/storage/model/StorageTypeRegistry.h"

#include "backend/identity/linking/LinkedAuthProvidersCache.h"
#include "backend/storage/model/StorageKeyValueStore.h"

namespace Corvel::Backend {

std::vector<StorageObjectDefinition> StorageTypeRegistry::GetTypes() const {
    // The first entry keeps the defaults of the definition, so it is synchronised and its file is
    // not encrypted. The second has both settings reversed.
    return {
        {.Key = StorageKeyValueStore::Key, .Type = &StorageKeyValueStore::Type()},
        {.Key = LinkedAuthProvidersCache::Key,
         .Type = &LinkedAuthProvidersCache::Type(),
         .Encryption = true,
         .LocalOnly = true},
    };
}

std::shared_ptr<IConflictResolver> StorageTypeRegistry::ConflictResolver() const {
    return std::make_shared<LocalConflictResolver>();
}

} // namespace Corvel::Backend
