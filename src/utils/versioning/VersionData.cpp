/*
 * Writes a version as three dotted numbers and reads such text back, refusing anything that does
 * not split into exactly three pieces.
 */
#include "utils/versioning/VersionData.h"

#include "engine/data/Numbers.h"
#include "engine/data/Strings.h"

#include <fmt/format.h>

namespace Corvel {

std::string VersionData::ToString() const {
    return fmt::format("{}.{}.{}", Major, Minor, Patch);
}

bool VersionParser::TryParse(std::string_view version, VersionData& data) {
    data = VersionData::Empty();
    const auto pieces = Strings::Split(version, ".");
    if (pieces.size() != 3) {
        return false;
    }
    const auto major = Numbers::TryParseInt(pieces[0]);
    const auto minor = Numbers::TryParseInt(pieces[1]);
    const auto patch = Numbers::TryParseInt(pieces[2]);
    // One unreadable piece leaves the whole of `data` at 0.0.0, which IsValid refuses.
    if (major && minor && patch) {
        data = {*major, *minor, *patch};
    }
    return data.IsValid();
}

} // namespace Corvel
