/*
 * Builds a storage service whose file and network access can be stalled or broken at a named step.
 * The client and file system wrappers forward to the real ones and pass their asynchronous calls
 * through RunStep, which awaits the hook before and after the work. Both wrappers and the device
 * share one hook object, so Interfere changes the behaviour of all of them at once. Restart
 * replaces the hook and the service together, which cuts the new service off from whatever the old
 * one was still waiting for.
 */
#include "backend/storage/StorageDevice.h"

#include "backend/client/package/NakamaApiService.h"
#include "backend/client/transport/NakamaServer.h"
#include "backend/identity/IdentityService.h"
#include "backend/storage/model/StorageTypeRegistry.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "sdk/core/services/QuorvinTallixServices.h"
#include "sdk/core/utils/Extensions.h"

namespace Corvel::Backend {
namespace {

using Services = Sdk::QuorvinTallixServices;
using Hook = std::shared_ptr<StorageDevice::Interference>;

// Calls a copy of the function, so that a hook which replaces itself through Interfere does not
// destroy the callable that is running. It follows that state captured by value starts afresh at
// each step; a counter has to sit behind a shared pointer. An empty hook yields a finished task.
Task<> Reach(const Hook& hook, const std::string& step) {
    return *hook ? StorageDevice::Interference(*hook)(step) : Task<>();
}

template <class Start, class Result = std::invoke_result_t<Start>>
Result RunStep(Hook hook, std::string step, Start start) {
    // The parameters are taken by value because this coroutine can outlive the call that started
    // it, and references would then dangle. If the hook throws here, start is not called and the
    // real work does not happen.
    co_await Reach(hook, step);
    const Result work = start();
    co_await work;
    // By now the work has taken effect. A throw here therefore gives the caller a failure for
    // something that did succeed, like an answer lost on the way.
    co_await Reach(hook, step + " done");
    co_return work.Result();
}

class DeviceClient final : public ISyncedStorageClient {
public:
    DeviceClient(std::string name, Hook hook) : _name(std::move(name)), _hook(std::move(hook)) {}

    // The first argument is dropped and _name is sent in its place. That is what lets several
    // devices in one process appear to the server as different installations, or two devices as
    // the same one if they share a name.
    Task<PutObjectsAtomicResult> PutObjectsAtomicAsync(std::string, std::vector<SyncedStorageObject> objects,
                                                       CancellationToken token) override {
        return RunStep(_hook, "put", [=, this] { return _real->PutObjectsAtomicAsync(_name, objects, token); });
    }

    // The optional last argument is not passed on to the real client.
    Task<GetObjectsResult> GetObjectsAsync(std::vector<std::string> keys, CancellationToken token,
                                           std::optional<std::string>) override {
        return RunStep(_hook, "get", [=, this] { return _real->GetObjectsAsync(keys, token); });
    }

    Task<SynchronizeResult> SynchronizeAsync(std::string, CancellationToken token) override {
        return RunStep(_hook, "sync", [=, this] { return _real->SynchronizeAsync(_name, token); });
    }

    Task<CompleteSyncResult> CompleteSyncAsync(std::string, ByStorageKey<std::string> tokens,
                                               std::vector<SyncedStorageObject> objects,
                                               CancellationToken token) override {
        return RunStep(_hook, "complete",
                       [=, this] { return _real->CompleteSyncAsync(_name, tokens, objects, token); });
    }

private:
    std::string _name;
    Hook _hook;
    // Looked up during construction, so the server object must be registered in the service
    // locator before a device is created.
    Ref<ISyncedStorageClient> _real = Services::Get<NakamaServer>()->GetClient<ISyncedStorageClient>();
};

class DeviceFiles final : public Sdk::ICompressedFileSystem {
public:
    explicit DeviceFiles(Hook hook) : _hook(std::move(hook)) {}

