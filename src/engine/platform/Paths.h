#pragma once

#include <filesystem>
#include <string_view>

namespace Corvel {

/// Where the game's files are.
class Paths {
public:
    /// The player's data: `$XDG_DATA_HOME/corvel`, unless it was set.
    static std::filesystem::path DataDirectory();
    /// The empty path restores the default.
    static void SetDataDirectory(std::filesystem::path directory);
    static std::filesystem::path Data(std::string_view relativePath);

    /// A file shipped under assets/, such as "config/remote.json".
    static std::filesystem::path Asset(std::string_view relativePath);
    /// A file that the build made, relative to the build directory.
    static std::filesystem::path Built(std::string_view relativePath);

    /// Whether a name from outside (a key, an id) is one plain file name, which cannot leave its directory.
    static bool IsPlainFileName(std::string_view name);
};

} // namespace Corvel
