#pragma once

#include <filesystem>
#include <optional>
#include <string>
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
    /// What the game may lose and make again: `$XDG_CACHE_HOME/corvel`.
    static std::filesystem::path CacheDirectory();

    /// A file shipped under assets/, such as "config/remote.json". An installed game reads them from
    /// `share/corvel` beside the folder of its executable, a build tree from the checkout it was built from.
    static std::filesystem::path Asset(std::string_view relativePath);
    /// A path under the files that the game was installed with (or that a build tree reads as such), named from the
    /// installation's data folder: "assets/config/fonts.json", "art/index.txt". Nothing for any other path.
    static std::optional<std::string> ShippedName(const std::filesystem::path& path);
    /// Whether this executable runs from an installation rather than from a build tree.
    static bool IsInstalled();
    /// This executable, by the path that it was started from, to start it again under its own name; /proc/self/exe
    /// where that cannot be told or has gone (replaced by an update while it ran).
    static std::filesystem::path Program();
    /// A file that the build made, relative to the build directory.
    static std::filesystem::path Built(std::string_view relativePath);

    /// Whether a name from outside (a key, an id) is one plain file name, which cannot leave its directory.
    static bool IsPlainFileName(std::string_view name);
};

} // namespace Corvel
