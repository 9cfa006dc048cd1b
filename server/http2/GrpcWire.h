#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

/// gRPC's own layer over HTTP/2: a message's frame, a call's deadline and the text of its status.
namespace Corvel::Server::Http2::GrpcWire {

/// The frame's head: a byte that says whether it is compressed, and the message's length in four.
constexpr std::size_t PrefixBytes = 5;

/// The message in its frame, uncompressed.
std::string Framed(std::string_view message);

struct Message {
    bool Compressed = false;
    std::string_view Bytes;
};
/// The one message that a unary request's body holds; none when it holds anything else.
std::optional<Message> Unframed(std::string_view body);

/// The time that the header `grpc-timeout` gives ("250m", "10S": at most eight digits and a unit), and `longest` when
/// it gives more; none when it does not parse. Eight digits of hours are past what nanoseconds hold.
std::optional<std::chrono::nanoseconds> Timeout(std::string_view header, std::chrono::nanoseconds longest);

/// The text of `grpc-message`: printable ASCII as it is, every other byte and '%' as %XX.
std::string PercentEncoded(std::string_view text);

} // namespace Corvel::Server::Http2::GrpcWire
