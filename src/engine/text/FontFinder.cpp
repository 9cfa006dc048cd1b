/*
 * Chooses one face from the fonts that fontconfig lists for the system. Both public functions only
 * supply a test; `FindBest` walks the whole list, drops what fails the test or lacks plain
 * outlines, and keeps the face with the lowest `Rank`. Names and paths are views into the loaded
 * configuration, so the chosen path is copied into the result.
 */
#include "engine/text/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <tuple>

namespace Corvel {

namespace {

// Reads only the first value of the property, so a family is known here by its first listed name.
// A missing property gives an empty view.
std::string_view TextOf(const FcPattern* font, const char* property) {
    FcChar8* value = nullptr;
    return FcPatternGetString(font, property, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value) : "";
}

int NumberOf(const FcPattern* font, const char* property) {
    int value = 0;
    FcPatternGetInteger(font, property, 0, &value);
    return value;
}

bool HasPlainOutlines(const FcPattern* font) {
    FcBool isOutline = FcFalse;
    FcBool isColor = FcFalse;
    FcPatternGetBool(font, FC_OUTLINE, 0, &isOutline);
    FcPatternGetBool(font, FC_COLOR, 0, &isColor);
    return isOutline && !isColor;
}

/// Lower is better. The path breaks ties, so that the choice does not depend on the order of the system's list.
auto Rank(const FcPattern* font) {
    // Tuples compare from left to right and false sorts before true, so a family starting with
    // "Noto Sans" beats any closer slant, width or weight. Bold (200) and black (210) both lie 5
    // from extra bold (205), which leaves the path to decide.
    return std::tuple(!TextOf(font, FC_FAMILY).starts_with("Noto Sans"), NumberOf(font, FC_SLANT),
                      std::abs(NumberOf(font, FC_WIDTH) - FC_WIDTH_NORMAL),
                      std::abs(NumberOf(font, FC_WEIGHT) - FC_WEIGHT_EXTRABOLD), TextOf(font, FC_FILE),
                      NumberOf(font, FC_INDEX));
}

// The list is loaded on the first call and kept, so fonts installed later are not seen. A failed
// load gives an empty span, and so no match.
std::span<FcPattern*> InstalledFonts() {
    static const std::unique_ptr<FcConfig, void (*)(FcConfig*)> config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
    const FcFontSet* fonts = config ? FcConfigGetFonts(config.get(), FcSetSystem) : nullptr;
    return fonts ? std::span(fonts->fonts, fonts->nfont) : std::span<FcPattern*>();
}

// The system's own matching always answers some font; here a font either qualifies or does not.
template <typename Predicate>
std::optional<FontFile> FindBest(Predicate qualifies) {
    const FcPattern* best = nullptr;
    for (const FcPattern* font : InstalledFonts()) {
        if (qualifies(font) && HasPlainOutlines(font) && (!best || Rank(font) < Rank(best))) {
            best = font;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return FontFile{std::string(TextOf(best, FC_FILE)), NumberOf(best, FC_INDEX)};
}

} // namespace

std::optional<FontFile> FindFontFamily(const std::string& family) {
    return FindBest([&](const FcPattern* font) { return TextOf(font, FC_FAMILY) == family; });
}

std::optional<FontFile> FindFontWith(char32_t character) {
    return FindBest([&](const FcPattern* font) {
        FcCharSet* characters = nullptr;
        return FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
               FcCharSetHasChar(characters, character);
    });
}

} // namespace Corvel
