#include "server/rooms/RoomListener.h"

#include "engine/net/Tls.h"
#include "server/core/Descriptors.h"
#include "server/core/ListeningSocket.h"
#include "server/core/Standing.h"
#include "server/core/WhoGivesWay.h"
#include "server/rooms/RoomHub.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace Corvel::Server {
namespace {

constexpr auto SweepInterval = std::chrono::milliseconds(500);
/// Well inside a tick of the match, so that the relay confirms each on time.
constexpr auto RelayInterval = std::chrono::milliseconds(4);
/// A client that has not finished its handshake by then is let go.
constexpr auto HandshakeTimeout = std::chrono::seconds(5);
/// A member whose connection takes nothing of what is waiting for it for this long is let go.
constexpr auto SendTimeout = std::chrono::seconds(10);
/// What the workers may hold for one connection.
constexpr int MaxJobsPerConnection = 16;
constexpr int Workers = 2;
constexpr std::size_t ReadChunk = 16 * 1024;
/// A signed-in member's message of this size or more is read on the large messages' worker: it takes longer than a
/// turn of the serving thread should.
constexpr std::size_t LargeMessageBytes = ReadChunk;
constexpr int LargeMessageWorkers = 1;
/// What may wait to be written to one member; a member that falls this far behind is disconnected.
constexpr std::size_t MaxQueuedBytes = 16u << 20;

/// What one pass of the serving thread accepts at most before it reads what the others sent: a crowd that comes back
/// as fast as it is ended would otherwise hold it at the door, and nobody's handshake or message would be read.
constexpr int AcceptsPerPass = 64;

/// Out of descriptors or memory, the listener takes no connection for this long, rather than spin on what it cannot
/// take.
constexpr auto AcceptBackoff = std::chrono::milliseconds(100);

/// A member's ping, which says only that its game is there: a member that sends nothing else is not in play.
bool IsPing(std::string_view message) {
    return message.size() <= 32 && message.find(R"("ping")") != std::string_view::npos;
}

} // namespace

class RoomListener::Connection final : public RoomPeer {
public:
    /// The listener listed it as it was accepted, at `acceptedAt`, among those that wait and those it holds.
    Connection(RoomListener& owner, int descriptor, std::uint64_t serial, SSL* ssl, std::string address,
               std::chrono::steady_clock::time_point acceptedAt)
        : Descriptor(descriptor),
          Serial(serial),
          Ssl(ssl),
          AcceptedAt(acceptedAt),
          LastProgress(AcceptedAt),
          _owner(owner),
          _waiting(owner._waiting),
          _all(owner._all),
          _source(std::move(address)) {}
    ~Connection() override {
        Forget();
        SSL_free(Ssl);
    }

    /// Queues the message; never waits for the network.
    void Deliver(const std::string& message) override {
        const std::lock_guard lock(_mutex);
        if (_ended || _aborting) {
            return;
        }
        _queuedBytes += message.size();
        if (_queuedBytes + WrittenBytes > MaxQueuedBytes) {
            _aborting = true;
            _queue.clear();
        } else {
            _queue.push_back(message);
        }
        _owner.Wake(Descriptor);
    }

    /// What was queued before is still written, then the connection ends.
    void Close() override {
        const std::lock_guard lock(_mutex);
        if (!_ended) {
            _closing = true;
            _owner.Wake(Descriptor);
        }
    }

    std::string Source() const override { return _source; }

    /// Within the hub's answer to the sign-in, on the worker, with the standing that its session showed. Of the
    /// account's connections past its bound, the one of least standing gives way: the one that called least lately.
    void SignedIn(const std::string& userId, Standing::Level level) override {
        SignedInFlag = true;
        StopWaiting();
        _all->SignedIn(Serial, userId, level);
        while (_all->HeldByAccount(userId) > MaxConnectionsPerAccount) {
            _owner.GiveWayLater(_all->TakeOutOfAccount(userId));
        }
    }

    /// What the hub queued, and whether the connection is to end at once or once that is written.
    struct Taken {
        std::deque<std::string> Messages;
        bool Abort = false;
        bool Close = false;
    };
    Taken Take() {
        const std::lock_guard lock(_mutex);
        Taken taken{std::exchange(_queue, {}), _aborting, _closing};
        _queuedBytes = 0;
        return taken;
    }

