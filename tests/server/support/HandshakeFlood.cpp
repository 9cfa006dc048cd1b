#include "server/support/HandshakeFlood.h"

#include "server/support/BareClient.h"
#include "server/support/RawHttp2.h"
#include "wire/Rpc.h"
#include "wire/account.pb.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <unordered_map>
#include <unordered_set>

namespace Corvel::Server {
namespace {

using Clock = std::chrono::steady_clock;

/// Past it a handshake is let go: the server's own bound is shorter.
constexpr auto Patience = std::chrono::seconds(5);
/// The share of the process's open files that a flood takes, a quarter of it for handshakes under way.
constexpr double ShareOfOpenFiles = 0.6;

/// Trusts any certificate and offers HTTP/2, as a stranger's client would. Safe on any thread.
SSL_CTX* Context() {
    static SSL_CTX* const context = [] {
        auto* made = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_verify(made, SSL_VERIFY_NONE, nullptr);
        static constexpr unsigned char Protocols[] = {2, 'h', '2'};
        SSL_CTX_set_alpn_protos(made, Protocols, sizeof(Protocols));
        // Each handshake whole, as a flood that means to cost the server most would.
        SSL_CTX_set_session_cache_mode(made, SSL_SESS_CACHE_OFF);
        return made;
    }();
    return context;
}

/// A TCP connection under way from that address, or -1.
int StartConnect(const std::string& from, int port) {
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // The port is chosen at connect, for this server alone, so that many connections of one address never run out.
    const int late = 1;
    setsockopt(descriptor, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &late, sizeof(late));
    sockaddr_in source{.sin_family = AF_INET};
    inet_pton(AF_INET, from.c_str(), &source.sin_addr);
    sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (bind(descriptor, reinterpret_cast<const sockaddr*>(&source), sizeof(source)) != 0 ||
        (connect(descriptor, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) != 0 && errno != EINPROGRESS)) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

/// One step of a client's handshake: done, under way (what to wait for in `events`), or failed.
enum class Step { Done, Waits, Failed };
Step Shake(SSL* ssl, std::uint32_t& events) {
    const int result = SSL_do_handshake(ssl);
    if (result == 1) {
        return Step::Done;
    }
    switch (SSL_get_error(ssl, result)) {
    case SSL_ERROR_WANT_READ:
        events = EPOLLIN;
        return Step::Waits;
    case SSL_ERROR_WANT_WRITE:
        events = EPOLLOUT;
        return Step::Waits;
    default:
        ERR_clear_error();
        return Step::Failed;
    }
}

/// TLS writes to the sockets itself: a server that closes one must not end the process that floods it.
void IgnoreBrokenPipes() {
    static const bool ignored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)ignored;
}

SSL* NewClient(int descriptor) {
    auto* ssl = SSL_new(Context());
    SSL_set_fd(ssl, descriptor);
    SSL_set_connect_state(ssl);
    return ssl;
}

/// Whether the server has closed a connection that says nothing: what it sends (its session tickets) is dropped.
bool ServerClosed(int descriptor) {
    std::array<char, 4096> dropped{};
    for (;;) {
        const auto got = recv(descriptor, dropped.data(), dropped.size(), MSG_DONTWAIT);
        if (got > 0) {
            continue;
        }
        return got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    }
}

/// What a client that calls sends first: its preface and settings, then an Echo whole.
const std::string& EchoCall() {
    static const std::string bytes =
        std::string("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n") + RawHttp2::Encode(RawHttp2::Settings, 0, 0, {}) +
        RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, 1, Hpack().Call(Rpc::Echo.Path).Bytes()) +
        RawHttp2::Encode(RawHttp2::Data, RawHttp2::EndStream, 1, RawHttp2::GrpcMessage("", false));
    return bytes;
}

} // namespace

HandshakeFlood::HandshakeFlood(std::vector<std::string> from, int port, int perSecond, Kind kind)
    : _port(port), _perSecond(perSecond), _kind(kind) {
    IgnoreBrokenPipes();
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    _mostPerAddress = std::max<std::size_t>(8, std::size_t(double(limit.rlim_cur) * ShareOfOpenFiles) /
                                                   std::max<std::size_t>(1, from.size()));
    for (auto& address : from) {
        _threads.emplace_back([this, address = std::move(address)](std::stop_token stop) { Run(address, stop); });
    }
}

HandshakeFlood::~HandshakeFlood() {
    _threads.clear();
}

