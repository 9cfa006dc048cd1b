/*
 * Opens installed fonts, chooses which of them draws a character, and turns glyphs into
 * straight-edged outlines. Lookups by family and by stray character go through Open, which keeps
 * one Font for each file, and their answers are remembered in the shared OpenFonts. FontFor tries
 * the font itself, then the alphabets' font, the fallbacks and lastly any installed font. Each
 * Font holds its file twice, as a FreeType face for outlines and a HarfBuzz font for shaping and
 * character lookup. Changes to the default font or to a fallback list raise Changed.
 */
#include "engine/text/Font.h"

#include "engine/text/FontFinder.h"

#include <freetype/freetype.h>
#include <freetype/ftoutln.h>
#include <hb.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace Corvel {

namespace {

constexpr const char* MainFamily = "Dosis";
/// Greek, Cyrillic and the letters of Latin alphabets that the main family lacks.
constexpr const char* AlphabetsFamily = "Noto Sans";
constexpr int StepsPerCurve = 10;

/// Every open font, and the rasteriser's library, which must outlive them.
struct OpenFonts {
    OpenFonts() { FT_Init_FreeType(&library); }
    ~OpenFonts() {
        // The fonts' faces belong to the library and must be released before it. Left to the map's
        // own destructor, they would go after this body, when the library is gone.
        byFile.clear();
        FT_Done_FreeType(library);
    }

    FT_Library library = nullptr;
    std::map<FontFile, std::unique_ptr<Font>> byFile;
    std::map<std::string, Font*> byFamily;
    std::map<char32_t, Font*> byStrayCharacter;
    Font* defaultFont = nullptr;
};

OpenFonts& Fonts() {
    static OpenFonts fonts;
    return fonts;
}

Font* Open(const std::optional<FontFile>& file) {
    if (!file) {
        return nullptr;
    }
    // If the constructor throws, the slot stays null and the next call tries again.
    auto& font = Fonts().byFile[*file];
    if (!font) {
        font = std::make_unique<Font>(file->path, file->faceIndex);
    }
    return font.get();
}

Font* AnyFontWith(char32_t character) {
    const auto [entry, isNew] = Fonts().byStrayCharacter.try_emplace(character);
    // A character that no font has is remembered as null, so the installed fonts are searched once
    // for it.
    if (isNew) {
        entry->second = Open(FindFontWith(character));
    }
    return entry->second;
}

/// Collects a glyph's outline, cutting its curves into straight edges.
struct OutlineWalker {
    static OutlineWalker& From(void* user) { return *static_cast<OutlineWalker*>(user); }

    Vector2 ToEm(const FT_Vector* point) const { return Vector2(point->x, point->y) * emPerUnit; }

    // Adds the curve from the contour's last point to d, which must therefore exist. That start is
    // not added again: t runs from 0.1 to 1, and the last step lands on d. Returning 0 tells
    // FreeType to go on.
    int AddCubic(Vector2 b, Vector2 c, Vector2 d) {
        // Copied, because push_back below may move the points.
        const Vector2 a = contours.back().back();
        for (int step = 1; step <= StepsPerCurve; ++step) {
            const float t = static_cast<float>(step) / StepsPerCurve;
            const float u = 1.f - t;
            contours.back().push_back(u * u * u * a + 3.f * u * t * (u * b + t * c) + t * t * t * d);
        }
        return 0;
    }

    static int Move(const FT_Vector* to, void* user) {
        // The new contour gets its first point at once, so the other steps can rely on a last
        // point.
        From(user).contours.emplace_back();
        return Line(to, user);
    }

    static int Line(const FT_Vector* to, void* user) {
        From(user).contours.back().push_back(From(user).ToEm(to));
        return 0;
    }

    static int Conic(const FT_Vector* control, const FT_Vector* to, void* user) {
        OutlineWalker& walker = From(user);
        // A quadratic curve is also a cubic one, whose inner points lie two thirds of the way from
        // each end to the control point. From (0, 0) over (3, 6) to (6, 0) they are (2, 4) and (4,
        // 4).
        const Vector2 pull = 2.f * walker.ToEm(control);
        const Vector2 end = walker.ToEm(to);
        return walker.AddCubic((walker.contours.back().back() + pull) / 3.f, (end + pull) / 3.f, end);
    }

    static int Cubic(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user) {
        OutlineWalker& walker = From(user);
        return walker.AddCubic(walker.ToEm(first), walker.ToEm(second), walker.ToEm(to));
    }

    float emPerUnit = 0.f;
    std::vector<Font::Contour> contours;
};

} // namespace

struct Font::Face {
    ~Face() {
        hb_font_destroy(shaper);
        FT_Done_Face(outlines);
    }

    hb_font_t* shaper = nullptr;
    FT_Face outlines = nullptr;
};

Font* Font::Find(const std::string& family) {
    const auto [entry, isNew] = Fonts().byFamily.try_emplace(family);
    // A family that is not found is remembered as null and not looked for again.
    if (isNew) {
        entry->second = Open(FindFontFamily(family));
    }
    return entry->second;
}

