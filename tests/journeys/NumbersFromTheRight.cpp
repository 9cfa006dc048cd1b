#include "journeys/NumbersFromTheRight.h"

#include "engine/canvas/CanvasQuery.h"
#include "engine/data/Utf.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "engine/text/TextLayout.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Corvel {

namespace {

enum class Kind { Digit, Sign, FromTheRight, FromTheLeft, Other };

Kind KindOf(char32_t character) {
    if (character >= U'0' && character <= U'9') {
        return Kind::Digit;
    }
    // What stands inside one number: "1.5", "1,200", "12:30", "1/3", Arabic's own decimal and thousands signs.
    if (character == U'.' || character == U',' || character == U':' || character == U'/' || character == U'\u066B' ||
        character == U'\u066C') {
        return Kind::Sign;
    }
    switch (Utf::DirectionOf(character)) {
    case Utf::Direction::FromTheRight:
        return Kind::FromTheRight;
    case Utf::Direction::FromTheLeft:
        return Kind::FromTheLeft;
    case Utf::Direction::None:
        return Kind::Other;
    }
    return Kind::Other;
}

struct Read {
    const PlacedGlyph* glyph;
    Kind kind;
};

} // namespace

std::vector<std::string> NumbersReadFromTheLeft(const Label& label) {
    const std::string& text = label.Text();
    std::vector<Read> glyphs;
    for (const PlacedGlyph& glyph : label.Layout().Glyphs()) {
        if (glyph.font && glyph.byteOffset < text.size()) {
            std::size_t at = glyph.byteOffset;
            glyphs.push_back({&glyph, KindOf(Utf::Next(text, at))});
        }
    }
    std::ranges::sort(glyphs, {}, [](const Read& read) { return read.glyph->byteOffset; });
    std::vector<std::string> wrong;
    const PlacedGlyph* number = nullptr;
    bool inNumber = false;
    bool partedByWords = false;
    bool partedByLeftWords = false;
    for (std::size_t index = 0; index < glyphs.size(); ++index) {
        const Read& read = glyphs[index];
        const bool signInNumber =
            read.kind == Kind::Sign && inNumber && index + 1 < glyphs.size() && glyphs[index + 1].kind == Kind::Digit;
        if (read.kind == Kind::Digit || signInNumber) {
            if (!inNumber && read.kind == Kind::Digit) {
                const PlacedGlyph& next = *read.glyph;
                const bool sameLine = number && std::abs(number->origin.y - next.origin.y) < 0.5f * next.size;
                if (number && partedByWords && !partedByLeftWords && sameLine && number->origin.x <= next.origin.x) {
                    wrong.push_back(fmt::format("\"{}\": the number at {} stands left of the one at {}", text,
                                                number->byteOffset, next.byteOffset));
                }
                number = &next;
                partedByWords = false;
                partedByLeftWords = false;
            }
            inNumber = true;
            continue;
        }
        inNumber = false;
        partedByWords = partedByWords || read.kind == Kind::FromTheRight;
        partedByLeftWords = partedByLeftWords || read.kind == Kind::FromTheLeft;
    }
    return wrong;
}

std::vector<std::string> NumbersReadFromTheLeftOnTheScreen() {
    std::vector<std::string> wrong;
    for (const Handle<Label>& label : Scenes::FindAll<Label>()) {
        for (const std::string& line : NumbersReadFromTheLeft(*label)) {
            wrong.push_back(fmt::format("{} at {}", line, CanvasQuery::PathOf(label->Owner())));
        }
    }
    return wrong;
}

} // namespace Corvel
