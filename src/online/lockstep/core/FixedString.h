/*
 * Keeps short text in a fixed array beside a one-byte length, cutting at a character boundary when
 * the text is too long. Equality and writing go through View, so bytes beyond the length never
 * count.
 */
#pragma once

#include "online/lockstep/core/ByteStream.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Corvel::Lockstep {

/// UTF-8 text stored inline, so that copying a frame allocates nothing for it. Longer text loses whole characters.
template <std::size_t Size>
class FixedString {
public:
    // One byte of Size goes to the length. That length is a std::uint8_t, so Size must not exceed
    // 256.
    static constexpr std::size_t Capacity = Size - 1;

    FixedString() = default;
    explicit FixedString(std::string_view text) {
        std::size_t length = std::min(text.size(), Capacity);
        // If a two-byte character fills bytes 30 and 31 and Capacity is 31, text[31] is a
        // continuation byte, so the length drops to 30 and the whole character goes.
        while (length > 0 && length < text.size() && ContinuesCharacter(text[length])) {
            --length;
        }
        _length = static_cast<std::uint8_t>(text.copy(_text.data(), length));
    }

    std::string_view View() const { return {_text.data(), _length}; }
    friend bool operator==(const FixedString& a, const FixedString& b) { return a.View() == b.View(); }

    void Write(ByteWriter& writer) const {
        writer.WriteUnsigned(_length);
        for (const char letter : View()) {
            writer.WriteUnsigned(static_cast<unsigned char>(letter));
        }
    }

    void Read(ByteReader& reader) {
        const std::size_t length = reader.ReadCount();
        Require(length <= Capacity, "The data holds an overlong text.");
        _length = static_cast<std::uint8_t>(length);
        std::generate_n(_text.begin(), length, [&] { return static_cast<char>(reader.ReadUnsigned()); });
    }

private:
    static bool ContinuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

    std::array<char, Capacity> _text{};
    std::uint8_t _length = 0;
};

using FixedString32 = FixedString<32>;
using FixedString64 = FixedString<64>;

} // namespace Corvel::Lockstep
