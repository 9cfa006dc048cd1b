/*
 * Turns a worker's reply or a refusal into a gRPC answer. Answer and Refuse both go through
 * Submit, which keeps the status strings on the stream: a failure goes out as headers alone, while
 * a success leaves its framed message in Out. The library then calls OnAnswerWanted for pieces of
 * it as the client's window allows, and the last piece queues the trailers. _answersWaiting holds
 * the bytes submitted and not yet taken, which Settle and WantsRead go by.
 */
#include "server/core/WhoGivesWay.h"
#include "server/http2/Connection.h"
#include "server/http2/Engine.h"
#include "server/http2/GrpcWire.h"
#include "server/http2/Loop.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Corvel::Server::Http2 {
namespace {

// The field points into the caller's bytes, which must live until the submit call returns; with no
// NO_COPY flag, the library copies them there.
nghttp2_nv Field(std::string_view name, std::string_view value) {
    return {reinterpret_cast<std::uint8_t*>(const_cast<char*>(name.data())),
            reinterpret_cast<std::uint8_t*>(const_cast<char*>(value.data())), name.size(), value.size(),
            NGHTTP2_NV_FLAG_NONE};
}

} // namespace

bool Connection::Answer(std::int32_t id, RawReply& reply, std::size_t requestBytes) {
    // Taken off even if the stream has closed: HandOut set BodyInHand to 0, so Forget gives
    // nothing back for a call handed out. The min keeps the unsigned count from wrapping.
    _requestsInHand -= std::min(_requestsInHand, requestBytes);
    const auto now = Clock::now();
    Active(now);
    Stream* stream = Find(id);
    if (stream != nullptr && !stream->Answered) {
        // Only a session that the server checked: a header that merely looks like one earns nothing.
        if (!reply.UserId.empty()) {
            _engine.Ways().SignedIn(_id, reply.UserId, reply.Level);
            // HandOut puts this level and account into later jobs; those already queued keep what
            // they had.
            _level = reply.Level;
            _account = reply.UserId;
        }
        const bool ok = reply.Code == StatusCode::Ok;
        Submit(*stream, reply.Code, ok ? std::string() : std::move(reply.Body), reply.Reason,
               ok ? std::move(reply.Body) : std::string());
    }
    Acknowledge();
    return Settle();
}

void Connection::Refuse(Stream& stream, StatusCode code, const std::string& text, const char* bound) {
    _requestsInHand -= std::min(_requestsInHand, stream.BodyInHand);
    // Zeroed so that Forget does not take the same bytes off again: with 1000 in hand and 400 of
    // them here, 600 remain after both.
    stream.BodyInHand = 0;
    stream.Body.Clear();
    if (bound != nullptr) {
        Misdeed(bound);
    }
    Submit(stream, code, text, code == StatusCode::Unavailable ? RefusalReason::Busy : RefusalReason::None, {});
}

void Connection::RefuseCompressed(Stream& stream) {
    Refuse(stream, StatusCode::Unimplemented, "The server takes no compressed requests.",
           "a compressed request, which the game never sends");
}

void Connection::Submit(Stream& stream, StatusCode code, std::string message, RefusalReason reason, std::string out) {
    stream.Answered = true;
    stream.Status = std::to_string(static_cast<int>(code));
    stream.Message = GrpcWire::PercentEncoded(message);
    stream.Reason = ReasonWord(reason);
    stream.RetryAfter = reason == RefusalReason::Busy;
    // HTTP's status is 200 for failures too, since gRPC tells them in grpc-status.
    std::vector<nghttp2_nv> head = {Field(":status", "200"), Field("content-type", "application/grpc"),
                                    Field("grpc-accept-encoding", "identity")};
    if (code != StatusCode::Ok) {
        // Trailers alone: the status ends the stream with its headers.
        head.push_back(Field("grpc-status", stream.Status));
        head.push_back(Field("grpc-message", stream.Message));
        if (stream.RetryAfter) {
            head.push_back(Field("retry-after", "1"));
        }
        if (!stream.Reason.empty()) {
            head.push_back(Field("reason", stream.Reason));
        }
        if (nghttp2_submit_response(_session.Get(), stream.Id, head.data(), head.size(), nullptr) != 0) {
            // Past the library's memory alone: the connection cannot go on.
            _failed = true;
        }
        return;
    }
    if (_answersWaiting == 0) {
        _deadlines.Took(Clock::now());
    }
    stream.Out = GrpcWire::Framed(out);
    _answersWaiting += stream.Out.size();
    const nghttp2_data_provider answer = Session::Answer(stream);
    if (nghttp2_submit_response(_session.Get(), stream.Id, head.data(), head.size(), &answer) != 0) {
        _failed = true;
    }
}

// With 20000 bytes in Out and room for 16384, the first call copies 16384 and the next 3616, which
// ends the message.
ssize_t Connection::OnAnswerWanted(Stream& stream, std::uint8_t* buffer, std::size_t length, std::uint32_t& flags) {
    const std::size_t count = std::min(length, stream.Out.size() - stream.Taken);
    std::memcpy(buffer, stream.Out.data() + stream.Taken, count);
    stream.Taken += count;
    _answersWaiting -= count;
    _deadlines.Took(Clock::now());
    if (stream.Taken == stream.Out.size()) {
        // EOF ends the data, and NO_END_STREAM leaves the stream open for the trailers, which end
        // it.
        flags |= NGHTTP2_DATA_FLAG_EOF | NGHTTP2_DATA_FLAG_NO_END_STREAM;
        std::vector<nghttp2_nv> trailers = {Field("grpc-status", stream.Status)};
        if (!stream.Reason.empty()) {
            trailers.push_back(Field("reason", stream.Reason));
        }
        if (nghttp2_submit_trailer(_session.Get(), stream.Id, trailers.data(), trailers.size()) != 0) {
            return NGHTTP2_ERR_CALLBACK_FAILURE;
        }
        // The swap frees the memory, which clear would keep. Taken goes to 0 with it and so still
        // equals Out's size, by which Forget and MayHandOut know an answer taken whole.
        std::string().swap(stream.Out);
        stream.Taken = 0;
    }
    return static_cast<ssize_t>(count);
}

// HEADERS with END_STREAM are the last of an answer, a failure's own or a success's trailers, so
// the reset here does not cut the answer short.
int Connection::OnSent(const nghttp2_frame& frame) {
    if (frame.hd.type == NGHTTP2_DATA) {
        _misdeeds.SentData();
        return 0;
    }
    if (frame.hd.type != NGHTTP2_HEADERS || (frame.hd.flags & NGHTTP2_FLAG_END_STREAM) == 0) {
        return 0;
    }
    if (Stream* stream = Find(frame.hd.stream_id); stream && stream->ResetAfterAnswer) {
        // As HTTP/2 has a server that answered early ask for no more of the request.
        return nghttp2_submit_rst_stream(_session.Get(), NGHTTP2_FLAG_NONE, stream->Id, NGHTTP2_NO_ERROR) == 0
                   ? 0
                   : NGHTTP2_ERR_CALLBACK_FAILURE;
    }
    return 0;
}

} // namespace Corvel::Server::Http2
