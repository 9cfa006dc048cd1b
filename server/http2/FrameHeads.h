#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace Corvel::Server::Http2 {

/// The heads of the frames that a client sends, read ahead of the HTTP/2 library, so that every frame is weighed: those
/// too that the library passes over without a word, such as DATA on a closed stream or a type that it does not know.
class FrameHeads {
public:
    struct Head {
        std::uint8_t Type = 0;
        std::uint8_t Flags = 0;
        std::uint32_t Stream = 0;
        std::uint32_t Length = 0;
        /// What a DATA frame carries less its padding.
        std::uint32_t Data = 0;
    };
    enum Type : std::uint8_t {
        Data = 0,
        Headers = 1,
        Priority = 2,
        ResetStream = 3,
        Settings = 4,
        PushPromise = 5,
        Ping = 6,
        GoAway = 7,
        WindowUpdate = 8,
        Continuation = 9,
    };
    static constexpr std::uint8_t EndStream = 0x1;
    static constexpr std::uint8_t Padded = 0x8;

    /// Reads the client's next bytes, its preface passed over, telling `each` of every frame once its head is whole
    /// (and, for padded DATA, the length of its padding): how many of these bytes come before the frame that `each`
    /// refused (none when that frame began in earlier bytes), or all of them.
    std::size_t Read(std::string_view bytes, const std::function<bool(const Head&)>& each);

private:
    static constexpr std::size_t PrefaceBytes = 24;
    static constexpr std::size_t HeadBytes = 9;

    std::size_t _prefaceLeft = PrefaceBytes;
    std::uint8_t _head[HeadBytes] = {};
    std::size_t _headAt = 0;
    /// The head read and its padding's length awaited, for padded DATA.
    bool _awaitingPad = false;
    std::size_t _payloadLeft = 0;
};

} // namespace Corvel::Server::Http2
