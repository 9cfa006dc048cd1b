/*
 * Binds a connection to an nghttp2 server session. `Start` makes the session with the library's
 * bounds and a table of callbacks, which turn the user pointer back into the `Connection` and pass
 * the event to it. What its handlers return goes to nghttp2 unchanged, so they decide whether the
 * session goes on. Answers are pulled rather than pushed: nghttp2 calls `AnswerBytes` when it has
 * room to send, with the `Stream` that `Answer` put in the data source.
 */
#include "server/http2/Session.h"

#include "server/http2/Connection.h"
#include "server/http2/Limits.h"

#include <iterator>

namespace Corvel::Server::Http2 {
namespace {

struct Options {
    Options() {
        nghttp2_option_new(&Value);
        // nghttp2 then gives no window back by itself: a client that has used its window up waits
        // until the bytes received are reported as consumed.
        nghttp2_option_set_no_auto_window_update(Value, 1);
        nghttp2_option_set_no_closed_streams(Value, 1);
        nghttp2_option_set_max_outbound_ack(Value, Limits::QueuedAcks);
        nghttp2_option_set_max_settings(Value, Limits::SettingsEntries);
        nghttp2_option_set_stream_reset_rate_limit(Value, Limits::ResetBurst, Limits::ResetsPerSecond);
        nghttp2_option_set_max_continuations(Value, Limits::Continuations);
        nghttp2_option_set_max_deflate_dynamic_table_size(Value, Limits::HeaderTableBytes);
        // A client's "Bearer " with no token after it is answered UNAUTHENTICATED, not taken for a broken stream.
        nghttp2_option_set_no_rfc9113_leading_and_trailing_ws_validation(Value, 1);
    }
    ~Options() { nghttp2_option_del(Value); }
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;
    nghttp2_option* Value = nullptr;
};

Connection& Of(void* self) {
    return *static_cast<Connection*>(self);
}

int BeginHeaders(nghttp2_session*, const nghttp2_frame* frame, void* self) {
    return Of(self).OnBeginHeaders(*frame);
}

int Header(nghttp2_session*, const nghttp2_frame* frame, const std::uint8_t* name, std::size_t nameLength,
           const std::uint8_t* value, std::size_t valueLength, std::uint8_t, void* self) {
    return Of(self).OnHeader(*frame, {reinterpret_cast<const char*>(name), nameLength},
                             {reinterpret_cast<const char*>(value), valueLength});
}

int Data(nghttp2_session*, std::uint8_t, std::int32_t stream, const std::uint8_t* data, std::size_t length,
         void* self) {
    return Of(self).OnData(stream, {reinterpret_cast<const char*>(data), length});
}

int Frame(nghttp2_session*, const nghttp2_frame* frame, void* self) {
    return Of(self).OnFrame(*frame);
}

int Sent(nghttp2_session*, const nghttp2_frame* frame, void* self) {
    return Of(self).OnSent(*frame);
}

int Closed(nghttp2_session*, std::int32_t stream, std::uint32_t, void* self) {
    return Of(self).OnClose(stream);
}

// `flags` goes on by reference, since it is how the handler tells nghttp2 that the data has ended.
ssize_t AnswerBytes(nghttp2_session*, std::int32_t, std::uint8_t* buffer, std::size_t length, std::uint32_t* flags,
                    nghttp2_data_source* source, void* self) {
    return Of(self).OnAnswerWanted(*static_cast<Stream*>(source->ptr), buffer, length, *flags);
}

} // namespace

Session::~Session() {
    if (_session != nullptr) {
        nghttp2_session_del(_session);
    }
}

bool Session::Start(Connection& connection, nghttp2_mem* allocator) {
    // Built once, at the first call, even if several threads start sessions together; nghttp2 only
    // reads it as it makes a session.
    static const Options options;
    nghttp2_session_callbacks* callbacks = nullptr;
    nghttp2_session_callbacks_new(&callbacks);
    nghttp2_session_callbacks_set_on_begin_headers_callback(callbacks, BeginHeaders);
    nghttp2_session_callbacks_set_on_header_callback(callbacks, Header);
    nghttp2_session_callbacks_set_on_data_chunk_recv_callback(callbacks, Data);
    nghttp2_session_callbacks_set_on_frame_recv_callback(callbacks, Frame);
    nghttp2_session_callbacks_set_on_stream_close_callback(callbacks, Closed);
    nghttp2_session_callbacks_set_on_frame_send_callback(callbacks, Sent);
    const int made = nghttp2_session_server_new3(&_session, callbacks, &connection, options.Value, allocator);
    // The session holds its own copy of the callbacks, so the table can go at once, whether or not
    // the session was made.
    nghttp2_session_callbacks_del(callbacks);
    if (made != 0) {
        // Null keeps `Started()` false and leaves the destructor nothing to free.
        _session = nullptr;
        return false;
    }
    const nghttp2_settings_entry settings[] = {
        {NGHTTP2_SETTINGS_MAX_CONCURRENT_STREAMS, Limits::StreamsPerConnection},
        {NGHTTP2_SETTINGS_INITIAL_WINDOW_SIZE, static_cast<std::uint32_t>(Limits::StreamWindow)},
        {NGHTTP2_SETTINGS_MAX_HEADER_LIST_SIZE, static_cast<std::uint32_t>(Limits::HeaderListBytes)},
        {NGHTTP2_SETTINGS_HEADER_TABLE_SIZE, Limits::HeaderTableBytes},
        {NGHTTP2_SETTINGS_ENABLE_PUSH, 0},
    };
    // Both calls only queue what they have to send; it goes out when the session's output is next
    // taken. Stream 0 means the connection as a whole, whose window SETTINGS cannot change, hence
    // the second call. If either fails, the session stays set and the destructor frees it.
    return nghttp2_submit_settings(_session, NGHTTP2_FLAG_NONE, settings, std::size(settings)) == 0 &&
           nghttp2_session_set_local_window_size(_session, NGHTTP2_FLAG_NONE, 0, Limits::ConnectionWindow) == 0;
}

// Nothing is copied: the provider holds the stream's address, so the stream must neither move nor
// go while nghttp2 may still ask for its bytes.
nghttp2_data_provider Session::Answer(Stream& stream) {
    nghttp2_data_provider answer{};
    answer.source.ptr = &stream;
    answer.read_callback = AnswerBytes;
    return answer;
}

} // namespace Corvel::Server::Http2