    /// After this, nothing the hub sends reaches the listener.
    void MarkEnded() {
        const std::lock_guard lock(_mutex);
        _ended = true;
        _queue.clear();
    }

    using Clock = std::chrono::steady_clock;

    // The serving thread's own.
    const int Descriptor;
    const std::uint64_t Serial;
    SSL* const Ssl;
    bool IsSecure = false;
    int Id = 0;
    Clock::time_point AcceptedAt;
    Clock::time_point LastProgress;
    std::string Received;
    /// Encrypted, waiting for the socket to take it.
    std::string Outgoing;
    bool WatchesWrites = false;
    bool ClosesWhenWritten = false;

    /// What waits in `Outgoing`, for the hub's bound.
    std::atomic<std::size_t> WrittenBytes = 0;
    std::atomic<bool> SignedInFlag = false;
    /// Messages that wait for a worker or are in its hands.
    std::atomic<int> Jobs = 0;

    /// Keeps a message for a worker: true when none was kept before, and the connection is to be handed to one.
    bool Hold(std::string message) {
        const std::lock_guard lock(_heldMutex);
        _held.push_back(std::move(message));
        return _held.size() == 1;
    }
    /// The oldest message kept. It stays kept until it is handled, so that no other worker takes the connection
    /// meanwhile: two at once would answer its messages out of their order.
    std::string OldestHeld() {
        const std::lock_guard lock(_heldMutex);
        return _held.front();
    }
    /// False when no more are kept, and the worker lets the connection go.
    bool Handled() {
        const std::lock_guard lock(_heldMutex);
        _held.pop_front();
        return !_held.empty();
    }

    /// It no longer waits to sign in.
    void StopWaiting() { _waiting->Remove(Serial); }
    /// It was ended for a bound, and its source is remembered for it.
    void GaveWay() {
        _waiting->GaveWay(Serial);
        _all->GaveWay(Serial);
    }
    /// It gives way to nobody any more.
    void Forget() {
        StopWaiting();
        _all->Remove(Serial);
    }
    /// It sent something other than a ping.
    void Active() { _all->Active(Serial); }

private:
    RoomListener& _owner;
    std::shared_ptr<WhoGivesWay> _waiting;
    std::shared_ptr<WhoGivesWay> _all;
    const std::string _source;
    std::mutex _heldMutex;
    std::deque<std::string> _held;
    std::mutex _mutex;
    std::deque<std::string> _queue;
    std::size_t _queuedBytes = 0;
    bool _closing = false;
    bool _aborting = false;
    bool _ended = false;
};

RoomListener::RoomListener(RoomHub& hub, const std::string& host, int port, const Tls::ServerContext& tls,
                           Bounds bounds, const Standing* standing)
    : _hub(hub),
      _tls(tls),
      _bounds(bounds),
      _waiting(std::make_shared<WhoGivesWay>(standing)),
      _all(std::make_shared<WhoGivesWay>(standing)) {
    _socket = OpenListeningSocket(host, port, "room service");
    _events = epoll_create1(EPOLL_CLOEXEC);
    _wakeup = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (_events < 0 || _wakeup < 0) {
        close(_socket);
        throw std::runtime_error(fmt::format("The room service cannot listen on {} port {}", host, port));
    }
    _port = LocalPort(_socket);
    epoll_event listenEvent{.events = EPOLLIN, .data = {.fd = _socket}};
    epoll_ctl(_events, EPOLL_CTL_ADD, _socket, &listenEvent);
    epoll_event wakeEvent{.events = EPOLLIN, .data = {.fd = _wakeup}};
    epoll_ctl(_events, EPOLL_CTL_ADD, _wakeup, &wakeEvent);
    _server = std::thread([this] { Serve(); });
    for (int index = 0; index < Workers; ++index) {
        _workers.emplace_back([this] { Work(_jobs); });
    }
    for (int index = 0; index < LargeMessageWorkers; ++index) {
        _workers.emplace_back([this] { Work(_largeJobs); });
    }
    _sweeper = std::thread([this] { Sweep(); });
    _ticker = std::thread([this] { Tick(); });
}

RoomListener::~RoomListener() {
    _stopping = true;
    Wake(-1);
    _jobs.Close();
    _largeJobs.Close();
    _server.join();
    for (auto& worker : _workers) {
        worker.join();
    }
    _sweeper.join();
    _ticker.join();
    while (!_connections.empty()) {
        End(_connections.begin()->second);
    }
    close(_wakeup);
    close(_events);
    close(_socket);
}

