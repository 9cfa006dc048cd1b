#pragma once

#include "engine/math/Color.h"
#include "engine/text/TextStyle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class Sprite;

/// What the tags in force say about a stretch of text. Lengths are in em of the text's own size.
struct TextSpan {
    float scale = 1.f;
    std::optional<Color> color;
    bool isBold = false;
    float spacing = 0.f;
    /// Above zero, every character is centred in a cell of this width.
    float cellWidth = 0.f;
    const TextMaterial* material = nullptr;
    std::string link;
    /// Set for the one-character span that stands for an inline sprite. `Art` keeps it alive.
    const Sprite* sprite = nullptr;
};

/// A text with its tags taken out. The tags are `size`, `color`, `b`, `br`, `cspace`, `mspace`, `sprite`, `link`,
/// `material` and `noparse`. One left open runs to the end; anything else between angle brackets is plain text.
struct Markup {
    static constexpr char16_t SpritePlaceholder = u'\uFFFC';

    /// Where a code unit came from.
    struct Origin {
        std::uint32_t span = 0;
        std::uint32_t byteOffset = 0;
    };

    static Markup Parse(std::string_view source, const TextStyle& style);
    /// `text` as it stands, whatever tags it holds: for what someone else typed, set inside a text with tags.
    static std::string Literal(std::string_view text);
    /// `text` set apart from the direction of the words around it, as a name that someone typed inside a translated
    /// sentence: the sentence reads in its own direction whatever script the name is in ("سامي is now your friend"
    /// reads from the left). It adds the isolating marks, which show no glyph.
    static std::string Isolated(std::string_view text);

    const TextSpan& SpanAt(size_t unit) const { return spans[origins[unit].span]; }

    /// UTF-16, which is what the shaper and the bidi and line-break rules index.
    std::u16string units;
    std::vector<Origin> origins;
    std::vector<TextSpan> spans;
};

} // namespace Corvel
