#include "backend/identity/sticky/StickyIdFile.h"

#include "backend/identity/IdentityLogger.h"
#include "engine/data/Strings.h"
#include "engine/data/Utf.h"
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
/// Far more than any id that this game or an older one made.
constexpr std::size_t LongestId = 128;

/// An id is printable text: anything else is a damaged file, which no server would take as a device.
bool IsDamaged(std::string_view id) {
    if (id.size() > LongestId) {
        return true;
    }
    for (std::size_t position = 0; position < id.size();) {
        const char32_t letter = Utf::Next(id, position);
        if (letter == Utf::Replacement || letter < U' ' || letter == U'\x7F') {
            return true;
        }
    }
    return false;
}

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
        std::string content = Strings::Trim(Files::ReadIfExists(_path).value_or(""));
        if (IsDamaged(content)) {
            // Kept for whoever can read something in it; this device is known afresh from here on.
            IdentityLogger::StickyId().WarnTag(
                Tag, fmt::format("The id was damaged and is kept as {}", Files::SetAside(_path).string()));
            content.clear();
        }
        _content = std::move(content);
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
