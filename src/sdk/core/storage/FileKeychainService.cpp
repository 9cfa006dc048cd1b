/*
 * Keeps string pairs in memory and mirrors them to one JSON file. The constructor loads that file,
 * and one that cannot be read or parsed is renamed, so that the keychain starts empty beside it.
 * Lookups use the memory under a shared lock. A change takes the exclusive lock, edits a copy and
 * passes it to Commit, which replaces the memory only after the file has been written, so the
 * memory never runs ahead of the disk.
 */
#include "sdk/core/storage/FileKeychainService.h"

#include "engine/data/DateTime.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Strings.h"
#include "engine/platform/Files.h"
#include "sdk/core/diagnostics/LogContext.h"
#include "sdk/core/storage/StoredFileFormat.h"
#include "utils/saveddata/SerializableDictionary.h"

#include <mutex>
#include <optional>
#include <stdexcept>

namespace Corvel::Sdk {
namespace {

/// As stored: `{"keys":[...],"values":[...]}`, in the order of the keys.
using StoredKeychain = SerializableDictionary<std::string, std::string>;

/// The dictionary reads a missing list as an empty one; a keychain file without both is damaged, not empty.
bool HasBothLists(std::string_view text) {
    try {
        const Json json = Json::Parse(text);
        const Json* keys = json.IsObject() ? json.Find("keys") : nullptr;
        const Json* values = json.IsObject() ? json.Find("values") : nullptr;
        // `{"keys":["a"]}` fails here for want of values, and so does a text whose top level is a
        // list.
        return keys != nullptr && values != nullptr && keys->IsArray() && values->IsArray();
    } catch (const JsonError&) {
        return false;
    }
}

} // namespace

FileKeychainService::FileKeychainService(std::filesystem::path filePath) : _filePath(std::move(filePath)) {
    if (Strings::IsBlank(_filePath.string())) {
        throw std::invalid_argument("Path cannot be null or whitespace");
    }
    try {
        Load();
    } catch (const std::exception&) {
        CoreLogger::Core().Exception(std::current_exception(), "Failed to load keychain at " + _filePath.string() +
                                                                   "; quarantining the corrupted file.");
        Quarantine();
    }
}

void FileKeychainService::Load() {
    // Must come before the existence check: after an interrupted write the backup may be the only
    // copy, and without it the keychain would start empty and its first save would delete that
    // backup.
    CompressedFileSystem::RecoverFromInterruptedWrite(_filePath);
    if (!Files::Exists(_filePath)) {
        // No file is the normal first start: the cache stays empty and changes are allowed.
        return;
    }
    const std::string text = _fileSystem.ReadText(_filePath);
    const auto stored = HasBothLists(text) ? JsonSerializer::TryDeserialize<StoredKeychain>(text) : std::nullopt;
    if (!stored) {
        CoreLogger::Core().Error(text.empty() ? "Keychain at " + _filePath.string() +
                                                    " is empty; quarantining the file rather than regenerating it."
                                              : "Failed to parse keychain at " + _filePath.string());
        Quarantine();
        return;
    }
    _cache.insert(stored->begin(), stored->end());
}

void FileKeychainService::Quarantine() {
    try {
        // The time down to the millisecond keeps a later damaged file from taking the name of an
        // earlier one.
        std::filesystem::rename(_filePath,
                                _filePath.string() + ".corrupt-" + DateTime::UtcNow().ToString("yyyyMMddHHmmssfff"));
    } catch (const std::exception&) {
        CoreLogger::Core().Exception(std::current_exception(),
                                     "Failed to quarantine corrupted keychain at " + _filePath.string());
        // The damaged file is still in place, so Commit must refuse from now on, or the next save
        // would replace it.
        _isWritable = false;
    }
}

bool FileKeychainService::HasKey(const std::string& key) const {
    const std::shared_lock lock(_lock);
    return _cache.contains(key);
}

std::string FileKeychainService::GetString(const std::string& key, std::string_view defaultValue) const {
    const std::shared_lock lock(_lock);
    const auto found = _cache.find(key);
    return found == _cache.end() ? std::string(defaultValue) : found->second;
}

bool FileKeychainService::SetString(const std::string& key, std::string_view value) {
    const std::scoped_lock lock(_lock);
    // Edited as a copy, so that a failed save leaves the cache as it was.
    Entries changed = _cache;
    changed[key] = value;
    return Commit(std::move(changed));
}

bool FileKeychainService::DeleteKey(const std::string& key) {
    const std::scoped_lock lock(_lock);
    Entries changed = _cache;
    // Deleting an absent key succeeds without a write, even when the keychain is not writable. The
    // erase runs first, so Commit receives the map without the key.
    return changed.erase(key) == 0 || Commit(std::move(changed));
}

bool FileKeychainService::Commit(Entries entries) {
    if (!_isWritable) {
        return false;
    }
    StoredKeychain stored;
    for (const auto& [key, value] : entries) {
        stored.try_emplace(key, value);
    }
    try {
        Files::CreateDirectories(_filePath.parent_path());
        // Set before the write, so that the folder is already closed to others when the file
        // appears in it.
        std::filesystem::permissions(_filePath.parent_path(), std::filesystem::perms::owner_all);
        // Encryption has to stay off: the file system here was built without a keychain and would
        // throw. The encoding still adds a checksum, which is how damage is noticed on loading.
        _fileSystem.WriteText(_filePath, JsonSerializer::Serialize(stored), CompressionAlgo::None,
                              /*encryption=*/false);
    } catch (const std::exception&) {
        CoreLogger::Core().Exception(std::current_exception(), "Failed to save keychain at " + _filePath.string());
        return false;
    }
    // Reached only when the file has been written; until then readers are held off by the caller's
    // exclusive lock.
    _cache = std::move(entries);
    return true;
}

} // namespace Corvel::Sdk