void RoomListener::GiveWayLater(std::optional<std::uint64_t> serial) {
    if (!serial) {
        return;
    }
    {
        const std::lock_guard lock(_wakeMutex);
        _givingWay.push_back(*serial);
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(_wakeup, &one, sizeof(one));
}

void RoomListener::Wake(int descriptor) {
    {
        const std::lock_guard lock(_wakeMutex);
        _woken.push_back(descriptor);
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(_wakeup, &one, sizeof(one));
}

void RoomListener::Serve() {
    std::vector<epoll_event> ready(256);
    auto lastExpiry = std::chrono::steady_clock::now();
    while (!_stopping) {
        const int count = epoll_wait(_events, ready.data(), static_cast<int>(ready.size()), 100);
        for (int index = 0; index < count; ++index) {
            const int descriptor = ready[static_cast<std::size_t>(index)].data.fd;
            const auto flags = ready[static_cast<std::size_t>(index)].events;
            if (descriptor == _socket) {
                AcceptAll();
                continue;
            }
            if (descriptor == _wakeup) {
                std::uint64_t value = 0;
                [[maybe_unused]] const auto read = ::read(_wakeup, &value, sizeof(value));
                std::vector<int> woken;
                std::vector<std::uint64_t> givingWay;
                {
                    const std::lock_guard lock(_wakeMutex);
                    woken.swap(_woken);
                    givingWay.swap(_givingWay);
                }
                for (const auto serial : givingWay) {
                    GiveWay(serial);
                }
                std::ranges::sort(woken);
                const auto [first, last] = std::ranges::unique(woken);
                woken.erase(first, last);
                for (const int which : woken) {
                    if (const auto found = _connections.find(which); found != _connections.end()) {
                        Flush(found->second);
                    }
                }
                continue;
            }
            const auto found = _connections.find(descriptor);
            if (found == _connections.end()) {
                continue;
            }
            const auto connection = found->second;
            if (flags & (EPOLLIN | EPOLLHUP | EPOLLERR)) {
                ReadFrom(connection);
            }
            if (_connections.contains(descriptor)) {
                Flush(connection);
            }
        }
        if (const auto now = std::chrono::steady_clock::now(); now - lastExpiry >= std::chrono::milliseconds(100)) {
            lastExpiry = now;
            Expire();
        }
        ResumeAcceptingWhenDue();
    }
}

void RoomListener::AcceptAll() {
    for (int accepted = 0; accepted < AcceptsPerPass; ++accepted) {
        sockaddr_storage peer{};
        socklen_t length = sizeof(peer);
        const int descriptor =
            accept4(_socket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                Descriptors::SayRefused("The room service", "the process has no open files left; raise their limit");
                PauseAccepting();
            }
            return;
        }
        auto address = AddressKey(peer);
        const auto serial = _nextSerial++;
        const auto acceptedAt = std::chrono::steady_clock::now();
        if (!Admit(serial, address, acceptedAt)) {
            // At once, with a reset: it holds nothing of the service's, not even a closing socket's state.
            const linger now{.l_onoff = 1, .l_linger = 0};
            setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &now, sizeof(now));
            close(descriptor);
            continue;
        }
        const int noDelay = 1;
        setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
        SSL* ssl = SSL_new(static_cast<SSL_CTX*>(_tls.Native()));
        SSL_set_bio(ssl, BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
        SSL_set_accept_state(ssl);
        auto connection = std::make_shared<Connection>(*this, descriptor, serial, ssl, std::move(address), acceptedAt);
        epoll_event event{.events = EPOLLIN, .data = {.fd = descriptor}};
        epoll_ctl(_events, EPOLL_CTL_ADD, descriptor, &event);
        _connections.emplace(descriptor, std::move(connection));
        _descriptors.emplace(serial, descriptor);
    }
}

bool RoomListener::Admit(std::uint64_t serial, const std::string& address, std::chrono::steady_clock::time_point now) {
    const auto sayGivingWay = [&](std::string_view why) {
        if (!_saidGivingWayAt || now - *_saidGivingWayAt >= std::chrono::minutes(1)) {
            _saidGivingWayAt = now;
            fmt::print(stderr,
                       "corvel-server: The room service makes connections that wait to sign in give way to newcomers, "
                       "those that have done least of the networks that hold most: {}\n",
                       why);
        }
    };
    // An address past its own bounds makes room among its own: the newcomer takes the place of the one of them that
    // has done least.
    if (_waiting->HeldBy(address) >= _bounds.WaitingPerAddress) {
        GiveWay(_waiting->TakeOutOf(address, now));
        sayGivingWay(fmt::format("one address has {} connections waiting, the rooms_waiting_per_address of server.conf",
                                 _bounds.WaitingPerAddress));
    }
    if (_all->HeldBy(address) >= MaxConnectionsPerAddress) {
        GiveWay(_all->TakeOutOf(address, now));
        sayGivingWay(fmt::format("one address has {} connections, the most that one address may have",
                                 MaxConnectionsPerAddress));
    }
    // What the service holds in all is a bound for the newcomer too: it is listed first and weighed with those it would
    // join, and where it is the one that gives way, it is refused. So a crowd's connection that comes straight back
    // each time it is ended never takes the place of a player whose handshake or sign-in is under way.
    bool counted = Descriptors::HaveRoom();
    std::optional<std::string> full;
    if (!counted) {
        full = fmt::format("the process has fewer than {} of its {} open files left; raise their limit",
                           Descriptors::Reserve(), Descriptors::Limit());
    } else if (const int most = std::max(1, (Descriptors::Limit() - Descriptors::Reserve()) / 2);
               _all->Total() >= most) {
        // Never more than half of what the open files leave, so that the backend has the rest.
        full = fmt::format("it holds {} connections, the rooms' half of the open files", most);
    }
    // Never more than half of the open files, so that those who wait here leave the backend the rest.
    const int mostWaiting =
        std::max(1, std::min(MaxWaitingConnections, (Descriptors::Limit() - Descriptors::Reserve()) / 2));
    const bool waitingFull = _waiting->Total() >= mostWaiting;
    _all->Add(serial, address, now);
    _waiting->Add(serial, address, now);
    const auto refuse = [&](const std::string& why) {
        _all->Remove(serial);
        _waiting->Remove(serial);
        if (counted) {
            Descriptors::Closed();
        }
        Descriptors::SayRefused("The room service", why);
        return false;
    };
    if (full) {
        const auto goes = _all->TakeOutForNewcomer(now);
        if (goes == serial) {
            return refuse(fmt::format("{}, and of all it holds the newcomer stands least", *full));
        }
        GiveWay(goes);
        // Once the one that gave way has closed its descriptor, the newcomer has it.
        if (!counted && !(counted = Descriptors::HaveRoom())) {
            return refuse(*full);
        }
        sayGivingWay(*full);
    }
    if (waitingFull) {
        const auto why = fmt::format("{} connections wait, the most it lets wait", mostWaiting);
        const auto goes = _waiting->TakeOutForNewcomer(now);
        if (goes == serial) {
            return refuse(fmt::format("{}, and of all that wait the newcomer stands least", why));
        }
        GiveWay(goes);
        sayGivingWay(why);
    }
    return true;
}

bool RoomListener::GiveWay(std::optional<std::uint64_t> serial) {
    const auto descriptor = serial ? _descriptors.find(*serial) : _descriptors.end();
    if (descriptor == _descriptors.end()) {
        return false;
    }
    const auto connection = _connections.find(descriptor->second);
    if (connection == _connections.end()) {
        _descriptors.erase(descriptor);
        return false;
    }
    connection->second->GaveWay();
    End(connection->second);
    return true;
}

void RoomListener::PauseAccepting() {
    _acceptingAgainAt = std::chrono::steady_clock::now() + AcceptBackoff;
    epoll_event paused{.events = 0, .data = {.fd = _socket}};
    epoll_ctl(_events, EPOLL_CTL_MOD, _socket, &paused);
}

void RoomListener::ResumeAcceptingWhenDue() {
    if (!_acceptingAgainAt || std::chrono::steady_clock::now() < *_acceptingAgainAt) {
        return;
    }
    _acceptingAgainAt.reset();
    epoll_event listening{.events = EPOLLIN, .data = {.fd = _socket}};
    epoll_ctl(_events, EPOLL_CTL_MOD, _socket, &listening);
    // What queued meanwhile.
    AcceptAll();
}

void RoomListener::ReadFrom(const std::shared_ptr<Connection>& connection) {
    // One chunk a turn, and the rest waits in the socket for the next: a member's messages are handled on this thread
    // as they come in whole, and a flood of the largest would otherwise keep everybody else's turn waiting behind it.
    char chunk[ReadChunk];
    ssize_t got = 0;
    do {
        got = recv(connection->Descriptor, chunk, sizeof(chunk), 0);
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        BIO_write(SSL_get_rbio(connection->Ssl), chunk, static_cast<int>(got));
    }
    // What came before the end is still the member's: its last words are often a leave.
    const bool isOver = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    ReadMessages(connection);
    if (isOver) {
        End(connection);
    }
}

void RoomListener::ReadMessages(const std::shared_ptr<Connection>& connection) {
    if (!_connections.contains(connection->Descriptor)) {
        return;
    }
    ERR_clear_error();
    if (!connection->IsSecure) {
        if (BIO_ctrl_pending(SSL_get_rbio(connection->Ssl)) > 0) {
            _waiting->Reached(connection->Serial, WhoGivesWay::Progress::Spoke);
            _all->Reached(connection->Serial, WhoGivesWay::Progress::Spoke);
        }
        const int done = SSL_do_handshake(connection->Ssl);
        if (done != 1) {
            if (SSL_get_error(connection->Ssl, done) != SSL_ERROR_WANT_READ) {
                End(connection);
            }
            return;
        }
        connection->IsSecure = true;
        _waiting->Reached(connection->Serial, WhoGivesWay::Progress::Secured);
        _all->Reached(connection->Serial, WhoGivesWay::Progress::Secured);
        connection->Id = _hub.Connected(connection);
    }
    char plain[ReadChunk];
    while (true) {
        const int got = SSL_read(connection->Ssl, plain, sizeof(plain));
        if (got <= 0) {
            if (SSL_get_error(connection->Ssl, got) != SSL_ERROR_WANT_READ) {
                End(connection);
                return;
            }
            break;
        }
        connection->Received.append(plain, static_cast<std::size_t>(got));
        // Each whole message goes on at once, so that what is held is at most one message and a chunk.
        std::string& buffer = connection->Received;
        std::size_t at = 0;
        while (buffer.size() - at >= 4) {
            const auto* header = reinterpret_cast<const unsigned char*>(buffer.data() + at);
            const std::uint32_t size = (std::uint32_t(header[0]) << 24) | (std::uint32_t(header[1]) << 16) |
                                       (std::uint32_t(header[2]) << 8) | std::uint32_t(header[3]);
            const auto limit = connection->SignedInFlag ? RoomHub::MaxMessageBytes : RoomHub::MaxSignInMessageBytes;
            if (size > limit) {
                End(connection);
                return;
            }
            if (buffer.size() - at - 4 < size) {
                break;
            }
            Dispatch(connection, buffer.substr(at + 4, size));
            at += 4 + size;
            if (!_connections.contains(connection->Descriptor)) {
                return;
            }
        }
        buffer.erase(0, at);
    }
}

void RoomListener::Dispatch(const std::shared_ptr<Connection>& connection, std::string message) {
    if (!connection->SignedInFlag) {
        _waiting->Active(connection->Serial);
    }
    if (!IsPing(message)) {
        connection->Active();
    }
    // Until the connection has signed in, and while a worker still holds its messages, they go to a worker in order:
    // a sign-in waits on the backend, and nobody else waits with it; so does a join that may, and a large message.
    const bool isLarge = connection->SignedInFlag && message.size() >= LargeMessageBytes;
    if (!connection->SignedInFlag || connection->Jobs > 0 || isLarge || _hub.MayWait(message)) {
        // A member who sends faster than its messages are read is let go rather than held in memory.
        if (connection->Jobs >= MaxJobsPerConnection) {
            End(connection);
            return;
        }
        ++connection->Jobs;
        // One worker at a time takes the connection's messages. A listener that is closing takes no more: the
        // messages go with it.
        if (connection->Hold(std::move(message))) {
            (isLarge ? _largeJobs : _jobs).Push(connection);
        }
        return;
    }
    _hub.Received(connection->Id, message);
}

void RoomListener::Work(JobQueue<std::shared_ptr<Connection>>& jobs) {
    while (const auto connection = jobs.Pop()) {
        for (bool more = true; more; more = (*connection)->Handled()) {
            _hub.Received((*connection)->Id, (*connection)->OldestHeld());
            --(*connection)->Jobs;
        }
    }
}

void RoomListener::Flush(const std::shared_ptr<Connection>& connection) {
    auto taken = connection->Take();
    if (taken.Abort) {
        End(connection);
        return;
    }
    connection->ClosesWhenWritten = connection->ClosesWhenWritten || taken.Close;
    for (const std::string& message : taken.Messages) {
        std::string frame;
        frame.reserve(message.size() + 4);
        const auto size = static_cast<std::uint32_t>(message.size());
        for (int shift = 24; shift >= 0; shift -= 8) {
            frame.push_back(static_cast<char>((size >> shift) & 0xFF));
        }
        frame.append(message);
        SSL_write(connection->Ssl, frame.data(), static_cast<int>(frame.size()));
    }
    BIO* const out = SSL_get_wbio(connection->Ssl);
    char chunk[ReadChunk];
    for (int got = BIO_read(out, chunk, sizeof(chunk)); got > 0; got = BIO_read(out, chunk, sizeof(chunk))) {
        connection->Outgoing.append(chunk, static_cast<std::size_t>(got));
    }
    std::string& outgoing = connection->Outgoing;
    std::size_t sent = 0;
    while (sent < outgoing.size()) {
        const auto wrote = send(connection->Descriptor, outgoing.data() + sent, outgoing.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0) {
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            }
            End(connection);
            return;
        }
        sent += static_cast<std::size_t>(wrote);
    }
    if (sent > 0) {
        outgoing.erase(0, sent);
        connection->LastProgress = std::chrono::steady_clock::now();
    }
    connection->WrittenBytes = outgoing.size();
    if (outgoing.size() > MaxQueuedBytes) {
        End(connection);
        return;
    }
    if (outgoing.empty() && connection->ClosesWhenWritten) {
        End(connection);
        return;
    }
    if (const bool watch = !outgoing.empty(); watch != connection->WatchesWrites) {
        if (watch) {
            // Until now the socket took everything at once.
            connection->LastProgress = std::chrono::steady_clock::now();
        }
        connection->WatchesWrites = watch;
        epoll_event event{.events = static_cast<std::uint32_t>(EPOLLIN | (watch ? EPOLLOUT : 0)),
                          .data = {.fd = connection->Descriptor}};
        epoll_ctl(_events, EPOLL_CTL_MOD, connection->Descriptor, &event);
    }
}

