#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "sdk/core/storage/ICompressedFileSystem.h"
#include "sdk/core/storage/StoredFileFormat.h"

#include <memory>
#include <string>
#include <string_view>

namespace Corvel::Sdk {

class IKeychainService;

/// Keeps files in the `StoredFileFormat`, readable by their owner alone, under a key that lives in the keychain.
class CompressedFileSystem final : public ICompressedFileSystem {
public:
    /// Without a keychain there is no encryption.
    explicit CompressedFileSystem(std::shared_ptr<IKeychainService> keychainService = nullptr)
        : _keychainService(std::move(keychainService)) {}

    /// Only a committed file or its backup is trusted; a temporary one never is.
    static void RecoverFromInterruptedWrite(const Path& path);

    bool Exists(const Path& path) const override;
    void CreateDirectory(const Path& path) override;
    void DeleteDirectoryIfExists(const Path& path, bool recursive) override;

    void WriteText(const Path& path, std::string_view contents, CompressionAlgo compression, bool encryption) override;
    std::string ReadText(const Path& path);
    std::string ReadTextWithRecovery(const Path& path) override;

    Task<> WriteTextAsync(Path path, std::string contents, CompressionAlgo compression, bool encryption,
                          CancellationToken token) override;
    Task<std::string> ReadTextAsync(Path path, CancellationToken token) override;

private:
    std::string GetEncryptionKey(bool createIfMissing);

    std::shared_ptr<IKeychainService> _keychainService;
};

} // namespace Corvel::Sdk
