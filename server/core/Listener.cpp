#include "server/core/Listener.h"

#include "server/core/Addresses.h"
#include "server/core/Attempts.h"
#include "server/core/Certificate.h"
#include "server/core/Descriptors.h"
#include "server/core/ListeningSocket.h"
#include "server/core/Options.h"
#include "server/core/Router.h"
#include "server/core/Settings.h"

#include <absl/synchronization/mutex.h>
#include <fmt/format.h>
#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/resource_quota.h>
#include <grpcpp/security/server_credentials.h>
#include <grpcpp/server.h>
#include <grpcpp/server_builder.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Corvel::Server {
namespace {

/// Calls take turns at the database; the other threads serve the network meanwhile, and hash passwords or wait for
/// their turn to, which takes at most six of them (see Passwords), so that two always answer the other calls.
constexpr int WorkerCount = 8;
constexpr int MaxRequestBytes = 4 << 20;
/// The calls that one connection has open at once: a client sends more only as these are answered, so that one
/// connection with a thousand calls keeps the others waiting behind no more than these.
constexpr int StreamsPerConnection = 32;
/// The new calls that the library may hand over at once before the admitting thread asks for more.
constexpr int CallsAwaited = 64;
/// How often the host is told again that an address had more calls at once than it may.
constexpr auto QuietBeforeSayingAgain = std::chrono::minutes(1);
constexpr auto ShutdownGrace = std::chrono::milliseconds(500);
/// The trailer of a refusal to be tried again soon: its seconds to wait.
constexpr const char* RetryAfterHeader = "retry-after";
/// The trailer that says why a call was refused, where the status alone does not.
constexpr const char* ReasonHeader = "reason";
/// How long the door waits for a connection before it looks whether it is to close.
constexpr int PollMilliseconds = 100;
/// Out of descriptors or memory, the door takes nothing for this long, rather than spin on what it cannot take.
constexpr auto Backoff = std::chrono::milliseconds(100);
/// How often the door looks which of the connections that it handed on the library has closed; while it is full it
/// looks again at every new connection, but not more often than the second.
constexpr auto SweepInterval = std::chrono::seconds(1);
constexpr auto FullSweepInterval = std::chrono::milliseconds(10);
/// Once this many connections have closed, the memory that they held is handed back to the system, as soon as no more
/// close or at least this often: the library frees it, but the C library keeps the freed pages for the next burst.
constexpr int ClosesBeforeTrim = 64;
constexpr auto TrimInterval = std::chrono::seconds(5);

std::shared_ptr<grpc::ServerCredentials> CredentialsFor(const Certificate& certificate) {
    grpc::SslServerCredentialsOptions tls;
    tls.pem_key_cert_pairs.push_back({certificate.KeyPem, certificate.CertificatePem});
    return grpc::SslServerCredentials(tls);
}

/// The calls that each address has in hand, from their start until they are answered, over all its connections.
class CallsInHand {
public:
    explicit CallsInHand(int perAddress) : _perAddress(perAddress) {}

    /// Counts a call of the address, unless it has as many as it may.
    bool Take(const std::string& address) {
        bool say = false;
        {
            const std::lock_guard lock(_mutex);
            auto& held = _held[address];
            if (held < _perAddress) {
                ++held;
                return true;
            }
            const auto now = std::chrono::steady_clock::now();
            say = _saidAt == std::chrono::steady_clock::time_point() || now - _saidAt >= QuietBeforeSayingAgain;
            _saidAt = say ? now : _saidAt;
        }
        if (say) {
            fmt::print(stderr,
                       "corvel-server: the backend answers busy to calls of an address past {} at once, the "
                       "max_calls_per_address of server.conf\n",
                       _perAddress);
        }
        return false;
    }

    void Release(const std::string& address) {
        const std::lock_guard lock(_mutex);
        const auto held = _held.find(address);
        if (held != _held.end() && --held->second <= 0) {
            _held.erase(held);
        }
    }

private:
    const int _perAddress;
    std::mutex _mutex;
    std::unordered_map<std::string, int> _held;
    std::chrono::steady_clock::time_point _saidAt;
};

/// One call on its way through the completion queue, which owns it between steps.
struct Exchange {
    enum class Step { Accepting, Reading, Finishing };

    Exchange() = default;
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;
    ~Exchange() {
        if (CountedIn) {
            CountedIn->Release(Address);
        }
    }

