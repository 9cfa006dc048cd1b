#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/platform/DamagedInstall.h"

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct hb_font_t;

namespace Corvel {

/// A family that the game draws with is not installed. It comes from one of the system's packages, which the error
/// names, so that the player is told what to install rather than that the game's own files are damaged.
class MissingFontError final : public std::runtime_error, public DamagedInstall {
public:
    MissingFontError(const std::string& family, std::string package)
        : std::runtime_error("The font " + family + " is not installed" +
                             (package.empty() ? std::string() : " (it comes with the package " + package + ")")),
          DamagedInstall(family, std::move(package)) {}
};

/// An installed typeface, and the fonts that are searched in order for the characters that it lacks. A font's file is
/// mapped, not read, so fonts are cheap: each is opened once and then lives as long as the process.
class Font {
public:
    using Contour = std::vector<Vector2>;

    /// The font of a family ("Noto Sans Thai") in its boldest usual weight; null when the family is not installed.
    static Font* Find(const std::string& family);
    static Font& Default();
    static void SetDefault(Font& font);

    /// Raised when text must be laid out again: the default font or a fallback list changed.
    static Event<>& Changed();

    Font(const std::string& file, int faceIndex);
    ~Font();

    bool HasOwnCharacter(char32_t character) const;
    /// Whether this font or one of its fallbacks has the character.
    bool HasCharacter(char32_t character) const;
    /// The font that draws the character: this one, the alphabets' font, a fallback or, failing those, any installed
    /// font that has it.
    Font& FontFor(char32_t character);
    /// The one font for all of `letters`, a word or a stretch of one script, where this font lacks some of them: the
    /// alphabets' font where it has them all, so that a name such as "Mai Nguyễn" keeps one design, or else the font
    /// that `FontFor` gives every one of them. Null where this font has them all, or where no one font draws them.
    Font* FontForRun(std::u32string_view letters);

    std::span<Font* const> Fallbacks() const { return _fallbacks; }
    /// Puts `fallback` first, unless it is listed already.
    void InsertFallback(Font& fallback);
    void RemoveFallback(const Font& fallback);
    /// Replaces the fallbacks with `fallbacks`, searched in that order.
    void SetFallbacks(std::vector<Font*> fallbacks);

    /// A glyph's closed outlines as short straight edges, in em with y up.
    std::vector<Contour> Outline(std::uint32_t glyph) const;
    hb_font_t* Shaper() const;
    /// The length of one of the font's design units in em, as the font is drawn.
    float EmPerUnit() const;
    /// Draws the font larger or smaller than others of one size, before its first glyph is drawn: Nastaliq's words
    /// hang far above and below their line, half as high again as those of other scripts at one size.
    void SetScale(float scale) { _scale = scale; }
    float Scale() const { return _scale; }
    /// How far apart, as a share of the usual distance, the lines of a text in this font stand.
    float Leading() const { return _leading; }
    void SetLeading(float leading) { _leading = leading; }

private:
    struct Face;

    static Font* AlphabetsFor(char32_t character);
    Font* FallbackFor(char32_t character) const;

    std::unique_ptr<Face> _face;
    std::vector<Font*> _fallbacks;
    float _scale = 1.f;
    float _leading = 1.f;
};

} // namespace Corvel