Font& Font::Default() {
    // A reference to the shared pointer, so that the font found here is kept for later calls.
    Font*& font = Fonts().defaultFont;
    if (!font) {
        font = Find(MainFamily);
    }
    if (!font) {
        throw std::runtime_error(std::string("The font ") + MainFamily + " is not installed");
    }
    return *font;
}

void Font::SetDefault(Font& font) {
    if (std::exchange(Fonts().defaultFont, &font) != &font) {
        Changed().Raise();
    }
}

Event<>& Font::Changed() {
    static Event<> changed;
    return changed;
}

Font::Font(const std::string& file, int faceIndex) : _face(std::make_unique<Face>()) {
    if (FT_New_Face(Fonts().library, file.c_str(), faceIndex, &_face->outlines) != 0) {
        throw std::runtime_error("Cannot open the font " + file);
    }
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    hb_face_t* face = hb_face_create(blob, faceIndex);
    _face->shaper = hb_font_create(face);
    // The HarfBuzz font holds its own reference to the face, and the face to the blob, so only
    // this function's references are dropped.
    hb_face_destroy(face);
    hb_blob_destroy(blob);
}

// Defined here because destroying the pointer needs the whole Face, which the header only
// declares.
Font::~Font() = default;

bool Font::HasOwnCharacter(char32_t character) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(_face->shaper, character, &glyph) != 0;
}

bool Font::HasCharacter(char32_t character) const {
    // Asks less than FontFor does: a character found only in some other installed font answers
    // false here, though FontFor would find it a font.
    return HasOwnCharacter(character) || AlphabetsFor(character) || FallbackFor(character);
}

Font& Font::FontFor(char32_t character) {
    if (HasOwnCharacter(character)) {
        return *this;
    }
    // The fallbacks are for their scripts, though some have letters of the alphabets too: the ideographic fonts have
    // Cyrillic, in their own design. Those letters keep one font whichever fallbacks a game has loaded.
    Font* other = AlphabetsFor(character);
    if (!other) {
        other = FallbackFor(character);
    }
    if (!other) {
        other = AnyFontWith(character);
    }
    // With no font at all for the character, this one is answered, so callers need no null check.
    return other ? *other : *this;
}

Font* Font::FontForRun(std::u32string_view letters) {
    if (letters.empty() || std::ranges::all_of(letters, [&](char32_t letter) { return HasOwnCharacter(letter); })) {
        return nullptr;
    }
    Font* alphabets = Find(AlphabetsFamily);
    if (alphabets && alphabets != this &&
        std::ranges::all_of(letters, [&](char32_t letter) { return alphabets->HasOwnCharacter(letter); })) {
        return alphabets;
    }
    // If this font has the first letter, FontFor answers this font, and the run gets null even
    // when another font could draw all the rest.
    Font& first = FontFor(letters.front());
    const bool isOne =
        &first != this && std::ranges::all_of(letters, [&](char32_t letter) { return &FontFor(letter) == &first; });
    return isOne ? &first : nullptr;
}

Font* Font::AlphabetsFor(char32_t character) {
    Font* alphabets = Find(AlphabetsFamily);
    return alphabets && alphabets->HasOwnCharacter(character) ? alphabets : nullptr;
}

Font* Font::FallbackFor(char32_t character) const {
    // Only the fallbacks' own characters count; their fallback lists are not followed, so fonts
    // that list each other cause no endless search.
    const auto found = std::ranges::find_if(_fallbacks, [&](Font* font) { return font->HasOwnCharacter(character); });
    return found == _fallbacks.end() ? nullptr : *found;
}

void Font::InsertFallback(Font& fallback) {
    // A font already listed keeps its place, and nothing is raised.
    if (std::ranges::find(_fallbacks, &fallback) == _fallbacks.end()) {
        _fallbacks.insert(_fallbacks.begin(), &fallback);
        Changed().Raise();
    }
}

void Font::RemoveFallback(const Font& fallback) {
    if (std::erase(_fallbacks, &fallback) > 0) {
        Changed().Raise();
    }
}

void Font::SetFallbacks(std::vector<Font*> fallbacks) {
    if (fallbacks != _fallbacks) {
        _fallbacks = std::move(fallbacks);
        Changed().Raise();
    }
}

std::vector<Font::Contour> Font::Outline(std::uint32_t glyph) const {
    const FT_Face face = _face->outlines;
    // Unscaled points come in the font's design units, which the walker turns into em. A glyph
    // that fails to load or is not an outline, such as a bitmap, gives no contours.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return {};
    }
    const FT_Outline_Funcs steps{OutlineWalker::Move, OutlineWalker::Line, OutlineWalker::Conic, OutlineWalker::Cubic};
    OutlineWalker walker{.emPerUnit = EmPerUnit()};
    FT_Outline_Decompose(&face->glyph->outline, &steps, &walker);
    // A member is not moved out by a plain return, which would copy every contour.
    return std::move(walker.contours);
}

hb_font_t* Font::Shaper() const {
    return _face->shaper;
}

float Font::EmPerUnit() const {
    // With 1000 units to the em and a scale of 1.5, one unit is 0.0015 em, so a stem of 100 units
    // is 0.15 em wide.
    return _scale / static_cast<float>(_face->outlines->units_per_EM);
}

} // namespace Corvel
