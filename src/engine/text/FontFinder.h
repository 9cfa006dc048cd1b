#pragma once

#include <compare>
#include <optional>
#include <string>

namespace Corvel {

/// One face of an installed font file.
struct FontFile {
    std::string path;
    int faceIndex = 0;

    auto operator<=>(const FontFile&) const = default;
};

/// The upright face of `family` that is nearest to extra bold.
std::optional<FontFile> FindFontFamily(const std::string& family);
/// The same choice among all the outline fonts that have `character`, sans-serif ones first.
std::optional<FontFile> FindFontWith(char32_t character);

} // namespace Corvel
