#include "server/core/Names.h"

#include "engine/data/Utf.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>

namespace Corvel::Server::Names {
namespace {

constexpr char32_t NonJoiner = 0x200c;
constexpr char32_t Joiner = 0x200d;
/// Stands for an object that the text embeds, and a name embeds none.
constexpr char32_t ObjectReplacement = 0xfffc;

constexpr uint32_t HiddenCategories =
    U_GC_CC_MASK | U_GC_CF_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK | U_GC_CO_MASK | U_GC_CN_MASK | U_GC_CS_MASK;

uint32_t CategoryOf(char32_t point) {
    return U_GET_GC_MASK(static_cast<UChar32>(point));
}

bool IsMark(char32_t point) {
    return (CategoryOf(point) & U_GC_M_MASK) != 0;
}

bool IsSelector(char32_t point) {
    return u_hasBinaryProperty(static_cast<UChar32>(point), UCHAR_VARIATION_SELECTOR) != 0;
}

/// Mongolian's own selectors choose among the forms of its letters, and of no others.
bool Selects(char32_t selector, char32_t base) {
    const bool isMongolians = selector >= 0x180b && selector <= 0x180f;
    return !isMongolians || u_getIntPropertyValue(static_cast<UChar32>(base), UCHAR_SCRIPT) == USCRIPT_MONGOLIAN;
}

/// A character that stands by itself and shows something: what marks, selectors and joiners may go with.
bool IsDrawn(char32_t point) {
    return point != Utf::Replacement && !IsHidden(point) && !IsBlank(point) && !IsMark(point);
}

} // namespace

bool IsHidden(char32_t point) {
    const auto code = static_cast<UChar32>(point);
    return (CategoryOf(point) & HiddenCategories) != 0 || point == ObjectReplacement ||
           u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0;
}

bool IsBlank(char32_t point) {
    // Hangul's fillers are letters, and the blank Braille pattern a symbol, that fonts draw as nothing at all.
    constexpr char32_t DrawnBlank[] = {0x115f, 0x1160, 0x2800, 0x3164, 0xffa0};
    return u_isUWhiteSpace(static_cast<UChar32>(point)) != 0 ||
           std::ranges::find(DrawnBlank, point) != std::end(DrawnBlank);
}

std::string Clean(std::string_view name) {
    const std::u32string points = Utf::ToCodePoints(name);
    std::string clean;
    clean.reserve(name.size());
    // Whether the last character kept shows something, with what it carries; and how many marks it carries.
    bool onDrawn = false;
    bool selected = false;
    char32_t base = 0;
    int marks = 0;
    bool shows = false;
    for (std::size_t at = 0; at < points.size(); ++at) {
        const char32_t point = points[at];
        if (point == NonJoiner || point == Joiner) {
            // Persian writes some words with a non-joiner between two letters, and an emoji of several is held
            // together by joiners: between two drawn characters either changes only how they join.
            if (onDrawn && at + 1 < points.size() && IsDrawn(points[at + 1])) {
                Utf::Append(clean, point);
                onDrawn = false;
            }
        } else if (IsSelector(point)) {
            if (onDrawn && !selected && marks == 0 && Selects(point, base)) {
                Utf::Append(clean, point);
                selected = true;
            }
        } else if (point == Utf::Replacement || IsHidden(point)) {
            continue;
        } else if (IsMark(point)) {
            if (onDrawn && marks < MostMarks) {
                Utf::Append(clean, point);
                ++marks;
            }
        } else {
            Utf::Append(clean, point);
            onDrawn = !IsBlank(point);
            shows = shows || onDrawn;
            base = point;
            selected = false;
            marks = 0;
        }
    }
    return shows ? clean : std::string();
}

bool IsClean(std::string_view name) {
    return !name.empty() && Clean(name) == name;
}

bool IsId(std::string_view text, std::string_view alsoTaken) {
    const auto isTaken = [alsoTaken](char c) {
        const bool isLetterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        return isLetterOrDigit || c == '-' || c == '_' || c == '.' || c == ':' ||
               alsoTaken.find(c) != std::string_view::npos;
    };
    return !text.empty() && std::ranges::all_of(text, isTaken);
}

} // namespace Corvel::Server::Names
