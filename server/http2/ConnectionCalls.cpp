// The calls of a connection as HTTP/2 delivers them: their headers and messages, and their way to the workers.

#include "server/core/WhoGivesWay.h"
#include "server/http2/CallQueue.h"
#include "server/http2/Connection.h"
#include "server/http2/Engine.h"
#include "server/http2/GrpcWire.h"
#include "server/http2/Limits.h"
#include "server/http2/Loop.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Corvel::Server::Http2 {

Stream* Connection::Find(std::int32_t id) {
    const auto found = _streams.find(id);
    return found == _streams.end() ? nullptr : found->second.get();
}

int Connection::OnBeginHeaders(const nghttp2_frame& frame) {
    if (frame.hd.type != NGHTTP2_HEADERS || frame.headers.cat != NGHTTP2_HCAT_REQUEST) {
        return 0;
    }
    const auto now = Clock::now();
    if (_streams.size() >= Limits::StreamsPerConnection || _misdeeds.Any()) {
        // Its header list decodes all the same, and is bounded as a call's is.
        _refusing = frame.hd.stream_id;
        _refusedHeaderBytes = 0;
        return nghttp2_submit_rst_stream(_session.Get(), NGHTTP2_FLAG_NONE, frame.hd.stream_id,
                                         NGHTTP2_REFUSED_STREAM) == 0
                   ? 0
                   : NGHTTP2_ERR_CALLBACK_FAILURE;
    }
    auto stream = std::make_unique<Stream>();
    stream->Id = frame.hd.stream_id;
    stream->ReceivedAt = now;
    stream->BeganAt = now;
    nghttp2_session_set_stream_user_data(_session.Get(), stream->Id, stream.get());
    _streams.emplace(stream->Id, std::move(stream));
    return 0;
}

int Connection::OnHeader(const nghttp2_frame& frame, std::string_view name, std::string_view value) {
    Stream* stream = Find(frame.hd.stream_id);
    std::size_t* counted = stream != nullptr                 ? &stream->HeaderBytes
                           : frame.hd.stream_id == _refusing ? &_refusedHeaderBytes
                                                             : nullptr;
    if (counted == nullptr) {
        return 0;
    }
    // Trailers of a request too, which the server reads nothing of.
    *counted += name.size() + value.size() + 32;
    if (*counted > Limits::HeaderListBytes) {
        Misdeed("a header list past its bound");
        return NGHTTP2_ERR_TEMPORAL_CALLBACK_FAILURE;
    }
    if (stream == nullptr || frame.headers.cat != NGHTTP2_HCAT_REQUEST) {
        return 0;
    }
    if (name == ":method") {
        stream->Method = value;
    } else if (name == ":path") {
        stream->Path = value;
    } else if (name == "content-type") {
        stream->ContentType = value;
    } else if (name == "authorization") {
        stream->Authorization = value;
    } else if (name == "grpc-encoding") {
        stream->Encoding = value;
    } else if (name == "grpc-timeout") {
        stream->Timeout = value;
    }
    return 0;
}

int Connection::OnData(std::int32_t id, std::string_view data) {
    // One entry a stream, however many frames its bytes came in.
    if (const auto waiting = std::ranges::find(_unacknowledged, id, &std::pair<std::int32_t, std::size_t>::first);
        waiting != _unacknowledged.end()) {
        waiting->second += data.size();
    } else {
        _unacknowledged.emplace_back(id, data.size());
    }
    Stream* stream = Find(id);
    if (stream == nullptr || stream->Answered || stream->Dispatched || _misdeeds.Any()) {
        return 0;
    }
    stream->ReceivedAt = Clock::now();
    if (stream->Body.Size() + data.size() > Limits::RequestBytes + GrpcWire::PrefixBytes) {
        // A game may mean it: the connection goes on, and what else comes of this request is dropped.
        _engine.Say("the backend refused a request past the size of a message");
        stream->ResetAfterAnswer = true;
        Refuse(*stream, StatusCode::ResourceExhausted,
               fmt::format("The request is larger than the {} bytes that the server takes.", Limits::RequestBytes));
        return 0;
    }
    stream->Body.Append(data);
    stream->BodyInHand += data.size();
    _requestsInHand += data.size();
    return 0;
}

int Connection::OnFrame(const nghttp2_frame& frame) {
    if (frame.hd.type == NGHTTP2_SETTINGS && (frame.hd.flags & NGHTTP2_FLAG_ACK) != 0) {
        _settingsSentAt.reset();
    }
    if (frame.hd.type != NGHTTP2_HEADERS && frame.hd.type != NGHTTP2_DATA) {
        return 0;
    }
    Stream* stream = Find(frame.hd.stream_id);
    // After a misdeed a call that arrives whole is refused with those sent in part.
    if (stream == nullptr || stream->Answered || stream->Dispatched || _misdeeds.Any()) {
        return 0;
    }
    if (frame.hd.type == NGHTTP2_HEADERS) {
        stream->ReceivedAt = Clock::now();
    }
    if ((frame.hd.flags & NGHTTP2_FLAG_END_STREAM) != 0) {
        Arrived(*stream);
    } else if (frame.hd.type == NGHTTP2_HEADERS && !stream->Encoding.empty() && stream->Encoding != "identity") {
        // Refused before its message comes, which is not kept.
        stream->ResetAfterAnswer = true;
        RefuseCompressed(*stream);
    }
    return 0;
}

