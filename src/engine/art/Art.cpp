/*
 * Finds baked sprites by name and makes each one when it is first asked for. The index is read in
 * one go into a map, whose entries then keep the sprites made from them. Making a sprite fetches
 * its atlas page, which is mapped from disk once and shared by all sprites on it. A damaged index
 * or page ends the game, while an unknown name only logs an error and gives null.
 */
#include "engine/art/Art.h"

#include "engine/platform/MappedFile.h"
#include "engine/platform/Paths.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/UntilShutdown.h"

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace Corvel {

namespace {

constexpr int MaxPageSide = 8192;
constexpr size_t BytesPerPixel = 4;

/// A line of the index that tools/bake writes.
struct BakedSprite {
    std::string page;
    // The page takes its wrap from whichever entry asks for it first, and later entries share that
    // texture.
    bool tiles = false;
    Vector2 corner{0.f};
    Vector2 size{0.f};
    /// Left, bottom, right, top.
    Vector4 border{0.f};
    // Null until Get first makes it.
    Ref<Sprite> sprite;
};

using BakedSprites = std::map<std::string, BakedSprite, std::less<>>;

std::filesystem::path ArtFolder() {
    return Paths::Built("art");
}

/// Without it no picture of the game can be drawn: one that is gone, cut short or garbled ends the game.
BakedSprites ReadIndex() {
    BakedSprites sprites;
    const std::filesystem::path path = ArtFolder() / "index.txt";
    std::ifstream index(path);
    std::string name;
    BakedSprite entry;
    // The name runs to the tab and may hold spaces; the page may not. The borders stand in the
    // file as left, top, right, bottom, unlike in the vector: "1 2 3 4" is stored as (1, 4, 3, 2).
    // A repeated name keeps its first line.
    while (std::getline(index >> std::ws, name, '\t') >> entry.page >> entry.tiles >> entry.corner.x >>
           entry.corner.y >> entry.size.x >> entry.size.y >> entry.border.x >> entry.border.w >> entry.border.z >>
           entry.border.y) {
        sprites.emplace(name, entry);
    }
    // Every line ends with its own, so a file cut short stops in the middle of one.
    const bool endsWhole = [&] {
        std::ifstream last(path, std::ios::ate | std::ios::binary);
        // An empty file has no last byte to step back to.
        if (!last || last.tellg() <= 0) {
            return false;
        }
        last.seekg(-1, std::ios::end);
        return last.get() == '\n';
    }();
    // A field that does not parse stops the loop before the end of the file. A number cut short
    // still parses, and only the missing line end gives it away.
    if (sprites.empty() || !index.eof() || !endsWhole) {
        Log::Error(fmt::format("The art's index {} is missing or damaged", path.string()));
        Application::EndForDamagedInstall(Paths::ShippedName(path).value_or(path.string()));
    }
    return sprites;
}

struct LoadedArt {
    BakedSprites sprites = ReadIndex();
    std::map<std::string, Ref<Texture>> pages;
};

BakedSprites& Index() {
    return Engine::UntilShutdown<LoadedArt>().sprites;
}

// Mapped rather than read: the device copies the pixels straight from the file cache, and the heap never holds them.
Ref<Texture> ReadPage(const BakedSprite& entry) {
    const std::shared_ptr<const MappedFile> file = MappedFile::Open(ArtFolder() / "pages" / entry.page);
    // Stays zero when the file is missing or shorter than a header, and so fails the size test
    // below.
    std::array<std::int32_t, 2> header{};
    const std::span<const std::uint8_t> bytes = file ? file->Bytes() : std::span<const std::uint8_t>();
    if (bytes.size() >= sizeof header) {
        std::memcpy(header.data(), bytes.data(), sizeof header);
    }
    const auto [width, height] = header;
    // The sides are checked first, so the product can neither wrap nor come from a negative
    // number. A page of 2048 by 1024 must have exactly 8 + 4 * 2048 * 1024 = 8388616 bytes.
    const bool fits = width > 0 && height > 0 && width <= MaxPageSide && height <= MaxPageSide &&
                      bytes.size() == sizeof header + BytesPerPixel * width * height;
    if (!fits) {
        Log::Error(fmt::format("The atlas page {} is missing or damaged", entry.page));
        const std::filesystem::path path = ArtFolder() / "pages" / entry.page;
        Application::EndForDamagedInstall(Paths::ShippedName(path).value_or(path.string()));
        // Should the call above return, the caller still gets a texture and not null.
        return Texture::White();
    }
    // The span points into the mapping, so the file is handed over with it.
    const auto texture = MakeRef<Texture>(width, height, bytes.subspan(sizeof header), file);
    texture->SetFilter(TextureFilter::Trilinear);
    texture->SetWrap(entry.tiles ? TextureWrap::Repeat : TextureWrap::Clamp);
    return texture;
}

const Ref<Texture>& PageOf(const BakedSprite& entry) {
    // A page not seen before gets a null entry here, filled in below. The map never moves its
    // entries, so the reference can be returned.
    Ref<Texture>& page = Engine::UntilShutdown<LoadedArt>().pages[entry.page];
    if (!page) {
        page = ReadPage(entry);
    }
    return page;
}

} // namespace

Ref<Sprite> Art::Get(std::string_view name) {
    const auto found = Index().find(name);
    if (found == Index().end()) {
        Log::Error(fmt::format("No sprite is named \"{}\"", name));
        return nullptr;
    }
    BakedSprite& entry = found->second;
    if (!entry.sprite) {
        entry.sprite = MakeRef<Sprite>(PageOf(entry), Rect::FromMinSize(entry.corner, entry.size), Vector2(0.5f),
                                       Sprite::DefaultPixelsPerUnit, entry.border);
    }
    return entry.sprite;
}

bool Art::Has(std::string_view name) {
    return Index().contains(name);
}

// The names come sorted, and the views point into the index's own keys, so they must not be kept
// beyond its life.
std::vector<std::string_view> Art::Names() {
    std::vector<std::string_view> names;
    for (const auto& [name, entry] : Index()) {
        names.emplace_back(name);
    }
    return names;
}

} // namespace Corvel
