#pragma once

#include <nghttp2/nghttp2.h>

namespace Corvel::Server::Http2 {

class Connection;
struct Stream;

/// One connection's HTTP/2 session in the library: the server's settings and the library's bounds, and the callbacks
/// through which the library tells the connection what arrived and what went out.
class Session {
public:
    Session() = default;
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// Starts the session once TLS is up, its settings the first thing it sends; false when the library cannot.
    bool Start(Connection& connection, nghttp2_mem* allocator);
    bool Started() const { return _session != nullptr; }
    nghttp2_session* Get() const { return _session; }

    /// The source of an answer's message, which the library takes from the connection as the windows let it out.
    static nghttp2_data_provider Answer(Stream& stream);

private:
    nghttp2_session* _session = nullptr;
};

} // namespace Corvel::Server::Http2
