#pragma once

#include "backend/storage/StorageService.h"
#include "backend/storage/model/StorageKeyValueStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Corvel::Backend {

/// A second synchronised class, for what takes two keys.
class StoredDiary final : public StorageObject<StoredDiary> {
public:
    std::string Text;
    CORVEL_FIELDS(Text)
};

/// One installation of the account that is signed in: a storage service with a folder and an installation id of its
/// own, on the real files and the real wire client. Several can run side by side.
class StorageDevice {
public:
    /// Awaited before each step ("read", "write", "put", "get", "sync", "complete") and again after it, as "put done"
    /// and so on. It may throw, or never end.
    using Interference = std::function<Task<>(std::string_view step)>;

    StorageDevice(std::string name, std::filesystem::path folder);

    /// As after a kill: nothing is shut down, and only the files remain.
    void Restart();
    StorageService* operator->() const { return _service.Get(); }
    std::filesystem::path File(std::string_view key) const;
    std::filesystem::path OwnerMarker() const { return _folder / "CloudStorage/.owner"; }

    void Interfere(Interference interference) { *_interference = std::move(interference); }
    /// Makes that step throw the next `times` times.
    void Fail(std::string step, int times = 1);

    CloudStorageSettings Settings;
    /// Takes effect with the next restart.
    std::shared_ptr<IConflictResolver> Resolver = std::make_shared<LocalConflictResolver>();

private:
    std::string _name;
    std::filesystem::path _folder;
    std::shared_ptr<Interference> _interference;
    Ref<StorageService> _service;
};

} // namespace Corvel::Backend