void HandshakeFlood::Run(const std::string& from, std::stop_token stop) {
    struct Shaking {
        SSL* Ssl;
        Clock::time_point Since;
    };
    const int ready = epoll_create1(EPOLL_CLOEXEC);
    std::unordered_map<int, Shaking> shaking;
    std::unordered_set<int> held;
    const auto forget = [&](int descriptor) {
        epoll_ctl(ready, EPOLL_CTL_DEL, descriptor, nullptr);
        close(descriptor);
    };
    const auto interval = std::chrono::nanoseconds(std::chrono::seconds(1)) / std::max(1, _perSecond);
    auto next = Clock::now();
    auto lookedAt = next;
    std::array<epoll_event, 256> events{};
    while (!stop.stop_requested()) {
        auto now = Clock::now();
        // At its pace whatever the server does, without a burst to catch up after a stall of the test's own.
        next = std::max(next, now - std::chrono::milliseconds(100));
        for (; next <= now; next += interval) {
            if (4 * shaking.size() >= _mostPerAddress || shaking.size() + held.size() >= _mostPerAddress) {
                continue;
            }
            const int descriptor = StartConnect(from, _port);
            if (descriptor < 0) {
                ++_failed;
                continue;
            }
            epoll_event event{.events = EPOLLOUT, .data = {.fd = descriptor}};
            epoll_ctl(ready, EPOLL_CTL_ADD, descriptor, &event);
            shaking.emplace(descriptor, Shaking{NewClient(descriptor), now});
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        const int count = epoll_wait(ready, events.data(), events.size(), int(std::clamp<long>(wait, 0, 10)));
        for (int at = 0; at < count; ++at) {
            const int descriptor = events[at].data.fd;
            if (const auto found = shaking.find(descriptor); found != shaking.end()) {
                std::uint32_t wanted = 0;
                auto step =
                    (events[at].events & (EPOLLERR | EPOLLHUP)) != 0 ? Step::Failed : Shake(found->second.Ssl, wanted);
                if (step == Step::Waits) {
                    epoll_event event{.events = wanted, .data = {.fd = descriptor}};
                    epoll_ctl(ready, EPOLL_CTL_MOD, descriptor, &event);
                    continue;
                }
                if (step == Step::Done && _kind == Kind::Calls &&
                    SSL_write(found->second.Ssl, EchoCall().data(), int(EchoCall().size())) <= 0) {
                    ERR_clear_error();
                    step = Step::Failed;
                }
                SSL_free(found->second.Ssl);
                shaking.erase(found);
                if (step == Step::Failed) {
                    ++_failed;
                    forget(descriptor);
                    continue;
                }
                ++_secured;
                held.insert(descriptor);
                epoll_event event{.events = EPOLLIN | EPOLLRDHUP, .data = {.fd = descriptor}};
                epoll_ctl(ready, EPOLL_CTL_MOD, descriptor, &event);
            } else if (ServerClosed(descriptor)) {
                ++_ended;
                held.erase(descriptor);
                forget(descriptor);
            }
        }
        now = Clock::now();
        if (now - lookedAt >= std::chrono::milliseconds(100)) {
            lookedAt = now;
            std::erase_if(shaking, [&](const auto& each) {
                if (now - each.second.Since < Patience) {
                    return false;
                }
                ++_failed;
                SSL_free(each.second.Ssl);
                forget(each.first);
                return true;
            });
        }
    }
    for (const auto& [descriptor, each] : shaking) {
        SSL_free(each.Ssl);
        close(descriptor);
    }
    for (const int descriptor : held) {
        close(descriptor);
    }
    close(ready);
}

std::optional<std::chrono::duration<double, std::milli>> TimeToSecure(const std::string& from, int port,
                                                                      std::chrono::milliseconds patience) {
    IgnoreBrokenPipes();
    const auto start = Clock::now();
    const auto until = start + patience;
    const int descriptor = StartConnect(from, port);
    if (descriptor < 0) {
        return std::nullopt;
    }
    auto* ssl = NewClient(descriptor);
    std::uint32_t wanted = EPOLLOUT;
    auto step = Step::Waits;
    while (step == Step::Waits) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd entry{.fd = descriptor, .events = short(wanted == EPOLLIN ? POLLIN : POLLOUT), .revents = 0};
        if (left <= 0 || poll(&entry, 1, int(left)) != 1 || (entry.revents & (POLLERR | POLLHUP)) != 0) {
            step = Step::Failed;
            break;
        }
        step = Shake(ssl, wanted);
    }
    const auto took = Clock::now() - start;
    SSL_free(ssl);
    close(descriptor);
    if (step != Step::Done) {
        return std::nullopt;
    }
    return took;
}

PlayerBesideAFlood TimeAPlayer(int port, const BareClient& player, const std::string& device,
                               std::chrono::milliseconds during) {
    Wire::AuthenticateDeviceRequest signIn;
    signIn.mutable_account()->set_id(device);
    PlayerBesideAFlood seen;
    for (const auto until = Clock::now() + during; Clock::now() < until;) {
        if (const auto took = TimeToSecure("127.0.0.1", port, std::chrono::seconds(3))) {
            seen.Connects.push_back(took->count());
        } else {
            ++seen.ConnectsFailed;
        }
        const auto start = Clock::now();
        seen.SignInsFailed += player.Try(Rpc::AuthenticateDevice, signIn) != StatusCode::Ok;
        seen.SignIns.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return seen;
}

} // namespace Corvel::Server
