#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace Corvel::Bake {

/// What one sprite is made from.
struct Artwork {
    enum class Kind { Svg, Flag, Emoji };

    Kind Type = Kind::Svg;
    /// The SVG's path, or the emoji itself.
    std::string Source;
    /// Changes whenever the picture would; sprites with one key share their place in the atlas.
    std::string Key;
    /// Nine-slice border in pixels: left, top, right, bottom.
    std::string Border = "0 0 0 0";
    /// Wants a texture of its own, so that it can repeat.
    bool Tiles = false;
    /// Listed in inline.json. A label has one texture, so these are kept together.
    bool IsInline = false;
};

/// Every sprite by name.
using Catalogue = std::map<std::string, Artwork>;

/// Gathers the SVG files and emoji lists under `artFolder` and the flags in `flagFolder`. Throws on a name given two
/// meanings or an alias that leads nowhere.
Catalogue GatherArt(const std::filesystem::path& artFolder, const std::filesystem::path& flagFolder);

} // namespace Corvel::Bake
