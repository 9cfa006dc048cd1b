#pragma once

#include "engine/platform/DamagedInstall.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// A file operation that the system refused.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A file of the installation that cannot be read.
class ShippedFileError : public FileError, public DamagedInstall {
public:
    ShippedFileError(const std::string& message, std::string file)
        : FileError(message), DamagedInstall(std::move(file)) {}
};

enum class FileVisibility { Ordinary, OwnerOnly };

/// Whole-file operations that cannot leave half a file behind. Contents are bytes in a string. Failures throw
/// `FileError`. Safe on any thread.
class Files {
public:
    static bool Exists(const std::filesystem::path& path);
    /// A file of the installation (see `Paths::ShippedName`) that is not there or cannot be read throws
    /// `ShippedFileError`.
    static std::string Read(const std::filesystem::path& path);
    /// Nothing when there is no such file; a file that is there but cannot be read still throws.
    static std::optional<std::string> ReadIfExists(const std::filesystem::path& path);

    /// Creates or replaces the file and its directories. After a crash it holds the old or the new content.
    static void Replace(const std::filesystem::path& path, std::string_view content,
                        FileVisibility visibility = FileVisibility::Ordinary);
    static void Append(const std::filesystem::path& path, std::string_view content);
    /// Renames a damaged file to a free name ending in ".damaged", which is returned, so that it is not overwritten.
    static std::filesystem::path SetAside(const std::filesystem::path& path);

    static void CreateDirectories(const std::filesystem::path& directory);
    /// Deletes a file, or a directory with all that is in it. False when there was nothing.
    static bool Delete(const std::filesystem::path& path);
    /// The files directly in a directory whose names end in `suffix`, sorted. Empty when it does not exist.
    static std::vector<std::filesystem::path> List(const std::filesystem::path& directory,
                                                   std::string_view suffix = {});
};

} // namespace Corvel
