#include "engine/net/ServerProbe.h"
#include "support/EngineTest.h"

#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Corvel {
namespace {

using namespace std::chrono_literals;

/// A loopback socket that listens with room for `backlog` waiting connections, or, with none, is only bound.
class Listener {
public:
    explicit Listener(std::optional<int> backlog) : _socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t length = sizeof address;
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        if (backlog) {
            ::listen(_socket, *backlog);
        }
    }
    ~Listener() {
        for (const int each : _waiting) {
            ::close(each);
        }
        ::close(_socket);
    }

    std::string Address() const { return fmt::format("127.0.0.1:{}", _port); }

    /// Connections that nobody accepts, until the queue is full and the system drops the next one's first packet, as
    /// a host that has gone silent does.
    void Fill() {
        for (int each = 0; each < 4; ++each) {
            const int waiting = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(_port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
            ::connect(waiting, reinterpret_cast<sockaddr*>(&address), sizeof address);
            _waiting.push_back(waiting);
        }
        ::usleep(100'000);
    }

private:
    int _socket;
    int _port = 0;
    std::vector<int> _waiting;
};

using ServerProbeTest = EngineTest;

TEST_F(ServerProbeTest, AnswersWhetherAServerTakesTheConnection) {
    const Listener running(16);
    EXPECT_TRUE(Await(ServerProbe::AnswersAsync(running.Address(), 2s)));
    // Bound and not listening: the connection is refused, as with nothing there.
    const Listener closed(std::nullopt);
    EXPECT_FALSE(Await(ServerProbe::AnswersAsync(closed.Address(), 2s)));
    for (const char* address : {"127.0.0.1", "127.0.0.1:0", "127.0.0.1:70000", ""}) {
        EXPECT_FALSE(Await(ServerProbe::AnswersAsync(address, 2s))) << address;
    }
}

TEST_F(ServerProbeTest, ASilentServerIsGivenUpOnAfterTheTime) {
    Listener silent(0);
    silent.Fill();
    const auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(Await(ServerProbe::AnswersAsync(silent.Address(), 300ms)));
    const auto waited = std::chrono::steady_clock::now() - began;
    EXPECT_GE(waited, 250ms);
    EXPECT_LT(waited, 3s);
}

} // namespace
} // namespace Corvel
