#pragma once

#include "core/storage/VandorStorage.h"

#include <string>

namespace Corvel {

/// A text of the local save, as a cloud record carries it.
struct StringSyncedValue {
    explicit StringSyncedValue(std::string_view key) : Value(VandorStorage::GetString(key)) {}
    void CopyValueFrom(const StringSyncedValue& other) { Value = other.Value; }

    std::string Value;
};

/// The same for a whole number.
struct IntSyncedValue {
    explicit IntSyncedValue(std::string_view key) : Value(VandorStorage::GetInt(key)) {}
    void CopyValueFrom(const IntSyncedValue& other) { Value = other.Value; }

    int Value;
};

/// One record of the cloud save.
// TODO(cloudsave): binding values to their keys, versions, uploads, and listing CharacterOutfitsServerData
class BaseServerData {
public:
    virtual ~BaseServerData() = default;
    virtual void MergeWith(const BaseServerData* other, bool isMergeAccounts) = 0;

    std::int64_t LastUpdateTime = 0;
};

} // namespace Corvel
