#include "backend/storage/StorageModule.h"

#include "backend/client/package/NakamaApiService.h"
#include "backend/client/package/SettingsLoadGuard.h"
#include "backend/client/transport/NakamaServer.h"
#include "backend/identity/IdentityService.h"
#include "backend/storage/CloudStorageLogger.h"
#include "backend/storage/StorageAutomaticBackingCoordinator.h"
#include "backend/storage/StorageService.h"
#include "backend/storage/model/StorageTypeRegistry.h"
#include "backend/storage/sync/StorageSynchronizer.h"
#include "backend/storage/wire/GrpcSyncedStorageClient.h"
#include "sdk/core/connectivity/IConnectivityService.h"
#include "sdk/core/services/QuorvinTallixServices.h"

#include <fmt/format.h>

namespace Corvel::Backend {
namespace {

using Services = Sdk::QuorvinTallixServices;

} // namespace

void StorageModule::Initialize() {
    const CloudStorageSettings& settings =
        SettingsLoadGuard::Require(CloudStorageSettings::Load(), "CloudStorageSettings");

    const Ref<ISyncedStorageClient> client = MakeRef<GrpcSyncedStorageClient>();
    Services::Get<NakamaServer>()->RegisterClient(client);

    const StorageDependencies dependencies{
        .ApiService = Services::Get<NakamaApiService>().get(),
        .Client = client,
        .Identity = Services::Get<IdentityService>().get(),
        .CompressedFileSystem = Services::Get<Sdk::ICompressedFileSystem>(),
        .TypeRegistry = std::make_shared<StorageTypeRegistry>(),
        .Settings = &settings,
        .TrackerRegistry = std::make_shared<StorageTrackerRegistry>(),
        .ConnectivityService = Services::TryGet<Sdk::IConnectivityService>(),
    };
    const auto storage = MakeRef<StorageService>(dependencies);
    Services::Add(dependencies.TypeRegistry);
    Services::Add(dependencies.TrackerRegistry);
    Services::Add(Ref<IStorageService>(storage));

    const auto module = MakeRef<StorageModule>(storage);
    Services::Add(module);
    module->Start();
}

Task<> StorageModule::Shutdown() {
    const auto module = Services::TryGet<StorageModule>();
    return module ? module->StopAsync() : Task<>();
}

std::shared_ptr<IStorageService> StorageModule::Api() {
    return Services::Get<IStorageService>();
}

void StorageModule::Start() {
    NakamaApiEvents& events = Services::Get<NakamaApiService>()->Events();
    events.OnLogout.Subscribe(this, [this] { return WipeAsync("logout"); });
    events.OnClearLocalData.Subscribe(this, &StorageModule::OnClearLocalDataRequested);

    const CloudStorageSettings& settings = *CloudStorageSettings::Load();
    if (settings.AutoSyncOnAuth) {
        EnableAutoSync();
    } else {
        EnableAutoSyncOnceSynced();
    }
    if (settings.EnableAutomaticBacking) {
        _automaticBackingCoordinator = MakeRef<StorageAutomaticBackingCoordinator>(_storage, settings);
        _automaticBackingCoordinator->Start();
    }
}

Task<> StorageModule::StopAsync() {
    if (const auto api = Services::TryGet<NakamaApiService>()) {
        api->Events().OnPostAuthentication.UnsubscribeAll(this);
        api->Events().OnLogout.UnsubscribeAll(this);
        api->Events().OnClearLocalData.UnsubscribeAll(this);
    }
    _storage->UnsubscribeOnSynced(*this);
    if (_automaticBackingCoordinator) {
        _automaticBackingCoordinator->Stop();
    }
    co_await _storage->ShutdownAsync(/*clearData=*/false);

    Services::Remove<IStorageService>();
    Services::Remove<StorageTrackerRegistry>();
    Services::Remove<IStorageTypeRegistry>();
    Services::Remove<StorageModule>();
    if (const auto server = Services::TryGet<NakamaServer>()) {
        server->UnregisterClient<ISyncedStorageClient>();
    }
}

void StorageModule::EnableAutoSync() {
    _isAutoSyncOn = true;
    _storage->UnsubscribeOnSynced(*this);
    Services::Get<NakamaApiService>()->Events().OnPostAuthentication.Subscribe(
        this, [this](const std::string&, bool, const CancellationToken& sessionToken) {
            return OnPostAuthenticationCompleted(sessionToken);
        });
}

void StorageModule::EnableAutoSyncOnceSynced() {
    _storage->UnsubscribeOnSynced(*this);
    if (!_isAutoSyncOn) {
        _storage->SubscribeOnSynced(*this, [this] { EnableAutoSync(); });
    }
}

Task<> StorageModule::OnPostAuthenticationCompleted(CancellationToken sessionToken) {
    // The sign-in waits for the purge, so that the game never meets the previous account's data.
    co_await _storage->InvalidatePreviousUserDataAsync(sessionToken);
    EnsureSyncedInBackgroundAsync(sessionToken).Forget();
}

Task<> StorageModule::EnsureSyncedInBackgroundAsync(CancellationToken sessionToken) {
    constexpr const char* Callers =
        "WaitUntilSyncedAsync callers were released with SyncWaitResult.Failed and OnSyncFailed was raised.";
    try {
        co_await _storage->EnsureSyncedAsync(sessionToken);
    } catch (const OperationCancelled&) {
        CloudStorageLogger::Service().Info(
            "Post-auth storage sync was cancelled (account change, session teardown, or superseded attempt).");
    } catch (const std::exception& error) {
        if (StorageSynchronizer::IsTransportFailure(std::current_exception())) {
            CloudStorageLogger::Service().Warn(fmt::format("Post-auth storage sync failed on the network ({}). Storage "
                                                           "stays unsynced until the next authentication; {}",
                                                           error.what(), Callers));
        } else {
            CloudStorageLogger::Caught(
                fmt::format("Post-auth storage sync failed. Storage stays unsynced; {}", Callers));
        }
    }
}

Task<> StorageModule::WipeAsync(std::string occasion) {
    try {
        co_await _storage->ShutdownAsync(/*clearData=*/true);
    } catch (const std::exception&) {
        CloudStorageLogger::Caught("ShutdownAsync failed during " + occasion);
    }
    EnableAutoSyncOnceSynced();
}

Task<> StorageModule::OnClearLocalDataRequested() {
    co_await WipeAsync("ClearAllLocalDataAsync");
    try {
        co_await _storage->SynchronizeAsync();
    } catch (const std::exception&) {
        CloudStorageLogger::Caught("SynchronizeAsync failed during ClearAllLocalDataAsync");
    }
}

} // namespace Corvel::Backend
