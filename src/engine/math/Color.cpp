/*
 * Turns text and hue-saturation-value triples into colours and back. Parse sends text that starts
 * with '#' to the digit reader and other text to a table of names, and both report failure as an
 * empty optional. ToHex goes through Color32, so it shares that type's clamping and rounding.
 */
#include "engine/math/Color.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <charconv>

namespace Corvel {
namespace {

std::optional<Color> ParseDigits(std::string_view digits) {
    // Up to four digits means one per channel, otherwise two, so lengths such as 0, 5 and 7 fail
    // the next test.
    const size_t width = digits.size() <= 4 ? 1 : 2;
    if (digits.size() != 3 * width && digits.size() != 4 * width) {
        return std::nullopt;
    }
    std::array channels{1.f, 1.f, 1.f, 1.f};
    for (size_t i = 0; i * width < digits.size(); ++i) {
        const char* first = digits.data() + i * width;
        uint8_t value = 0;
        if (std::from_chars(first, first + width, value, 16).ptr != first + width) {
            return std::nullopt;
        }
        channels[i] = value / (width == 1 ? 15.f : 255.f);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<Color> ParseName(std::string_view text) {
    static constexpr std::pair<std::string_view, uint32_t> Names[] = {
        {"white", 0xFFFFFF},   {"black", 0x000000},  {"grey", 0x808080},   {"gray", 0x808080},   {"red", 0xFF0000},
        {"green", 0x008000},   {"lime", 0x00FF00},   {"blue", 0x0000FF},   {"yellow", 0xFFFF00}, {"cyan", 0x00FFFF},
        {"magenta", 0xFF00FF}, {"orange", 0xFFA500}, {"purple", 0x800080},
    };
    // Only the given letter is lowered, so the table's names must stay in lower case.
    const auto sameLetter = [](unsigned char given, char known) { return std::tolower(given) == known; };
    for (const auto& [name, rgb] : Names) {
        if (std::ranges::equal(text, name, sameLetter)) {
            return Color::Hex(rgb);
        }
    }
    return std::nullopt;
}

} // namespace

Color Color::FromHsv(float hue, float saturation, float value) {
    const auto channel = [&](float offset) {
        // At hue 0 the sectors are 5, 3 and 1, which leave red at full value and take green and
        // blue down to value * (1 - saturation).
        const float sector = Math::Repeat(offset + hue * 6.f, 6.f);
        return value * (1.f - saturation * Math::Clamp01(std::min(sector, 4.f - sector)));
    };
    return {channel(5.f), channel(3.f), channel(1.f)};
}

std::optional<Color> Color::Parse(std::string_view text) {
    return text.starts_with('#') ? ParseDigits(text.substr(1)) : ParseName(text);
}

Vector3 Color::ToHsv() const {
    const float value = std::max({r, g, b});
    const float chroma = value - std::min({r, g, b});
    if (chroma <= 0.f) {
        return {0.f, 0.f, value};
    }
    float sector = (r - g) / chroma + 4.f;
    if (value == r) {
        sector = (g - b) / chroma;
    } else if (value == g) {
        sector = (b - r) / chroma + 2.f;
    }
    // Reds that lean to blue have a negative sector: (1, 0, 0.5) gives -0.5, which wraps to a hue
    // of about 0.917.
    return {Math::Repeat(sector / 6.f, 1.f), chroma / value, value};
}

std::string Color::ToHex(bool withAlpha) const {
    const Color32 bytes = *this;
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", bytes.r, bytes.g, bytes.b, bytes.a).substr(0, withAlpha ? 8 : 6);
}

} // namespace Corvel
