#include "engine/platform/Paths.h"

#include <cstdlib>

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

} // namespace

std::filesystem::path Paths::DataDirectory() {
    if (!ChosenDataDirectory().empty()) {
        return ChosenDataDirectory();
    }
    const auto dataHome = FromEnvironment("XDG_DATA_HOME");
    return (dataHome.is_absolute() ? dataHome : FromEnvironment("HOME") / ".local/share") / "corvel";
}

void Paths::SetDataDirectory(std::filesystem::path directory) {
    ChosenDataDirectory() = std::move(directory);
}

std::filesystem::path Paths::Data(std::string_view relativePath) {
    return DataDirectory() / relativePath;
}

std::filesystem::path Paths::Asset(std::string_view relativePath) {
    return std::filesystem::path(CORVEL_SOURCE_DIR) / "assets" / relativePath;
}

std::filesystem::path Paths::Built(std::string_view relativePath) {
    return std::filesystem::path(CORVEL_BINARY_DIR) / relativePath;
}

bool Paths::IsPlainFileName(std::string_view name) {
    using namespace std::string_view_literals;
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\0"sv) == std::string_view::npos;
}

} // namespace Corvel
