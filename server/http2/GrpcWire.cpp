/*
 * Converts between gRPC's bytes on the wire and plain values: message frames both ways, a deadline
 * read from its header, a status text made fit for one. The functions keep no state; framing and
 * unframing share one layout, a flag byte and then the length, high byte first.
 */
#include "server/http2/GrpcWire.h"

#include <fmt/format.h>

#include <cstdint>

namespace Corvel::Server::Http2::GrpcWire {

std::string Framed(std::string_view message) {
    const auto length = static_cast<std::uint32_t>(message.size());
    std::string framed;
    framed.reserve(PrefixBytes + message.size());
    framed.push_back('\0');
    // A message of 258 bytes gets the length bytes 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8) {
        framed.push_back(static_cast<char>((length >> shift) & 0xff));
    }
    framed.append(message);
    return framed;
}

std::optional<Message> Unframed(std::string_view body) {
    if (body.size() < PrefixBytes) {
        return std::nullopt;
    }
    std::uint32_t length = 0;
    for (std::size_t at = 1; at < PrefixBytes; ++at) {
        // Without the cast, a byte of 0x80 or more could sign-extend over the bits already read.
        length = (length << 8) | static_cast<unsigned char>(body[at]);
    }
    // Equality turns away a message cut short as well as bytes after it, such as a second frame;
    // the size check above keeps the subtraction from wrapping.
    if (body.size() - PrefixBytes != length || static_cast<unsigned char>(body[0]) > 1) {
        return std::nullopt;
    }
    // The result views `body`, whose bytes must outlive it.
    return Message{body[0] == 1, body.substr(PrefixBytes)};
}

std::optional<std::chrono::nanoseconds> Timeout(std::string_view header, std::chrono::nanoseconds longest) {
    if (header.size() < 2 || header.size() > 9) {
        return std::nullopt;
    }
    std::int64_t count = 0;
    for (const char digit : header.substr(0, header.size() - 1)) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        count = count * 10 + (digit - '0');
    }
    using namespace std::chrono;
    // With `longest` at 24 hours, "99999999H" compares 99999999 with 24 and never reaches the
    // conversion, which would overflow.
    const auto within = [&](auto unit) -> nanoseconds {
        // Compared in the header's own unit, where eight digits always fit.
        return count > duration_cast<decltype(unit)>(longest).count() ? longest : nanoseconds(decltype(unit)(count));
    };
    switch (header.back()) {
    case 'H':
        return within(hours());
    case 'M':
        return within(minutes());
    case 'S':
        return within(seconds());
    case 'm':
        return within(milliseconds());
    case 'u':
        return within(microseconds());
    case 'n':
        return within(nanoseconds());
    default:
        return std::nullopt;
    }
}

std::string PercentEncoded(std::string_view text) {
    std::string encoded;
    encoded.reserve(text.size());
    for (const char each : text) {
        const auto byte = static_cast<unsigned char>(each);
        // A newline becomes %0A, and a two-byte UTF-8 character two escapes.
        if (byte >= 0x20 && byte <= 0x7e && byte != '%') {
            encoded.push_back(each);
        } else {
            encoded += fmt::format("%{:02X}", byte);
        }
    }
    return encoded;
}

} // namespace Corvel::Server::Http2::GrpcWire
