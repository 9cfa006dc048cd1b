/*
 * Walks a connection's HTTP/2 bytes as they come, cut anywhere, and hands each frame's head to a
 * callback while skipping the payloads. The rest of the preface, a head cut short and the payload
 * still to skip carry over between calls, so the pieces must be passed in order.
 */
#include "server/http2/FrameHeads.h"

#include <algorithm>

namespace Corvel::Server::Http2 {

// Returns where the frame that `each` turned down began, or the whole size when it turned down
// none.
std::size_t FrameHeads::Read(std::string_view bytes, const std::function<bool(const Head&)>& each) {
    std::size_t at = 0;
    // Where the frame being read began, within these bytes (0 when in those before).
    std::size_t frameAt = 0;
    const auto skipped = std::min(_prefaceLeft, bytes.size());
    _prefaceLeft -= skipped;
    at += skipped;
    while (at < bytes.size()) {
        if (_payloadLeft > 0 && !_awaitingPad) {
            const auto skip = std::min(_payloadLeft, bytes.size() - at);
            _payloadLeft -= skip;
            at += skip;
            continue;
        }
        if (!_awaitingPad) {
            if (_headAt == 0) {
                frameAt = at;
            }
            const auto taken = std::min(HeadBytes - _headAt, bytes.size() - at);
            std::copy_n(bytes.data() + at, taken, _head + _headAt);
            _headAt += taken;
            at += taken;
            if (_headAt < HeadBytes) {
                break;
            }
            _headAt = 0;
            _payloadLeft = (std::size_t(_head[0]) << 16) | (std::size_t(_head[1]) << 8) | _head[2];
            _awaitingPad = _head[3] == Data && (_head[4] & Padded) != 0 && _payloadLeft > 0;
            if (_awaitingPad) {
                // The pad length may come only with the next call's bytes: the loop checks that
                // one is there before it is read.
                continue;
            }
        }
        Head head{.Type = _head[3],
                  .Flags = _head[4],
                  .Stream = ((std::uint32_t(_head[5]) << 24) | (std::uint32_t(_head[6]) << 16) |
                             (std::uint32_t(_head[7]) << 8) | _head[8]) &
                            0x7fffffffu,
                  .Length = static_cast<std::uint32_t>(_payloadLeft)};
        head.Data = head.Type == Data ? head.Length : 0;
        if (_awaitingPad) {
            // The pad length's byte and the padding it names carry nothing.
            const std::size_t pad = static_cast<unsigned char>(bytes[at]) + 1;
            // Of 10 bytes with a pad length of 3, 10 - 4 = 6 are data; padding that exceeds the
            // payload gives 0 rather than wrapping round.
            head.Data = head.Length > pad ? static_cast<std::uint32_t>(head.Length - pad) : 0;
            // The pad length's byte was only looked at: `_payloadLeft` still counts it, and it is
            // skipped with the rest.
            _awaitingPad = false;
        }
        if (!each(head)) {
            return frameAt;
        }
    }
    return bytes.size();
}

} // namespace Corvel::Server::Http2
