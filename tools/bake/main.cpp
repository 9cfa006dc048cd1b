// Bakes the game's art into atlas pages and one index, which engine/art/Art.cpp reads.

#include "Atlas.h"
#include "Catalogue.h"
#include "Painter.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <span>
#include <stdexcept>

namespace Corvel::Bake {
namespace {

namespace fs = std::filesystem;

/// A larger picture would crowd the shared pages, so it is loaded only by the screen that shows it.
constexpr int MaxSharedSide = 512;

// The order of the tests matters: an inline picture stays with the inline ones even if it is a
// flag, tiles or is large. Otherwise a side of 512 is still shared, while 513 gets an atlas named
// after its key.
std::string AtlasNameFor(const Artwork& artwork, const Bitmap& picture) {
    if (artwork.IsInline) {
        return "inline";
    }
    if (artwork.Type == Artwork::Kind::Flag) {
        return "flags";
    }
    const bool alone = artwork.Tiles || std::max(picture.Width(), picture.Height()) > MaxSharedSide;
    return alone ? artwork.Key : "shared";
}

// Names both the saved page and its entry in the index, so the two agree: "shared" and 0 give
// "shared-0.rgba".
std::string PageFile(const std::string& atlasName, int page) {
    return atlasName + "-" + std::to_string(page) + ".rgba";
}

void Run(const fs::path& artFolder, const fs::path& flagFolder, const fs::path& emojiFont, const fs::path& output) {
    const Catalogue catalogue = GatherArt(artFolder, flagFolder);
    const Painter painter(emojiFont, output / "cache");

    std::map<std::string, std::map<std::string, Bitmap>> picturesByAtlas;
    std::map<std::string, std::string> atlasOfKey;
    for (const auto& [name, artwork] : catalogue) {
        Bitmap picture = painter.Paint(artwork);
        // The atlas is chosen before the next line moves the picture away, since the choice needs
        // its size.
        const auto& atlasName = atlasOfKey[artwork.Key] = AtlasNameFor(artwork, picture);
        // Sprites with the same key and atlas are packed once, as emplace ignores a key already
        // there.
        picturesByAtlas[atlasName].emplace(artwork.Key, std::move(picture));
    }

    // Old pages go only after all artwork has been painted, so a painting error leaves them in
    // place. The cache lies outside this folder and survives.
    fs::remove_all(output / "pages");
    fs::create_directories(output / "pages");
    std::map<std::string, Atlas::Place> places;
    for (const auto& [atlasName, pictures] : picturesByAtlas) {
        Atlas atlas = Atlas::Pack(pictures);
        for (int page = 0; page < std::ssize(atlas.Pages); ++page) {
            atlas.Pages[page].Save(output / "pages" / PageFile(atlasName, page));
        }
        places.merge(atlas.Places);
    }

    std::ofstream index(output / "index.txt");
    // Writes a line per name, not per key, so names sharing a key repeat the same place. A tab
    // ends the name and spaces part the rest, with Tiles as 0 or 1.
    for (const auto& [name, artwork] : catalogue) {
        const Atlas::Place& place = places.at(artwork.Key);
        index << name << '\t' << PageFile(atlasOfKey.at(artwork.Key), place.Page) << ' ' << artwork.Tiles << ' '
              << place.X << ' ' << place.Y << ' ' << place.Width << ' ' << place.Height << ' ' << artwork.Border
              << '\n';
    }
    // Flushing brings out buffered write errors; a file that failed to open is caught here too.
    if (!index.flush()) {
        throw std::runtime_error("cannot write the index in " + output.string());
    }
}

} // namespace
} // namespace Corvel::Bake

int main(int argc, char** argv) {
    const std::span arguments(argv, argc);
    // The count includes the program's own name. Wrong usage exits with 2, a failed bake with 1.
    if (arguments.size() != 5) {
        std::cerr << "usage: corvel-bake ART_FOLDER FLAG_FOLDER EMOJI_FONT OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        Corvel::Bake::Run(arguments[1], arguments[2], arguments[3], arguments[4]);
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "corvel-bake: error: " << failure.what() << '\n';
        return 1;
    }
}
