#pragma once

#include "backend/storage/model/StorageObjectDefinition.h"
#include "engine/async/Task.h"
#include "sdk/core/async/LruCache.h"
#include "sdk/core/storage/ICompressedFileSystem.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace Corvel::Backend {

/// The storage's folder: a file for each key and the marker that names their owner. It remembers what the files hold,
/// so that an unchanged object need not be written.
class StorageFiles {
public:
    StorageFiles(std::shared_ptr<Sdk::ICompressedFileSystem> fileSystem, Sdk::CompressionAlgo compression);

    static std::filesystem::path Folder();

    /// Empty when there is no file.
    Task<std::string> ReadAsync(std::string key, CancellationToken token);
    Task<> WriteAsync(StorageObjectDefinition definition, std::string localJson, CancellationToken token);
    /// The file is then set aside before the next write, in place of being lost to it.
    void MarkDamaged(const std::string& key) { _damagedKeys.insert(key); }

    /// Empty when there is no marker.
    Task<std::string> ReadOwnerAsync(CancellationToken token);
    Task<> WriteOwnerAsync(std::string userId, CancellationToken token);
    void Wipe();

    /// Of the text that was last read or written.
    std::optional<std::string> TryGetJsonHash(const std::string& key) { return _jsonHashCache.TryGet(key); }

    /// While the answer is kept, the texts that are read or written stay in memory.
    std::shared_ptr<void> BeginSerializationCacheScope();
    const std::string* TryGetSerializationCacheEntry(const std::string& key) const;

private:
    const std::filesystem::path& GetLocalPath(const std::string& key);
    Task<std::string> ReadIfPresentAsync(std::filesystem::path path, CancellationToken token);
    void Remember(const std::string& key, const std::string& localJson);

    std::shared_ptr<Sdk::ICompressedFileSystem> _fileSystem;
    Sdk::CompressionAlgo _compressionAlgo;
    std::filesystem::path _localStoragePath;
    std::filesystem::path _ownerMarkerPath;
    std::map<std::string, std::filesystem::path> _localPathCache;
    Sdk::LruCache<std::string, std::string> _jsonHashCache;
    std::weak_ptr<std::map<std::string, std::string>> _serializationCache;
    std::set<std::string> _damagedKeys;
};

} // namespace Corvel::Backend
