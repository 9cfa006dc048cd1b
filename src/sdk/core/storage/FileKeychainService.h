#pragma once

#include "engine/async/Task.h"
#include "sdk/core/storage/CompressedFileSystem.h"
#include "sdk/core/storage/IKeychainService.h"

#include <filesystem>
#include <map>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace Corvel::Sdk {

/// A keychain in a file that only its owner can read, in a folder that only its owner can enter. A damaged file is set
/// aside, never overwritten: it may hold the key of every encrypted file.
class FileKeychainService final : public IKeychainService {
public:
    explicit FileKeychainService(std::filesystem::path filePath);

    Task<> WaitForReady() const override { return {}; }
    bool IsReady() const override { return true; }
    bool HasKey(const std::string& key) const override;
    std::string GetString(const std::string& key, std::string_view defaultValue) const override;
    bool SetString(const std::string& key, std::string_view value) override;
    bool DeleteKey(const std::string& key) override;

private:
    using Entries = std::map<std::string, std::string>;

    void Load();
    void Quarantine();
    bool Commit(Entries entries);

    std::filesystem::path _filePath;
    CompressedFileSystem _fileSystem;
    mutable std::shared_mutex _lock;
    Entries _cache;
    /// False while a damaged file could not be moved out of the way.
    bool _isWritable = true;
};

} // namespace Corvel::Sdk
