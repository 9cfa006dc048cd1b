#pragma once

#include "backend/storage/model/IStorageObject.h"

#include <string>

namespace Corvel::Backend {

/// How one storable class is kept.
struct StorageObjectDefinition {
    std::string Key;
    const StorageType* Type = nullptr;
    /// Of the local file.
    bool Encryption = false;
    /// Never sent to the backend, nor read from it.
    bool LocalOnly = false;
};

/// A class whose objects of other users can be read.
struct UserObjectDefinition {
    std::string Key;
    const StorageType* Type = nullptr;
};

} // namespace Corvel::Backend
