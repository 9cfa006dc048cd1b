#include "backend/identity/sticky/StickyIdFile.h"

#include "backend/identity/IdentityLogger.h"
#include "engine/data/Strings.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace Corvel::Backend {
namespace {

constexpr std::string_view Tag = "StickyIdFile";

} // namespace

std::filesystem::path StickyIdFile::DefaultPath() {
    std::filesystem::path folder =
        (std::filesystem::absolute(Paths::DataDirectory()) / "").lexically_normal().parent_path();
    folder += "-identity";
    return folder / "identity.stickyid";
}

bool StickyIdFile::IsReady() {
    if (_content) {
        return true;
    }
    try {
        _content = Strings::Trim(Files::ReadIfExists(_path).value_or(""));
        _isUnavailableLogged = false;
    } catch (const FileError& error) {
        if (!std::exchange(_isUnavailableLogged, true)) {
            IdentityLogger::StickyId().WarnTag(Tag, fmt::format("Unavailable: {}", error.what()));
        }
    }
    return _content.has_value();
}

bool StickyIdFile::Save(const std::string& stickyId) {
    try {
        Files::Replace(_path, stickyId, FileVisibility::OwnerOnly);
    } catch (const FileError& error) {
        IdentityLogger::StickyId().ErrorTag(Tag, fmt::format("Sticky id NOT saved: {}", error.what()));
        return false;
    }
    _content = stickyId;
    IdentityLogger::StickyId().InfoTag(Tag, "Sticky id saved.");
    return true;
}

bool StickyIdFile::Delete() {
    _content.reset();
    try {
        Files::Delete(_path);
        return true;
    } catch (const FileError& error) {
        IdentityLogger::StickyId().ErrorTag(Tag, fmt::format("Sticky id NOT deleted: {}", error.what()));
        return false;
    }
}

} // namespace Corvel::Backend
