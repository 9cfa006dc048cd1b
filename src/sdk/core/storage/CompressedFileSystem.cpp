/*
 * Writes and reads whole files through StoredFileFormat, fetching a key from the keychain only
 * when a file is to be encrypted or already is. A write encodes everything in memory and then
 * replaces the target in one step; a read loads the file, looks at its header for the encryption
 * flag and decodes it. Recovery runs before a read and settles what an interrupted write left
 * beside the file. The async methods run the same code in the background on a copy of the object,
 * and the copies share one keychain.
 */
#include "sdk/core/storage/CompressedFileSystem.h"

#include "engine/async/Threads.h"
#include "engine/data/Strings.h"
#include "engine/data/codec/Crypto.h"
#include "engine/data/codec/Encoding.h"
#include "engine/platform/Files.h"
#include "sdk/core/diagnostics/LogContext.h"
#include "sdk/core/storage/IKeychainService.h"

#include <fmt/format.h>

#include <filesystem>
#include <mutex>
#include <stdexcept>

namespace Corvel::Sdk {
namespace {

namespace Fs = std::filesystem;

constexpr const char* EncryptionKeyName = "CompressedFileSystem.EncryptionKey";

// One lock for the whole process and not one per object, since the background work runs on copies
// that share a keychain.
std::mutex encryptionKeyLock;

Fs::path TemporaryOf(const Fs::path& path) {
    return path.string() + ".tmp";
}

Fs::path BackupOf(const Fs::path& path) {
    return path.string() + ".tmp.bak";
}

void RequirePath(const Fs::path& path) {
    if (Strings::IsBlank(path.string())) {
        throw std::invalid_argument("Path cannot be null or whitespace");
    }
}

void DeleteQuietly(const Fs::path& path) {
    // With an error_code, remove reports a failure there instead of throwing, so a leftover that
    // cannot be deleted does not fail the read or write around it.
    std::error_code ignored;
    Fs::remove(path, ignored);
}

} // namespace

bool CompressedFileSystem::Exists(const Path& path) const {
    return Files::Exists(path);
}

void CompressedFileSystem::CreateDirectory(const Path& path) {
    Files::CreateDirectories(path);
}

void CompressedFileSystem::DeleteDirectoryIfExists(const Path& path, bool recursive) {
    if (!Fs::is_directory(path)) {
        return;
    }
    if (recursive) {
        Files::Delete(path);
    } else {
        // This remove throws when the directory still has entries, so a non-recursive call never
        // takes contents with it.
        Fs::remove(path);
    }
}

void CompressedFileSystem::WriteText(const Path& path, std::string_view contents, CompressionAlgo compression,
                                     bool encryption) {
    RequirePath(path);
    // Fetched before the file is touched: if the keychain refuses, the exception leaves the old
    // file as it was.
    const std::string key = encryption ? GetEncryptionKey(/*createIfMissing=*/true) : "";
    // A rename replaces its target in one step here, so the old file never has to step aside as a backup.
    Files::Replace(path, StoredFileFormat::Encode(contents, compression, key), FileVisibility::OwnerOnly);
    // A backup left behind would be older than this write, and recovery would bring it back if the
    // file were later deleted.
    DeleteQuietly(BackupOf(path));
}

std::string CompressedFileSystem::ReadText(const Path& path) {
    RequirePath(path);
    const auto file = Files::ReadIfExists(path);
    if (!file) {
        throw FileError("File not found: " + path.string());
    }
    // An unencrypted file needs no keychain, which FileKeychainService relies on to read its own
    // file.
    const std::string key = StoredFileFormat::IsEncrypted(*file) ? GetEncryptionKey(/*createIfMissing=*/false) : "";
    try {
        return StoredFileFormat::Decode(*file, key);
    } catch (const InvalidDataError& error) {
        // Whoever reads the log is to know which file it was.
        throw InvalidDataError(fmt::format("{} ({})", error.what(), path.string()));
    }
}

std::string CompressedFileSystem::ReadTextWithRecovery(const Path& path) {
    RecoverFromInterruptedWrite(path);
    return ReadText(path);
}

void CompressedFileSystem::RecoverFromInterruptedWrite(const Path& path) {
    RequirePath(path);
    if (!Files::Exists(path) && Files::Exists(BackupOf(path))) {
        // The backup counts only while the file itself is missing. This has to come before the
        // deletions below, or the last good copy would be lost.
        Fs::rename(BackupOf(path), path);
        CoreLogger::Core().Info("Recovered file from interrupted atomic write: " + path.string());
    }
    DeleteQuietly(TemporaryOf(path));
    DeleteQuietly(BackupOf(path));
}

Task<> CompressedFileSystem::WriteTextAsync(Path path, std::string contents, CompressionAlgo compression,
                                            bool encryption, CancellationToken token) {
    token.ThrowIfCancelled();
    // The copy of this object keeps the keychain alive until the write has run. The token is not
    // consulted again after the check above, so a queued write goes through.
    co_await Background::Run(
        Action([files = *this, path, contents = std::move(contents), compression, encryption]() mutable {
            files.WriteText(path, contents, compression, encryption);
        }));
}

Task<std::string> CompressedFileSystem::ReadTextAsync(Path path, CancellationToken token) {
    token.ThrowIfCancelled();
    co_return co_await Background::Run([files = *this, path]() mutable {
        return files.ReadText(path);
    }).WithCancellation(token);
}

std::string CompressedFileSystem::GetEncryptionKey(bool createIfMissing) {
    if (!_keychainService) {
        throw std::logic_error("Encryption not supported as no keychain has been provided");
    }
    if (!_keychainService->IsReady()) {
        throw std::logic_error("Keychain is not ready for encryption.");
    }
    // Held over both lookup and creation. Otherwise two first writes could each make a key, and
    // the file encrypted under the one that was replaced could no longer be read.
    const std::scoped_lock lock(encryptionKeyLock);
    std::string key = _keychainService->GetString(EncryptionKeyName, "");
    if (!key.empty()) {
        return key;
    }
    // A read must not make a key, as a new one could not open a file encrypted under another.
    if (!createIfMissing) {
        throw std::logic_error("Encryption key not found in keychain.");
    }
    key = Encoding::ToBase64(Crypto::RandomBytes(Crypto::AesKeySize));
    // The key is handed out only once it is saved; otherwise a file could be encrypted under a key
    // that is gone after a restart.
    if (!_keychainService->SetString(EncryptionKeyName, key)) {
        throw std::logic_error("Failed to persist encryption key in keychain.");
    }
    return key;
}

} // namespace Corvel::Sdk
