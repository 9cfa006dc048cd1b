#include "engine/platform/Paths.h"

#include <cstdlib>
#include <optional>

namespace Corvel {
namespace {

std::filesystem::path& ChosenDataDirectory() {
    static std::filesystem::path directory;
    return directory;
}

std::filesystem::path FromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? value : "";
}

// An installed game keeps its data in share/corvel beside the bin folder of its executable; a build tree has none
// there and reads the checkout it was built from.
const std::optional<std::filesystem::path>& InstalledData() {
    static const std::optional<std::filesystem::path> folder = []() -> std::optional<std::filesystem::path> {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) {
            return std::nullopt;
        }
        std::filesystem::path shared = program.parent_path().parent_path() / "share/corvel";
        if (!std::filesystem::is_directory(shared / "assets", error)) {
            return std::nullopt;
        }
        return shared;
    }();
    return folder;
}

} // namespace

std::filesystem::path Paths::DataDirectory() {
    if (!ChosenDataDirectory().empty()) {
        return ChosenDataDirectory();
    }
    const auto dataHome = FromEnvironment("XDG_DATA_HOME");
    return (dataHome.is_absolute() ? dataHome : FromEnvironment("HOME") / ".local/share") / "corvel";
}

std::filesystem::path Paths::CacheDirectory() {
    const auto cacheHome = FromEnvironment("XDG_CACHE_HOME");
    return (cacheHome.is_absolute() ? cacheHome : FromEnvironment("HOME") / ".cache") / "corvel";
}

void Paths::SetDataDirectory(std::filesystem::path directory) {
    ChosenDataDirectory() = std::move(directory);
}

std::filesystem::path Paths::Data(std::string_view relativePath) {
    return DataDirectory() / relativePath;
}

std::filesystem::path Paths::Asset(std::string_view relativePath) {
    const auto& installed = InstalledData();
    return (installed ? *installed : std::filesystem::path(CORVEL_SOURCE_DIR)) / "assets" / relativePath;
}

namespace {

/// `path` inside `folder`, named from it, or nothing.
std::optional<std::filesystem::path> Inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    if (relative.empty() || *relative.begin() == ".." || relative == ".") {
        return std::nullopt;
    }
    return relative;
}

} // namespace

std::optional<std::string> Paths::ShippedName(const std::filesystem::path& path) {
    if (const auto asset = Inside(path, Asset(""))) {
        return (std::filesystem::path("assets") / *asset).string();
    }
    // A build tree holds far more than what it would install; only what the game reads there as shipped counts.
    if (const auto built = Inside(path, Built("art"))) {
        return (std::filesystem::path("art") / *built).string();
    }
    if (const auto icon = Inside(path, Built("icons"))) {
        return (std::filesystem::path("icons") / *icon).string();
    }
    return std::nullopt;
}

std::filesystem::path Paths::Built(std::string_view relativePath) {
    const auto& installed = InstalledData();
    return (installed ? *installed : std::filesystem::path(CORVEL_BINARY_DIR)) / relativePath;
}

std::filesystem::path Paths::Program() {
    const std::filesystem::path self = "/proc/self/exe";
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink(self, error);
    // A file that was replaced or removed while this one ran reads as "PATH (deleted)".
    if (error || !std::filesystem::is_regular_file(program, error) || error) {
        return self;
    }
    return program;
}

bool Paths::IsInstalled() {
    return InstalledData().has_value();
}

bool Paths::IsPlainFileName(std::string_view name) {
    using namespace std::string_view_literals;
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\0"sv) == std::string_view::npos;
}

} // namespace Corvel
