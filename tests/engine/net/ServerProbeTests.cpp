#include "engine/net/ServerProbe.h"
#include "engine/net/Tls.h"
#include "support/EngineTest.h"

#include <fmt/format.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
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

/// A server secured by a certificate of its own, which answers every call to one path, and counts them.
class SecuredServer {
public:
    SecuredServer() {
        const Tls::KeyPair pair = Tls::MakeSelfSigned({"127.0.0.1"});
        _pin = Tls::Fingerprint(pair.CertificatePem).value();
        std::filesystem::create_directories(_folder);
        std::ofstream(_folder / "cert.pem") << pair.CertificatePem;
        std::ofstream(_folder / "key.pem") << pair.KeyPem;
        _server.emplace((_folder / "cert.pem").c_str(), (_folder / "key.pem").c_str());
        _server->Post("/probe", [this](const httplib::Request&, httplib::Response& response) {
            ++_calls;
            response.status = 200;
        });
        _port = _server->bind_to_any_port("127.0.0.1");
        _thread = std::jthread([this] { _server->listen_after_bind(); });
        while (!_server->is_running()) {
            std::this_thread::yield();
        }
    }
    ~SecuredServer() {
        _server->stop();
        _thread.join();
        std::filesystem::remove_all(_folder);
    }

    ServerQuestion Question(std::optional<std::string> pin) const {
        return {.Address = fmt::format("127.0.0.1:{}", _port), .Pin = std::move(pin), .Path = "/probe"};
    }
    const std::string& Pin() const { return _pin; }
    int Calls() const { return _calls; }

private:
    std::filesystem::path _folder = std::filesystem::temp_directory_path() / fmt::format("corvel-probe-{}", ::getpid());
    std::optional<httplib::SSLServer> _server;
    int _port = 0;
    std::string _pin;
    std::atomic<int> _calls = 0;
    std::jthread _thread;
};

ServerQuestion At(const std::string& address) {
    return {.Address = address, .Path = "/probe"};
}

using ServerProbeTest = EngineTest;

TEST_F(ServerProbeTest, AServerAnswersTheCallOverAConnectionSecuredByItsPin) {
    const SecuredServer server;
    EXPECT_TRUE(Await(ServerProbe::AnswersAsync(server.Question(server.Pin()), 2s)));
    EXPECT_EQ(server.Calls(), 1);
    // Without a pin the first certificate met is taken; another one than the pin's is not.
    EXPECT_TRUE(Await(ServerProbe::AnswersAsync(server.Question(std::nullopt), 2s)));
    EXPECT_FALSE(Await(ServerProbe::AnswersAsync(server.Question(std::string(64, 'a')), 2s)));
    EXPECT_EQ(server.Calls(), 2) << "the call went to a server that showed another certificate";
}

TEST_F(ServerProbeTest, NothingThereIsNoAnswer) {
    // Bound and not listening: the connection is refused, as with nothing there.
    const Listener closed(std::nullopt);
    EXPECT_FALSE(Await(ServerProbe::AnswersAsync(At(closed.Address()), 2s)));
    for (const char* address : {"127.0.0.1", "127.0.0.1:0", "127.0.0.1:70000", ""}) {
        EXPECT_FALSE(Await(ServerProbe::AnswersAsync(At(address), 2s))) << address;
    }
}

// One that takes the connection and says nothing, as a server that has hung does, used to pass for one that runs.
TEST_F(ServerProbeTest, AServerThatSaysNothingIsGivenUpOnAfterTheTime) {
    Listener taking(16);
    Listener silent(0);
    silent.Fill();
    for (const Listener* each : {&taking, &silent}) {
        const auto began = std::chrono::steady_clock::now();
        EXPECT_FALSE(Await(ServerProbe::AnswersAsync(At(each->Address()), 300ms)));
        const auto waited = std::chrono::steady_clock::now() - began;
        EXPECT_GE(waited, 250ms);
        EXPECT_LT(waited, 3s);
    }
}

} // namespace
} // namespace Corvel
