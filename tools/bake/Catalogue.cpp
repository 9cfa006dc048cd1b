/*
 * Collects artwork from SVG files, flags and JSON lists into one catalogue by name. Files and
 * lists are read first, then aliases are resolved against what was found, and inline marks are set
 * last so that they reach aliases too. Content is compared by a hash key throughout, and a
 * conflict or an unreadable list ends the run with an exception.
 */
#include "Catalogue.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace Corvel::Bake {

namespace fs = std::filesystem;

namespace {

constexpr char AliasMark = '@';

std::string ReadWhole(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return std::move(text).str();
}

std::string KeyOf(std::string_view content) {
    return std::to_string(std::hash<std::string_view>{}(content));
}

// Searches the plain text without parsing XML and takes the first match: for data-border="4" it
// returns 4. Without a match the caller's default is returned.
std::string AttributeOf(const std::string& svg, const std::string& name, const std::string& otherwise) {
    const std::string opening = name + "=\"";
    const size_t found = svg.find(opening);
    if (found == std::string::npos) {
        return otherwise;
    }
    const size_t start = found + opening.size();
    return svg.substr(start, svg.find('"', start) - start);
}

Artwork ReadSvg(const fs::path& file, Artwork::Kind kind) {
    const std::string svg = ReadWhole(file);
    Artwork artwork{.Type = kind, .Source = file.string(), .Key = KeyOf(svg)};
    artwork.Border = AttributeOf(svg, "data-border", artwork.Border);
    artwork.Tiles = AttributeOf(svg, "data-tile", "false") == "true";
    return artwork;
}

// The same name may come up twice if the content is the same, and the first entry then stays.
// Different content under one name is an error that names both sources.
void Add(Catalogue& catalogue, const std::string& name, const Artwork& artwork) {
    const auto [entry, added] = catalogue.emplace(name, artwork);
    if (!added && entry->second.Key != artwork.Key) {
        throw std::runtime_error("\"" + name + "\" is both " + entry->second.Source + " and " + artwork.Source);
    }
}

nlohmann::json ParseList(const fs::path& file) {
    // Without exceptions a failed parse gives a value that is no object. A missing file reads as
    // empty text, so it ends in the same error, which names the file.
    auto list = nlohmann::json::parse(ReadWhole(file), nullptr, /*allow_exceptions=*/false);
    if (!list.is_object()) {
        throw std::runtime_error(file.string() + " is not a JSON object");
    }
    return list;
}

void MarkInline(Catalogue& catalogue, const nlohmann::json& list) {
    for (const auto& [listed, value] : list.items()) {
        for (auto& [name, artwork] : catalogue) {
            // Compares keys and not names, so aliases and files with equal content are marked
            // along with the listed entry.
            artwork.IsInline |= artwork.Key == catalogue.at(listed).Key;
        }
    }
}

void AddList(const nlohmann::json& list, Catalogue& catalogue, std::multimap<std::string, std::string>& aliases) {
    for (const auto& [name, value] : list.items()) {
        const auto text = value.get<std::string>();
        if (text.starts_with(AliasMark)) {
            // Aliases are only noted here, since their target may come from a file that has not
            // been read yet. "@flags/de" is kept as "flags/de".
            aliases.emplace(name, text.substr(1));
        } else {
            Add(catalogue, name, {.Type = Artwork::Kind::Emoji, .Source = text, .Key = KeyOf(text)});
        }
    }
}

} // namespace

Catalogue GatherArt(const fs::path& artFolder, const fs::path& flagFolder) {
    Catalogue catalogue;
    std::multimap<std::string, std::string> aliases;
    for (const fs::path& file : fs::recursive_directory_iterator(artFolder)) {
        if (file.extension() == ".svg") {
            // The path below the folder without its extension is the name, so icons/star.svg
            // becomes "icons/star", with forward slashes on each platform.
            const fs::path name = file.lexically_relative(artFolder).replace_extension();
            Add(catalogue, name.generic_string(), ReadSvg(file, Artwork::Kind::Svg));
        } else if (file.extension() == ".json" && file.parent_path().filename() == "icons") {
            AddList(ParseList(file), catalogue, aliases);
        }
    }
    for (const fs::path& file : fs::directory_iterator(flagFolder)) {
        Add(catalogue, "flags/" + file.stem().string(), ReadSvg(file, Artwork::Kind::Flag));
    }

    // Aliases are looked up in a copy without aliases, so an alias of an alias is refused whatever
    // the order of the names. Looking them up in the growing catalogue would let some chains
    // through.
    const Catalogue originals = catalogue;
    for (const auto& [name, target] : aliases) {
        const auto original = originals.find(target);
        if (original == originals.end()) {
            throw std::runtime_error("\"" + name + "\" stands for \"" + target + "\", which is no SVG, flag or emoji");
        }
        Add(catalogue, name, original->second);
    }
    // The walk above has read this file as an ordinary list as well, so its names are in the
    // catalogue by now and at() finds them.
    MarkInline(catalogue, ParseList(artFolder / "icons/inline.json"));
    return catalogue;
}

} // namespace Corvel::Bake