    Step Waiting = Step::Accepting;
    grpc::GenericServerContext Context;
    grpc::GenericServerAsyncReaderWriter Stream{&Context};
    grpc::ByteBuffer Message;
    /// Where the call is counted among its address's, until it is answered.
    CallsInHand* CountedIn = nullptr;
    std::string Address;
};

std::string_view HeaderOf(const grpc::ServerContext& context, const char* name) {
    const auto header = context.client_metadata().find(name);
    if (header == context.client_metadata().end()) {
        return {};
    }
    return {header->second.data(), header->second.size()};
}

std::optional<std::string> BodyOf(const grpc::ByteBuffer& message) {
    grpc::Slice bytes;
    if (!message.DumpToSingleSlice(&bytes).ok()) {
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

class Listener::Workers {
public:
    Workers(const Settings& settings, const Certificate& certificate, const Router& router)
        : _router(router), _inHand(settings.MaxCallsPerAddress) {
        // Debian builds the library's mutexes with their lock-order checks on, which take one lock of the whole
        // process at every lock of every mutex: past a thousand connections that alone queued every call for a second.
        absl::SetMutexDeadlockDetectionMode(absl::OnDeadlockCycle::kIgnore);
        grpc::ServerBuilder builder;
        // The door accepts the connections; the library makes them secure and serves them.
        _acceptor = builder.experimental().AddExternalConnectionAcceptor(
            grpc::ServerBuilder::experimental_type::ExternalConnectionType::FROM_FD, CredentialsFor(certificate));
        builder.AddChannelArgument(GRPC_ARG_SERVER_HANDSHAKE_TIMEOUT_MS, HandshakeSeconds * 1000);
        builder.AddChannelArgument(GRPC_ARG_MAX_CONCURRENT_STREAMS, StreamsPerConnection);
        // Past it, the library reads less at a time and closes idle connections first.
        _quota.Resize(static_cast<size_t>(settings.ConnectionMemoryMb) << 20);
        builder.SetResourceQuota(_quota);
        builder.SetMaxReceiveMessageSize(MaxRequestBytes);
        builder.RegisterAsyncGenericService(&_service);
        _queue = builder.AddCompletionQueue();
        _arrivals = builder.AddCompletionQueue();
        _server = builder.BuildAndStart();
        if (!_server) {
            throw std::runtime_error("The backend cannot start its service");
        }
        for (int call = 0; call < CallsAwaited; ++call) {
            AcceptNext();
        }
        _threads.emplace_back([this] { Admit(); });
        for (int worker = 0; worker < WorkerCount; ++worker) {
            _threads.emplace_back([this] { Work(); });
        }
    }

    ~Workers() {
        {
            const std::lock_guard lock(_acceptMutex);
            _accepting = false;
        }
        _server->Shutdown(std::chrono::system_clock::now() + ShutdownGrace);
        CloseQueue();
        _threads.clear();
        _server.reset();
    }

    /// Serves a connection that the door accepted; from here on it is the library's to close.
    void Take(int listening, int descriptor) {
        grpc::experimental::ExternalConnectionAcceptor::NewConnectionParameters connection;
        connection.listener_fd = listening;
        connection.fd = descriptor;
        _acceptor->HandleNewConnection(&connection);
    }

private:
    void CloseQueue() {
        const std::lock_guard lock(_queueMutex);
        _isQueueOpen = false;
        _queue->Shutdown();
        _arrivals->Shutdown();
    }

    /// The library aborts on a step that starts after the queue has closed, so a call that comes too late is dropped.
    template <class StartStep>
    void HandBack(std::unique_ptr<Exchange> exchange, StartStep start) {
        const std::shared_lock lock(_queueMutex);
        if (_isQueueOpen) {
            start(*exchange.release());
        }
    }

    void AcceptNext() {
        const std::lock_guard lock(_acceptMutex);
        if (_accepting) {
            auto* exchange = std::make_unique<Exchange>().release();
            _service.RequestCall(&exchange->Context, &exchange->Stream, _queue.get(), _arrivals.get(), exchange);
        }
    }

    /// Takes each call as it comes, on a thread of its own, so that a call is counted among its address's, or refused,
    /// at once rather than after the answers of those that came before it.
    void Admit() {
        void* tag = nullptr;
        bool ok = false;
        while (_arrivals->Next(&tag, &ok)) {
            std::unique_ptr<Exchange> exchange(static_cast<Exchange*>(tag));
            if (!ok) {
                continue;
            }
            AcceptNext();
            if (Count(*exchange)) {
                HandBack(std::move(exchange), Read);
            } else {
                HandBack(std::move(exchange), [](Exchange& refused) {
                    Finish(refused, {StatusCode::Unavailable, BusyText, RefusalReason::Busy});
                });
            }
        }
    }

    void Work() {
        void* tag = nullptr;
        bool ok = false;
        while (_queue->Next(&tag, &ok)) {
            std::unique_ptr<Exchange> exchange(static_cast<Exchange*>(tag));
            if (exchange->Waiting == Exchange::Step::Reading) {
                const auto reply = Answer(*exchange, ok);
                HandBack(std::move(exchange), [&reply](Exchange& answered) { Finish(answered, reply); });
            }
        }
    }

    /// Whether the call is taken, counted among its address's; else its address has as many in hand as it may.
    bool Count(Exchange& exchange) {
        auto address = Attempts::NetworkOfPeer(exchange.Context.peer());
        if (!_inHand.Take(address)) {
            return false;
        }
        exchange.Address = std::move(address);
        exchange.CountedIn = &_inHand;
        return true;
    }

    static void Read(Exchange& exchange) {
        exchange.Waiting = Exchange::Step::Reading;
        exchange.Stream.Read(&exchange.Message, &exchange);
    }

    RawReply Answer(const Exchange& exchange, bool received) const {
        auto body = received ? BodyOf(exchange.Message) : std::nullopt;
        if (!body) {
            return {StatusCode::Internal, "The call carried no readable request."};
        }
        const auto& context = exchange.Context;
        const auto peer = context.peer();
        return _router.Dispatch({context.method(), HeaderOf(context, "authorization"), peer, std::move(*body)});
    }

    static void Finish(Exchange& exchange, const RawReply& reply) {
        exchange.Waiting = Exchange::Step::Finishing;
        // Either trailer tells the client that the server answered, where the transport's own UNAVAILABLE found nobody
        // there; a busy server also says when to try again.
        if (reply.Reason == RefusalReason::Busy) {
            exchange.Context.AddTrailingMetadata(RetryAfterHeader, "1");
        }
        if (reply.Reason != RefusalReason::None) {
            exchange.Context.AddTrailingMetadata(ReasonHeader, ReasonWord(reply.Reason));
        }
        if (reply.Code != StatusCode::Ok) {
            exchange.Stream.Finish({static_cast<grpc::StatusCode>(reply.Code), reply.Body}, &exchange);
            return;
        }
        const grpc::Slice bytes(reply.Body);
        exchange.Message = grpc::ByteBuffer(&bytes, 1);
        exchange.Stream.WriteAndFinish(exchange.Message, {}, grpc::Status::OK, &exchange);
    }

    const Router& _router;
    CallsInHand _inHand;
    grpc::ResourceQuota _quota{"backend"};
    std::unique_ptr<grpc::experimental::ExternalConnectionAcceptor> _acceptor;
    grpc::AsyncGenericService _service;
    /// The answers' steps, which the workers take in turn.
    std::unique_ptr<grpc::ServerCompletionQueue> _queue;
    /// New calls, which the admitting thread takes.
    std::unique_ptr<grpc::ServerCompletionQueue> _arrivals;
    std::unique_ptr<grpc::Server> _server;
    std::mutex _acceptMutex;
    bool _accepting = true;
    std::shared_mutex _queueMutex;
    bool _isQueueOpen = true;
    std::vector<std::jthread> _threads;
};

/// The backend's port: it takes each connection, keeps it while the open files and the bounds of server.conf allow, and
/// hands it to the library, which closes it when it ends. It cannot see that close, so it tells by the descriptor's
/// file now and then which of those it handed on are still open.
class Listener::Door {
public:
    struct Bounds {
        int Connections = 0;
        int PerAddress = 0;
    };

    Door(const std::string& host, int port, Bounds bounds, Workers& workers)
        : _host(host), _bounds(bounds), _workers(workers), _socket(OpenListeningSocket(host, port, "backend")) {
        _port = LocalPort(_socket);
        _thread = std::jthread([this] { Serve(); });
    }

    ~Door() {
        _stopping = true;
        _thread.join();
        close(_socket);
    }

    int Port() const { return _port; }

private:
    using Clock = std::chrono::steady_clock;

    struct Kept {
        ino_t File = 0;
        std::string Address;
    };

    void Serve() {
        while (!_stopping) {
            pollfd ready{.fd = _socket, .events = POLLIN, .revents = 0};
            if (poll(&ready, 1, PollMilliseconds) > 0) {
                AcceptAll();
            }
            if (Clock::now() - _sweptAt >= SweepInterval) {
                Sweep();
            }
        }
    }

    void AcceptAll() {
        while (!_stopping) {
            sockaddr_storage peer{};
            socklen_t length = sizeof(peer);
            const int descriptor =
                accept4(_socket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (descriptor >= 0) {
                if (Keep(descriptor, peer)) {
                    _workers.Take(_socket, descriptor);
                } else {
                    close(descriptor);
                }
                continue;
            }
            switch (errno) {
            case EINTR:
            case ECONNABORTED:
                continue;
            case EAGAIN:
                return;
            case EMFILE:
            case ENFILE:
            case ENOBUFS:
            case ENOMEM:
                // What waits in the queue is taken once some connections have gone.
                Descriptors::SayRefused("The backend", "the process has no open files left; raise their limit");
                std::this_thread::sleep_for(Backoff);
                return;
            default:
                Reopen();
                return;
            }
        }
    }

    /// Whether the connection may stay, counted under its address if so.
    bool Keep(int descriptor, const sockaddr_storage& peer) {
        if (!Descriptors::HaveRoom()) {
            Descriptors::SayRefused("The backend",
                                    fmt::format("the process has fewer than {} of its {} open files left; raise their "
                                                "limit",
                                                Descriptors::Reserve(), Descriptors::Limit()));
            return false;
        }
        if (std::ssize(_kept) >= _bounds.Connections && SweepWhileFull() && std::ssize(_kept) >= _bounds.Connections) {
            Descriptors::SayRefused("The backend", fmt::format("it holds {} connections, the max_connections of "
                                                               "server.conf",
                                                               _bounds.Connections));
            return false;
        }
        auto address = AddressKey(peer);
        // However many one address is allowed, it never takes more than half of what the open files leave.
        const int perAddress =
            std::max(1, std::min(_bounds.PerAddress, (Descriptors::Limit() - Descriptors::Reserve()) / 2));
        if (HeldBy(address) >= perAddress && SweepWhileFull() && HeldBy(address) >= perAddress) {
            Descriptors::SayRefused("The backend", fmt::format("one address holds {} connections, the most that "
                                                               "max_connections_per_address and the open files allow",
                                                               perAddress));
            return false;
        }
        const int noDelay = 1;
        setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
        struct stat file{};
        fstat(descriptor, &file);
        // A descriptor of the same number that was kept before has closed since.
        if (const auto earlier = _kept.find(descriptor); earlier != _kept.end()) {
            Forget(earlier);
        }
        ++_perAddress[address];
        _kept.emplace(descriptor, Kept{file.st_ino, std::move(address)});
        return true;
    }

    int HeldBy(const std::string& address) const {
        const auto held = _perAddress.find(address);
        return held == _perAddress.end() ? 0 : held->second;
    }

    /// Sweeps unless it just did; true either way, for the condition that it stands in.
    bool SweepWhileFull() {
        if (Clock::now() - _sweptAt >= FullSweepInterval) {
            Sweep();
        }
        return true;
    }

    void Sweep() {
        _sweptAt = Clock::now();
        int closed = 0;
        for (auto kept = _kept.begin(); kept != _kept.end();) {
            struct stat file{};
            if (fstat(kept->first, &file) == 0 && file.st_ino == kept->second.File) {
                ++kept;
            } else {
                kept = Forget(kept);
                ++closed;
            }
        }
        _closedSinceTrim += closed;
        // Once a wave of closes is over, or now and then while they go on.
        const bool waveOver = closed == 0;
        if (_closedSinceTrim >= ClosesBeforeTrim && (waveOver || _sweptAt - _trimmedAt >= TrimInterval)) {
            _closedSinceTrim = 0;
            _trimmedAt = _sweptAt;
            malloc_trim(0);
        }
    }

    std::unordered_map<int, Kept>::iterator Forget(std::unordered_map<int, Kept>::iterator kept) {
        const auto held = _perAddress.find(kept->second.Address);
        if (held != _perAddress.end() && --held->second <= 0) {
            _perAddress.erase(held);
        }
        return _kept.erase(kept);
    }

    /// The socket failed in a way that no connection explains: a new one takes its place, on the same port, as soon
    /// as it can.
    void Reopen() {
        fmt::print(stderr, "corvel-server: the backend's port failed ({}), and is opened again\n",
                   std::strerror(errno));
        close(_socket);
        while (!_stopping) {
            try {
                _socket = OpenListeningSocket(_host, _port, "backend");
                return;
            } catch (const std::exception&) {
                std::this_thread::sleep_for(Backoff);
            }
        }
        _socket = -1;
    }

    std::string _host;
    Bounds _bounds;
    Workers& _workers;
    int _socket = -1;
    int _port = 0;
    std::atomic<bool> _stopping = false;
    // The door's thread's own.
    std::unordered_map<int, Kept> _kept;
    std::unordered_map<std::string, int> _perAddress;
    Clock::time_point _sweptAt;
    Clock::time_point _trimmedAt;
    int _closedSinceTrim = 0;
    std::jthread _thread;
};

Listener::Listener(const Options& options, const Settings& settings, const Certificate& certificate,
                   const Router& router) {
    _workers = std::make_unique<Workers>(settings, certificate, router);
    _door = std::make_unique<Door>(
        options.Host, options.Port,
        Door::Bounds{.Connections = settings.MaxConnections, .PerAddress = settings.MaxConnectionsPerAddress},
        *_workers);
    _port = _door->Port();
    _url = fmt::format("https://{}:{}", HostPart(options.PublicHost), _port);
}

Listener::~Listener() = default;

} // namespace Corvel::Server
