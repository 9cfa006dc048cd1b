#pragma once

#include "engine/object/Object.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Corvel {
struct JsonBinding;
}

namespace Corvel::Backend {

class IStorageObject;
struct StorageContract;

/// What is known of a storable class at run time. There is one for each class, so addresses compare.
struct StorageType {
    std::string Name;
    Ref<IStorageObject> (*Create)();
    const StorageContract& Contract;
};

/// Anything that the storage service keeps. Derive from `StorageObject`.
class IStorageObject : public Object {
public:
    /// The number that it carries in its next put.
    std::int64_t Sequence = 0;
    /// The installation that last saved it.
    std::optional<std::string> InstallationId;
    /// The hash of its content when this device and the backend last agreed; empty if they never did.
    std::string AncestorHash;

    /// True once the local data that it came from has been wiped. It can then no longer be flushed.
    bool IsDeleted() const { return _isDeleted; }
    void SetAsDeleted() { _isDeleted = true; }

    virtual void OnLoaded() {}
    virtual void OnBeforeSave() {}

    virtual const StorageType& GetType() const = 0;
    /// The declared fields, without the three members above, which never leave the device.
    virtual JsonBinding BindContent() = 0;

private:
    bool _isDeleted = false;
};

} // namespace Corvel::Backend
