// What a connection holds, counted among the connections' memory.

#include "server/http2/Connection.h"
#include "server/http2/Engine.h"
#include "server/http2/Limits.h"

#include <algorithm>

namespace Corvel::Server::Http2 {
namespace {

/// A stream's place in the table of streams and its flag of cancellation, beside the stream itself.
constexpr std::size_t StreamOverheadBytes = sizeof(Stream) + 64;

/// What a text holds apart from itself.
std::size_t HeapBytes(const std::string& text) {
    static const std::size_t inside = std::string().capacity();
    return text.capacity() > inside ? text.capacity() + 1 : 0;
}

/// What a stream holds beyond the bytes of its request and answer, which are counted as they arrive and wait.
std::size_t StreamBytes(const Stream& stream) {
    std::size_t bytes = StreamOverheadBytes;
    for (const std::string* text :
         {&stream.Method, &stream.Path, &stream.ContentType, &stream.Authorization, &stream.Encoding, &stream.Timeout,
          &stream.Status, &stream.Message, &stream.Reason}) {
        bytes += HeapBytes(*text);
    }
    bytes += stream.Body.Capacity() - std::min(stream.Body.Capacity(), stream.BodyInHand);
    bytes += HeapBytes(stream.Out) - std::min(HeapBytes(stream.Out), stream.Out.size() - stream.Taken);
    return bytes;
}

} // namespace

std::size_t Connection::Weigh(std::string_view plain) {
    const auto now = Clock::now();
    // The streams that these bytes open, which the library has yet to see.
    std::size_t opening = 0;
    return _frames.Read(plain, [&](const FrameHeads::Head& frame) {
        bool weighed = _misdeeds.Weigh(frame, now);
        if (weighed && frame.Type == FrameHeads::Headers && frame.Stream > _newestStream) {
            _newestStream = frame.Stream;
            // Past the calls that a connection may have open, the library refuses it unheard, its header list decoded
            // and dropped: work that carries no call.
            if (_streams.size() + ++opening > Limits::StreamsPerConnection) {
                weighed = _misdeeds.Refused(now);
            }
        }
        if (weighed) {
            return true;
        }
        Misdeed("frames that ask for work and carry no call faster than a client sends them");
        return false;
    });
}

void Connection::Recount() {
    std::size_t own = Limits::TlsBytes + _requestsInHand + _answersWaiting + _tls.UnsentCapacity() +
                      _unacknowledged.capacity() * sizeof(_unacknowledged.front()) +
                      _streams.bucket_count() * sizeof(void*);
    for (const auto& [id, stream] : _streams) {
        own += StreamBytes(*stream);
    }
    if (own > _counted) {
        _memory.Add(own - _counted);
    } else {
        _memory.Remove(_counted - own);
    }
    _counted = own;
    if (const int heft = WhoGivesWay::HeftOf(_memory.Held()); heft != _heft) {
        _heft = heft;
        _engine.Ways().Holds(_id, heft);
    }
    const std::size_t light = _heft == 0 ? _memory.Held() : 0;
    _engine.LightMemory().fetch_add(static_cast<std::int64_t>(light) - static_cast<std::int64_t>(_light),
                                    std::memory_order_relaxed);
    _light = light;
}

} // namespace Corvel::Server::Http2
