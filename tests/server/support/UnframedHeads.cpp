#include "server/support/UnframedHeads.h"

#include "server/support/Flood.h"

#include <fmt/format.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace Corvel::Server {

std::vector<std::string> UnframedHeads(int port) {
    const std::string host = fmt::format("Host: 127.0.0.1:{}\r\n", port);
    const std::string post = "POST /push-analytics-v2 HTTP/1.1\r\n" + host + "Content-Type: application/json\r\n";
    std::string lines;
    for (int line = 0; lines.size() < 60 * 1024; ++line) {
        lines += fmt::format("X-Line-{}: {}\r\n", line, std::string(40, 'x'));
    }
    return {
        post + "Content-Length:\r\n\r\n",
        post + "Content-Length : 100\r\n\r\n",
        post + "Transfer-Encoding : chunked\r\n\r\n",
        post + "Transfer-Encoding: identity\r\n\r\n",
        "GET /api/settings?user_id=u1 HTTP/1.1\r\n" + host + lines + "\r\n",
        "GET /api/settings?user_id=u1 HTTP/1.1\r\n" + host + "Host : elsewhere.example\r\n\r\n",
    };
}

UnframedSenders::UnframedSenders(const std::string& from, int port, int each) {
    for (const auto& head : UnframedHeads(port)) {
        for (int copy = 0; copy < each; ++copy) {
            _senders.emplace_back([this, from, port, head] {
                while (!_stopping) {
                    const int connection = ConnectFrom(from, port);
                    if (connection < 0) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        continue;
                    }
                    send(connection, head.data(), head.size(), MSG_NOSIGNAL);
                    ++_sent;
                    // Until the server answers and lets it go, or the senders go.
                    bool answered = false;
                    for (bool closed = false; !closed && !_stopping;) {
                        pollfd ready{.fd = connection, .events = POLLIN, .revents = 0};
                        if (poll(&ready, 1, 100) <= 0) {
                            continue;
                        }
                        char bytes[4096];
                        const ssize_t got = recv(connection, bytes, sizeof(bytes), MSG_DONTWAIT);
                        answered = answered || got > 0;
                        closed = got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR);
                    }
                    _answered += answered;
                    close(connection);
                    // A moment before the next, so that the connections that the server closed, each kept a minute
                    // in TIME_WAIT, stay far from what a machine keeps.
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            });
        }
    }
}

UnframedSenders::~UnframedSenders() {
    _stopping = true;
}

} // namespace Corvel::Server