int Connection::OnClose(std::int32_t id) {
    if (Stream* stream = Find(id)) {
        Forget(*stream);
    }
    return 0;
}

void Connection::Arrived(Stream& stream) {
    if (stream.Method != "POST" || !stream.ContentType.starts_with("application/grpc")) {
        Refuse(stream, StatusCode::Unimplemented, "This server answers gRPC calls alone.");
        return;
    }
    std::string body = stream.Body.Take();
    const auto message = GrpcWire::Unframed(body);
    if (!message) {
        Refuse(stream, StatusCode::Internal, "The call carried no readable request.",
               "a call without a message in its frame");
        return;
    }
    if (message->Compressed || (!stream.Encoding.empty() && stream.Encoding != "identity")) {
        RefuseCompressed(stream);
        return;
    }
    // The message is what follows the head of its frame.
    body.erase(0, GrpcWire::PrefixBytes);
    stream.Request = std::move(body);
    stream.ArrivedAt = Clock::now();
    // In turn after those that wait already.
    if (MayHandOut() && std::ranges::none_of(_streams, [](const auto& each) { return each.second->Waiting; })) {
        HandOut(stream);
    } else {
        stream.Waiting = true;
    }
}

bool Connection::MayHandOut() const {
    // Past the bound, what a client that has yet to show that it reads asks for waits until those that hold most have
    // given way.
    if (_deadlines.AnswersShut() || (!_tookAnAnswer && _engine.IsOver())) {
        return false;
    }
    const auto inHand = std::ranges::count_if(_streams, [](const auto& each) {
        const Stream& stream = *each.second;
        return (stream.Dispatched && !stream.Answered) || stream.Taken < stream.Out.size();
    });
    // With no window for a new stream, every answer waits for the client to open one; and while the connections hold
    // more than they may, none holds more than the answer that it waits for: one at a time, as a connection that has
    // yet to show that it reads has while they hold more than half.
    const bool one = _engine.IsOver() || (!_tookAnAnswer && _engine.IsFilling()) ||
                     nghttp2_session_get_remote_settings(_session.Get(), NGHTTP2_SETTINGS_INITIAL_WINDOW_SIZE) == 0;
    return inHand < (one ? 1 : Limits::CallsAtOnce);
}

bool Connection::HandOutWaiting() {
    std::vector<std::int32_t> waiting;
    for (const auto& [id, stream] : _streams) {
        if (stream->Waiting) {
            waiting.push_back(id);
        }
    }
    std::ranges::sort(waiting);
    bool any = false;
    for (const auto id : waiting) {
        Stream* stream = Find(id);
        if (stream == nullptr) {
            continue;
        }
        if (!MayHandOut()) {
            break;
        }
        HandOut(*stream);
        any = true;
    }
    return any;
}

void Connection::HandOut(Stream& stream) {
    stream.Waiting = false;
    const auto now = Clock::now();
    Job job{.Back = &_loop,
            .Connection = _id,
            .Stream = stream.Id,
            .Source = _source,
            .Asker = _account,
            .Path = stream.Path,
            .InLane = _engine.LaneOf(stream.Path),
            .Level = std::max(_level, _networkLevel),
            .Authorization = stream.Authorization,
            .Peer = _peer,
            .Body = std::move(stream.Request),
            .Counted = stream.BodyInHand,
            .Cancelled = std::make_shared<std::atomic<bool>>(false)};
    if (const auto timeout = GrpcWire::Timeout(stream.Timeout, Limits::LongestDeadline)) {
        job.Deadline = stream.ArrivedAt + std::chrono::duration_cast<Clock::duration>(*timeout);
    }
    stream.Cancelled = job.Cancelled;
    if (!_engine.Calls().Push(std::move(job))) {
        _engine.Say("the backend answers busy to calls of an address past what it may have waiting at once");
        Refuse(stream, StatusCode::Unavailable, BusyText);
        return;
    }
    stream.Dispatched = true;
    stream.BodyInHand = 0;
    Active(now);
}

void Connection::Active(Clock::time_point now) {
    _deadlines.Active(now);
    // Told no more often than it is told apart, so that a crowd's calls leave the lock that every loop shares alone.
    if (now - _activeAt >= WhoGivesWay::IdleGrain) {
        _activeAt = now;
        _loop.TellActive(_id, now);
    }
}

void Connection::Forget(Stream& stream) {
    // Its answer went out whole: the client reads what it asks for.
    _tookAnAnswer = _tookAnAnswer || (stream.Answered && stream.Taken == stream.Out.size());
    if (stream.Dispatched && !stream.Answered && stream.Cancelled) {
        stream.Cancelled->store(true);
    }
    _requestsInHand -= std::min(_requestsInHand, stream.BodyInHand);
    _answersWaiting -= std::min(_answersWaiting, stream.Out.size() - stream.Taken);
    _streams.erase(stream.Id);
}

} // namespace Corvel::Server::Http2
