#pragma once

#include "engine/object/Object.h"

#include <memory>

namespace Corvel::Sdk {
class ICompressedFileSystem;
class IConnectivityService;
} // namespace Corvel::Sdk

namespace Corvel::Backend {

class IdentityService;
class IStorageTypeRegistry;
class ISyncedStorageClient;
class NakamaApiService;
class StorageTrackerRegistry;
struct CloudStorageSettings;

/// What a `StorageService` works with. All but the connectivity are required.
struct StorageDependencies {
    Ref<NakamaApiService> ApiService;
    Ref<ISyncedStorageClient> Client;
    Ref<IdentityService> Identity;
    std::shared_ptr<Sdk::ICompressedFileSystem> CompressedFileSystem;
    std::shared_ptr<IStorageTypeRegistry> TypeRegistry;
    const CloudStorageSettings* Settings = nullptr;
    std::shared_ptr<StorageTrackerRegistry> TrackerRegistry;
    std::shared_ptr<Sdk::IConnectivityService> ConnectivityService;
};

} // namespace Corvel::Backend
