#include "server/core/Names.h"

#include "engine/data/Utf.h"

namespace Corvel::Server::Names {

bool IsHidden(char32_t point) {
    return point < U' ' || (point >= 0x7f && point <= 0x9f) || point == 0xad || point == 0x61c || point == 0x180e ||
           (point >= 0x200b && point <= 0x200f) || (point >= 0x202a && point <= 0x202e) ||
           (point >= 0x2060 && point <= 0x206f) || point == 0xfeff || (point >= 0xfff9 && point <= 0xfffb);
}

bool IsBlank(char32_t point) {
    return point == U' ' || point == 0xa0 || point == 0x115f || point == 0x1160 || point == 0x1680 ||
           (point >= 0x2000 && point <= 0x200a) || point == 0x2028 || point == 0x2029 || point == 0x202f ||
           point == 0x205f || point == 0x2800 || point == 0x3000 || point == 0x3164 || point == 0xffa0;
}

namespace {

constexpr char32_t NonJoiner = 0x200c;
constexpr char32_t Joiner = 0x200d;

bool IsDrawn(char32_t point) {
    return point != Utf::Replacement && !IsHidden(point) && !IsBlank(point);
}

} // namespace

std::string Clean(std::string_view name) {
    const std::u32string points = Utf::ToCodePoints(name);
    std::string clean;
    clean.reserve(name.size());
    char32_t last = 0;
    for (std::size_t at = 0; at < points.size(); ++at) {
        const char32_t point = points[at];
        // Persian writes some words with a non-joiner between two letters, and an emoji of several is held together
        // by joiners: between two drawn characters either changes only how they join.
        const bool isJoining = point == NonJoiner || point == Joiner;
        if (isJoining && IsDrawn(last) && at + 1 < points.size() && IsDrawn(points[at + 1])) {
            Utf::Append(clean, point);
            last = point;
        } else if (point != Utf::Replacement && !IsHidden(point)) {
            Utf::Append(clean, point);
            last = point;
        }
    }
    return clean;
}

} // namespace Corvel::Server::Names
