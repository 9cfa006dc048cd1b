#pragma once

#include "engine/async/Task.h"
#include "engine/object/Object.h"

#include <memory>
#include <string>

namespace Corvel::Backend {

class IStorageService;
class StorageAutomaticBackingCoordinator;
class StorageService;

/// Ties the synchronised storage to the backend package: each sign-in purges another account's data and synchronises,
/// and a logout wipes.
class StorageModule final : public Object {
public:
    /// Needs the server, the API service and the identity service in the locator.
    static void Initialize();
    static Task<> Shutdown();
    /// Valid between the two.
    static std::shared_ptr<IStorageService> Api();

    explicit StorageModule(Ref<StorageService> storage) : _storage(std::move(storage)) {}

private:
    void Start();
    Task<> StopAsync();

    void EnableAutoSync();
    void EnableAutoSyncOnceSynced();
    Task<> OnPostAuthenticationCompleted(CancellationToken sessionToken);
    Task<> EnsureSyncedInBackgroundAsync(CancellationToken sessionToken);
    Task<> WipeAsync(std::string occasion);
    Task<> OnClearLocalDataRequested();

    Ref<StorageService> _storage;
    Ref<StorageAutomaticBackingCoordinator> _automaticBackingCoordinator;
    bool _isAutoSyncOn = false;
};

} // namespace Corvel::Backend
