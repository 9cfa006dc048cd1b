/*
 * Keeps the text of each key in a file of its own, through a file system that can compress and
 * encrypt. Successful reads and writes both end by remembering a hash of the text and, while a
 * cache scope is open, the text itself, from which later reads are answered. A file found damaged
 * is marked on reading and moved out of the way by the next write to its key.
 */
#include "backend/storage/local/StorageFiles.h"

#include "backend/storage/CloudStorageLogger.h"
#include "backend/storage/serialization/StorageAncestorHash.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "sdk/core/utils/Extensions.h"

namespace Corvel::Backend {
namespace {

constexpr int JsonHashCacheCapacity = 128;

} // namespace

// The marker's path is built from the folder's, so the folder must stay declared before it in the
// class: members are initialised in that order.
StorageFiles::StorageFiles(std::shared_ptr<Sdk::ICompressedFileSystem> fileSystem, Sdk::CompressionAlgo compression)
    : _fileSystem(std::move(fileSystem)),
      _compressionAlgo(compression),
      _localStoragePath(Folder()),
      _ownerMarkerPath(_localStoragePath / ".owner"),
      _jsonHashCache(JsonHashCacheCapacity) {
    _fileSystem->CreateDirectory(_localStoragePath);
}

std::filesystem::path StorageFiles::Folder() {
    return Paths::Data("CloudStorage");
}

Task<std::string> StorageFiles::ReadAsync(std::string key, CancellationToken token) {
    if (const std::string* const known = TryGetSerializationCacheEntry(key)) {
        co_return *known;
    }
    try {
        std::string text = co_await ReadIfPresentAsync(GetLocalPath(key), token);
        // A missing file is remembered too, as empty text.
        Remember(key, text);
        co_return text;
    } catch (const Sdk::InvalidDataError&) {
        // Without its hash, the damaged file cannot pass for one that already holds the wanted
        // text.
        _jsonHashCache.Evict(key);
        MarkDamaged(key);
        throw;
    }
}

Task<> StorageFiles::WriteAsync(StorageObjectDefinition definition, std::string localJson, CancellationToken token) {
    token.ThrowIfCancelled();
    const std::filesystem::path path = GetLocalPath(definition.Key);
    // The mark is used up even when there is no file to set aside.
    if (_damagedKeys.erase(definition.Key) > 0 && _fileSystem->Exists(path)) {
        Files::SetAside(path);
    }
    co_await _fileSystem->WriteTextAsync(path, localJson, _compressionAlgo, definition.Encryption, token);
    // Reached only after a completed write, so text that failed to be written is never remembered
    // as stored.
    Remember(definition.Key, localJson);
}

Task<std::string> StorageFiles::ReadOwnerAsync(CancellationToken token) {
    return ReadIfPresentAsync(_ownerMarkerPath, token);
}

Task<> StorageFiles::WriteOwnerAsync(std::string userId, CancellationToken token) {
    return _fileSystem->WriteTextAsync(_ownerMarkerPath, userId, Sdk::CompressionAlgo::None, /*encryption=*/false,
                                       token);
}

void StorageFiles::Wipe() {
    // Hashes that outlived the files would make objects look stored when they are not. Cached
    // paths may stay, as they depend only on the key.
    _jsonHashCache.Clear();
    _damagedKeys.clear();
    if (const auto texts = _serializationCache.lock()) {
        // Emptied, not dropped, so a scope that is still open goes on collecting.
        texts->clear();
    }
    CloudStorageLogger::Service().Info("Serialization cache cleared");
    _fileSystem->DeleteDirectoryIfExists(_localStoragePath, /*recursive=*/true);
    _fileSystem->CreateDirectory(_localStoragePath);
}

std::shared_ptr<void> StorageFiles::BeginSerializationCacheScope() {
    const auto texts = std::make_shared<std::map<std::string, std::string>>();
    // Only a weak reference is kept, so the texts go when the caller lets go of the answer. A
    // second scope takes the place of the first, which then gets no more texts.
    _serializationCache = texts;
    return texts;
}

// The pointer leads into the scope's map: copy the text before the scope can end, the storage be
// wiped or the key be written again.
const std::string* StorageFiles::TryGetSerializationCacheEntry(const std::string& key) const {
    const auto texts = _serializationCache.lock();
    return texts && texts->contains(key) ? &texts->at(key) : nullptr;
}

const std::filesystem::path& StorageFiles::GetLocalPath(const std::string& key) {
    // A new entry starts as an empty path, which means not yet worked out. References into a
    // `std::map` survive later insertions.
    std::filesystem::path& path = _localPathCache[key];
    if (path.empty()) {
        path = _localStoragePath / (Sdk::Extensions::ToSha1(key) + ".dat");
    }
    return path;
}

Task<std::string> StorageFiles::ReadIfPresentAsync(std::filesystem::path path, CancellationToken token) {
    return _fileSystem->Exists(path) ? _fileSystem->ReadTextAsync(path, token) : FromResult(std::string());
}

void StorageFiles::Remember(const std::string& key, const std::string& localJson) {
    _jsonHashCache.Set(key, StorageAncestorHash::ComputeJsonHash(localJson));
    if (const auto texts = _serializationCache.lock()) {
        texts->insert_or_assign(key, localJson);
    }
}

} // namespace Corvel::Backend
