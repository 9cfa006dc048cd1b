#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Corvel {

/// Reads the small text files of the kernel's device classes. Nothing here throws: a missing, unreadable or
/// malformed file reads as nothing.
class SysfsText {
public:
    static std::optional<std::string> Read(const std::filesystem::path& path);
    /// The whole file, trimmed, as one decimal integer.
    static std::optional<int> ReadInt(const std::filesystem::path& path);
    /// The folders of a class, sorted by name.
    static std::vector<std::filesystem::path> Entries(const std::filesystem::path& directory);
};

} // namespace Corvel
