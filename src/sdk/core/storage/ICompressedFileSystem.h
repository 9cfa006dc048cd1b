#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "sdk/core/storage/StoredFileFormat.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Corvel::Sdk {

/// Local files that are checked, replaced atomically, and perhaps compressed and encrypted. A text may hold any bytes.
/// Failures are thrown: `FileError`, `InvalidDataError`, and `std::logic_error` for a blank path or a missing key.
class ICompressedFileSystem {
public:
    using Path = std::filesystem::path;

    virtual ~ICompressedFileSystem() = default;

    virtual bool Exists(const Path& path) const = 0;
    virtual void CreateDirectory(const Path& path) = 0;
    virtual void DeleteDirectoryIfExists(const Path& path, bool recursive) = 0;

    virtual void WriteText(const Path& path, std::string_view contents, CompressionAlgo compression,
                           bool encryption) = 0;
    /// First undoes a write that was interrupted.
    virtual std::string ReadTextWithRecovery(const Path& path) = 0;

    /// These two work on the background thread, in the order of asking.
    virtual Task<> WriteTextAsync(Path path, std::string contents, CompressionAlgo compression, bool encryption,
                                  CancellationToken token) = 0;
    virtual Task<std::string> ReadTextAsync(Path path, CancellationToken token) = 0;
};

} // namespace Corvel::Sdk