void RoomListener::End(const std::shared_ptr<Connection>& ending) {
    // The caller's pointer may be the very one that the map holds, which the erase destroys.
    const std::shared_ptr<Connection> connection = ending;
    if (!_connections.erase(connection->Descriptor)) {
        return;
    }
    _descriptors.erase(connection->Serial);
    connection->Forget();
    connection->MarkEnded();
    epoll_ctl(_events, EPOLL_CTL_DEL, connection->Descriptor, nullptr);
    if (connection->IsSecure) {
        _hub.Disconnected(connection->Id);
    }
    close(connection->Descriptor);
    Descriptors::Closed();
}

void RoomListener::Expire() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<Connection>> expired;
    for (const auto& [descriptor, connection] : _connections) {
        const bool handshakeOver = !connection->IsSecure && now - connection->AcceptedAt > HandshakeTimeout;
        const bool stalled = !connection->Outgoing.empty() && now - connection->LastProgress > SendTimeout;
        if (handshakeOver || stalled) {
            expired.push_back(connection);
        }
    }
    for (const auto& connection : expired) {
        if (!connection->IsSecure) {
            connection->GaveWay();
        }
        End(connection);
    }
}

void RoomListener::Tick() {
    auto last = _hub.Now();
    while (!_stopping) {
        std::this_thread::sleep_for(RelayInterval);
        const auto now = _hub.Now();
        // A clock that is not the steady one may be set back; the relays never go back with it.
        _hub.UpdateRelays(std::max(std::chrono::duration_cast<std::chrono::microseconds>(now - last),
                                   std::chrono::microseconds::zero()));
        last = now;
    }
}

void RoomListener::Sweep() {
    while (!_stopping) {
        std::this_thread::sleep_for(SweepInterval);
        _hub.Sweep();
    }
}

} // namespace Corvel::Server