    bool Exists(const Path& path) const override { return _real->Exists(path); }
    void CreateDirectory(const Path& path) override { _real->CreateDirectory(path); }
    void DeleteDirectoryIfExists(const Path& path, bool recursive) override {
        _real->DeleteDirectoryIfExists(path, recursive);
    }
    // The blocking calls throw instead of forwarding, so a storage path that falls back to them
    // fails its test.
    void WriteText(const Path&, std::string_view, Sdk::CompressionAlgo, bool) override {
        throw std::logic_error("This would block the frame");
    }
    std::string ReadTextWithRecovery(const Path&) override { throw std::logic_error("This would block the frame"); }

    Task<> WriteTextAsync(Path path, std::string contents, Sdk::CompressionAlgo compression, bool encryption,
                          CancellationToken token) override {
        return RunStep(_hook, "write",
                       [=, this] { return _real->WriteTextAsync(path, contents, compression, encryption, token); });
    }

    Task<std::string> ReadTextAsync(Path path, CancellationToken token) override {
        return RunStep(_hook, "read", [=, this] { return _real->ReadTextAsync(path, token); });
    }

private:
    Hook _hook;
    std::shared_ptr<ICompressedFileSystem> _real = Services::Get<ICompressedFileSystem>();
};

class DeviceTypes final : public IStorageTypeRegistry {
public:
    explicit DeviceTypes(std::shared_ptr<IConflictResolver> resolver) : _resolver(std::move(resolver)) {}

    std::vector<StorageObjectDefinition> GetTypes() const override {
        // Adds the diary to the types of the real registry. Without the entry the service would
        // have no definition under which to store a StoredDiary.
        std::vector<StorageObjectDefinition> types = StorageTypeRegistry().GetTypes();
        types.push_back({"diary", &StoredDiary::Type()});
        return types;
    }

    std::vector<UserObjectDefinition> GetUserTypes() const override { return {}; }
    std::shared_ptr<IConflictResolver> ConflictResolver() const override { return _resolver; }

private:
    std::shared_ptr<IConflictResolver> _resolver;
};

} // namespace

StorageDevice::StorageDevice(std::string name, std::filesystem::path folder)
    : _name(std::move(name)), _folder(std::move(folder)) {
    Restart();
}

void StorageDevice::Restart() {
    // A new object rather than a cleared one: tasks left over from the previous service hold the
    // old hook and stay stalled in it, while the new service starts undisturbed.
    _interference = std::make_shared<Interference>();
    const auto client = MakeRef<DeviceClient>(_name, _interference);
    client->InitializeAsync(*Services::Get<NakamaServer>()).Forget();

    const std::filesystem::path dataDirectory = Paths::DataDirectory();
    // The data directory is process-wide. It points to this device's folder just while the service
    // is constructed and is put back afterwards, so that devices side by side keep separate files.
    Paths::SetDataDirectory(_folder);
    // Settings goes in by address, so a test can change a setting on a running device. Resolver is
    // copied into the type registry, which is why a new one has to wait for a restart. The client
    // and the files must get the same hook as the device.
    _service = MakeRef<StorageService>(StorageDependencies{
        .ApiService = Services::Get<NakamaApiService>().get(),
        .Client = client,
        .Identity = Services::Get<IdentityService>().get(),
        .CompressedFileSystem = std::make_shared<DeviceFiles>(_interference),
        .TypeRegistry = std::make_shared<DeviceTypes>(Resolver),
        .Settings = &Settings,
        .TrackerRegistry = Services::Get<StorageTrackerRegistry>(),
    });
    Paths::SetDataDirectory(dataDirectory);
}

std::filesystem::path StorageDevice::File(std::string_view key) const {
    // Files are named after the SHA-1 of the storage key, so a test that wants to damage or delete
    // one has to derive the name in the same way.
    return _folder / "CloudStorage" / (Sdk::Extensions::ToSha1(key) + ".dat");
}

void StorageDevice::Fail(std::string step, int times) {
    // Replaces whatever hook was set before. The counter is shared because Reach copies the
    // function for each call. With Fail("write", 2) the first two "write" steps throw and the
    // third passes; "write done" is a different string and does not use up the count.
    Interfere([step, left = std::make_shared<int>(times)](std::string_view reached) {
        if (reached == step && (*left)-- > 0) {
            throw FileError("Injected failure");
        }
        return Task<>();
    });
}

} // namespace Corvel::Backend
