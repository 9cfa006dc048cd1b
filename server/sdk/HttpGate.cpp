#include "server/sdk/HttpGate.h"

#include "server/core/Descriptors.h"
#include "server/core/ListeningSocket.h"
#include "server/core/Standing.h"
#include "server/sdk/RequestFraming.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace Corvel::Server {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t ReadChunk = 64 * 1024;
/// Requests on one connection before it is closed, as the library does.
constexpr int RequestsPerConnection = 5;
/// The accept queue waits meanwhile when the process has no open files left.
constexpr auto AcceptBackoff = 100ms;
constexpr const char* Late = "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
constexpr const char* TooLarge =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
constexpr const char* Continue = "HTTP/1.1 100 Continue\r\n\r\n";
constexpr const char* Ambiguous = "HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
constexpr const char* BodyTooLarge = "HTTP/1.1 413 Content Too Large\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
constexpr const char* TargetTooLong = "HTTP/1.1 414 URI Too Long\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
/// What a refused body may still send, and for how long, while it is read and let go: a client that sends its whole
/// body before it reads reads the refusal, and one that sends without end is then closed.
constexpr std::size_t DrainBytes = 8 << 20;
constexpr auto DrainTime = 1s;

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

void SendAll(int descriptor, std::string_view text) {
    // Best effort, without waiting: what does not fit into the socket's buffer is not needed by a peer that is let go.
    while (!text.empty()) {
        const ssize_t sent = send(descriptor, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(sent));
    }
}

void AddressAndPort(const sockaddr_storage& address, std::string& ip, int& port) {
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text.data(), text.size());
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text.data(), text.size());
        port = ntohs(v6.sin6_port);
    }
    ip = text.data();
}

/// A connection between its requests, or while its next one comes in.
struct Connection {
    int Descriptor = -1;
    std::string Source;
    /// Its network's standing when it came, and the site that strangers are weighed together by.
    Standing::Level Level = Standing::Level::None;
    std::string Site;
    sockaddr_storage Peer{};
    /// What came in and is not yet a whole request.
    std::string Buffer;
    /// The whole request that a worker answers, as the gate framed it.
    std::string Request;
    Clock::time_point WaitingSince;
    std::optional<Clock::time_point> BegunAt;
    int Served = 0;
    bool SentContinue = false;
    /// Refused, and told so: what it still sends is read and let go, so that it reads the answer before it is closed.
    bool Draining = false;
    std::size_t DrainLeft = 0;
};

/// What the library reads a whole request from, and writes its answer to: the request as the gate framed it, and
/// nothing past it, so that no worker ever waits for a client to send; then the socket, for the answer, within the
/// request's deadline.
class GateStream final : public httplib::Stream {
public:
    GateStream(Connection& connection, Clock::time_point deadline)
        : _connection(connection), _deadline(deadline), _writeDeadline(deadline) {}

    /// Past the answer's first bytes the answer has its own time, as long as a request's.
    void GiveWritesTime(std::chrono::milliseconds time) { _writeDeadline = std::max(_deadline, Clock::now() + time); }

    bool is_readable() const override { return _offset < _connection.Request.size(); }
    bool is_writable() const override { return Wait(POLLOUT, _writeDeadline); }

    ssize_t read(char* ptr, std::size_t size) override {
        if (_offset >= _connection.Request.size()) {
            return -1;
        }
        const std::size_t taken = std::min(size, _connection.Request.size() - _offset);
        std::copy_n(_connection.Request.data() + _offset, taken, ptr);
        _offset += taken;
        return static_cast<ssize_t>(taken);
    }

    ssize_t write(const char* ptr, std::size_t size) override {
        if (!Wait(POLLOUT, _writeDeadline)) {
            return -1;
        }
        return send(_connection.Descriptor, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        AddressAndPort(_connection.Peer, ip, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage local{};
        socklen_t length = sizeof(local);
        getsockname(_connection.Descriptor, reinterpret_cast<sockaddr*>(&local), &length);
        AddressAndPort(local, ip, port);
    }

    socket_t socket() const override { return _connection.Descriptor; }

private:
    bool Wait(short events, Clock::time_point deadline) const {
        for (;;) {
            pollfd ready{.fd = _connection.Descriptor, .events = events, .revents = 0};
            const int result = poll(&ready, 1, MillisecondsUntil(deadline));
            if (result > 0) {
                return (ready.revents & (events | POLLHUP | POLLERR)) != 0;
            }
            if (result == 0 || errno != EINTR) {
                return false;
            }
        }
    }

    Connection& _connection;
    std::size_t _offset = 0;
    Clock::time_point _deadline;
    Clock::time_point _writeDeadline;
};

} // namespace

class HttpGate::Gate {
public:
    Gate(HttpGate& server, const Bounds& bounds, int socket, const BodyBounds& bodyBounds)
        : _server(server),
          _bounds(bounds),
          _socket(socket),
          _wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
          _bodyBounds(bodyBounds) {
        if (_wake < 0) {
            const int error = errno;
            close(_socket);
            throw std::system_error(error, std::generic_category(), "The SDK's services cannot wait for their workers");
        }
        std::set<std::string> methods;
        for (const auto& route : _bodyBounds) {
            methods.insert(route.first.first);
        }
        std::string allowed;
        for (const auto& method : methods) {
            allowed += (allowed.empty() ? "" : ", ") + method;
        }
        _notAllowed = fmt::format("HTTP/1.1 405 Method Not Allowed\r\nAllow: {}\r\nConnection: close\r\n"
                                  "Content-Length: 0\r\n\r\n",
                                  allowed);
        _reader = std::thread([this] { Read(); });
        for (int i = 0; i < std::max(1, bounds.Workers); ++i) {
            _workers.emplace_back([this] { Work(); });
        }
    }

    ~Gate() {
        _stopping = true;
        Wake();
        _reader.join();
        _ready.notify_all();
        for (auto& worker : _workers) {
            worker.join();
        }
        for (auto& connection : _waiting) {
            close(connection.Descriptor);
        }
        for (auto& connection : _queue) {
            close(connection.Descriptor);
        }
        for (auto& connection : _returned) {
            close(connection.Descriptor);
        }
        close(_wake);
        close(_socket);
    }

    Counts Tally() const {
        const std::lock_guard lock(_mutex);
        return {.Held = _held, .EndedLate = _endedLate, .EndedForRoom = _endedForRoom};
    }

private:
    using Waiting = std::list<Connection>;

    void Wake() const {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(_wake, &one, sizeof(one));
    }

    // The one thread that reads for every connection whose request is not whole yet.
    void Read() {
        std::vector<pollfd> ready;
        std::vector<Waiting::iterator> order;
        auto acceptAgainAt = Clock::now();
        while (!_stopping) {
            ready.clear();
            order.clear();
            const bool accepting = Clock::now() >= acceptAgainAt;
            ready.push_back({.fd = _wake, .events = POLLIN, .revents = 0});
            ready.push_back({.fd = accepting ? _socket : -1, .events = POLLIN, .revents = 0});
            auto nearest = Clock::now() + 1s;
            for (auto it = _waiting.begin(); it != _waiting.end(); ++it) {
                ready.push_back({.fd = it->Descriptor, .events = POLLIN, .revents = 0});
                order.push_back(it);
                nearest = std::min(nearest, DeadlineOf(*it));
            }
            if (!accepting) {
                nearest = std::min(nearest, acceptAgainAt);
            }
            if (poll(ready.data(), ready.size(), MillisecondsUntil(nearest)) < 0 && errno != EINTR) {
                continue;
            }
            if ((ready[0].revents & POLLIN) != 0) {
                uint64_t count = 0;
                [[maybe_unused]] const auto read = ::read(_wake, &count, sizeof(count));
                TakeReturned();
            }
            for (std::size_t i = 0; i < order.size(); ++i) {
                if (ready[i + 2].revents != 0) {
                    ReadFrom(order[i]);
                }
            }
            while (_buffered > _bounds.BufferedBytes && EndOldest(nullptr)) {
            }
            EndThoseLate();
            if ((ready[1].revents & POLLIN) != 0 && !AcceptAll()) {
                acceptAgainAt = Clock::now() + AcceptBackoff;
            }
        }
    }

    Clock::time_point DeadlineOf(const Connection& connection) const {
        if (connection.Draining) {
            return *connection.BegunAt + DrainTime;
        }
        return connection.BegunAt ? *connection.BegunAt + _bounds.RequestTime
                                  : connection.WaitingSince + _bounds.IdleTime;
    }

    /// False when the process has no open files left for now.
    bool AcceptAll() {
        for (;;) {
            Connection connection;
            socklen_t length = sizeof(connection.Peer);
            connection.Descriptor =
                accept4(_socket, reinterpret_cast<sockaddr*>(&connection.Peer), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (connection.Descriptor < 0) {
                if (errno == EINTR || errno == ECONNABORTED) {
                    continue;
                }
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                    Descriptors::SayRefused("The SDK's services", "the process has no open files left");
                    return false;
                }
                return true;
            }
            if (!Descriptors::HaveRoom()) {
                Descriptors::SayRefused("The SDK's services", "the process has few open files left");
                close(connection.Descriptor);
                continue;
            }
            const int noDelay = 1;
            setsockopt(connection.Descriptor, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
            connection.Source = AddressKey(connection.Peer);
            connection.WaitingSince = Clock::now();
            Admit(std::move(connection));
        }
    }

    /// Makes room for a new connection by ending the oldest that has not sent its request, of its source first; past
    /// what its standing may hold (`Standing::HasRoom`), one that gives way to it.
    void Admit(Connection connection) {
        const auto counted = _bySource.find(connection.Source);
        const std::size_t fromSource = counted == _bySource.end() ? 0 : counted->second;
        // A household's few of the source's stand as its network before they show a session, the rest as strangers.
        connection.Level = _bounds.Standings ? _bounds.Standings->BeforeSession(connection.Source,
                                                                                static_cast<std::int64_t>(fromSource))
                                             : Standing::Level::None;
        connection.Site = Standing::SiteOf(connection.Source);
        if (fromSource >= _bounds.PerSource && !EndOldest(&connection.Source)) {
            Refuse(connection, "one source holds as many connections as it may, each busy with an answer");
            return;
        }
        while (!Standing::HasRoom(ShareOf(connection), static_cast<std::int64_t>(_bounds.Connections))) {
            if (!EndOneFor(connection)) {
                Refuse(connection, "it holds as many connections as it may, each busy with an answer");
                return;
            }
        }
        ++_bySource[connection.Source];
        ++_byLevel[static_cast<std::size_t>(connection.Level)];
        if (connection.Level == Standing::Level::None) {
            ++_strangersBySite[connection.Site];
        }
        {
            const std::lock_guard lock(_mutex);
            ++_held;
        }
        _waiting.push_back(std::move(connection));
    }

    Standing::Share ShareOf(const Connection& connection) const {
        std::int64_t upToItsLevel = 0;
        for (std::size_t level = 0; level <= static_cast<std::size_t>(connection.Level); ++level) {
            upToItsLevel += static_cast<std::int64_t>(_byLevel[level]);
        }
        return {.Of = connection.Level,
                .InAll = static_cast<std::int64_t>(Held()),
                .UpToItsLevel = upToItsLevel,
                .OfItsSite = connection.Level == Standing::Level::None ? StrangersOf(connection.Site) : 0};
    }

    std::int64_t StrangersOf(const std::string& site) const {
        const auto held = _strangersBySite.find(site);
        return held == _strangersBySite.end() ? 0 : static_cast<std::int64_t>(held->second);
    }

    /// Ends the connection that gives way to the newcomer first, of those whose requests are not in yet; a stranger
    /// whose site holds its share makes room among its own site's.
    bool EndOneFor(const Connection& newcomer) {
        const bool isSiteFull =
            newcomer.Level == Standing::Level::None &&
            StrangersOf(newcomer.Site) + 1 > Standing::SiteShareOf(static_cast<std::int64_t>(_bounds.Connections));
        const auto holder = [this](const Connection& connection) {
            return Standing::Holder{connection.Level, connection.Level == Standing::Level::None
                                                          ? StrangersOf(connection.Site)
                                                          : std::int64_t{1}};
        };
        auto goes = _waiting.end();
        for (auto it = _waiting.begin(); it != _waiting.end(); ++it) {
            if (!Standing::MayTakePlaceOf(newcomer.Level, it->Level) ||
                (isSiteFull && (it->Level != Standing::Level::None || it->Site != newcomer.Site))) {
                continue;
            }
            // The oldest of those that give way alike, which come first.
            if (goes == _waiting.end() || Standing::GivesWayBefore(holder(*it), holder(*goes))) {
                goes = it;
            }
        }
        if (goes == _waiting.end()) {
            return false;
        }
        EndForRoom(goes);
        return true;
    }

    void Refuse(Connection& connection, std::string_view why) {
        Descriptors::SayRefused("The SDK's services", why);
        close(connection.Descriptor);
    }

    std::size_t Held() const {
        const std::lock_guard lock(_mutex);
        return _held;
    }

    bool EndOldest(const std::string* source) {
        const auto oldest = std::ranges::find_if(
            _waiting, [&](const Connection& connection) { return source == nullptr || connection.Source == *source; });
        if (oldest == _waiting.end()) {
            return false;
        }
        EndForRoom(oldest);
        return true;
    }

    void EndForRoom(Waiting::iterator connection) {
        Say(_toldRoom, "the SDK's services end the connections that have waited longest without a whole request, "
                       "strangers' first, to make room for new ones");
        {
            const std::lock_guard lock(_mutex);
            ++_endedForRoom;
        }
        End(connection);
    }

    void End(Waiting::iterator connection) {
        _buffered -= connection->Buffer.size();
        Forget(*connection);
        close(connection->Descriptor);
        _waiting.erase(connection);
    }

    void Forget(const Connection& connection) {
        if (--_bySource[connection.Source] == 0) {
            _bySource.erase(connection.Source);
        }
        --_byLevel[static_cast<std::size_t>(connection.Level)];
        if (connection.Level == Standing::Level::None && --_strangersBySite[connection.Site] == 0) {
            _strangersBySite.erase(connection.Site);
        }
        const std::lock_guard lock(_mutex);
        --_held;
    }

    void EndThoseLate() {
        const auto now = Clock::now();
        for (auto it = _waiting.begin(); it != _waiting.end();) {
            const auto next = std::next(it);
            if (now >= DeadlineOf(*it)) {
                if (it->BegunAt && !it->Draining) {
                    Say(_toldLate, "the SDK's services end connections whose requests do not come in whole in time");
                    SendAll(it->Descriptor, Late);
                    const std::lock_guard lock(_mutex);
                    ++_endedLate;
                }
                End(it);
            }
            it = next;
        }
    }

    void ReadFrom(Waiting::iterator connection) {
        std::array<char, ReadChunk> bytes{};
        const ssize_t got = recv(connection->Descriptor, bytes.data(), bytes.size(), 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
            End(connection);
            return;
        }
        if (got < 0) {
            return;
        }
        if (connection->Draining) {
            connection->DrainLeft -= std::min(connection->DrainLeft, static_cast<std::size_t>(got));
            if (connection->DrainLeft == 0) {
                End(connection);
            }
            return;
        }
        if (!connection->BegunAt) {
            connection->BegunAt = Clock::now();
        }
        connection->Buffer.append(bytes.data(), static_cast<std::size_t>(got));
        _buffered += static_cast<std::size_t>(got);
        Consider(connection);
    }

    /// Hands the connection to a worker once its request is whole, as the gate framed it; refuses at once what it
    /// cannot frame.
    void Consider(Waiting::iterator connection) {
        using Verdict = RequestFraming::Verdict;
        RequestFraming framing = RequestFraming::Of(connection->Buffer, _bodyBounds);
        switch (framing.Is) {
        case Verdict::Coming:
            // A client that asked to be told to go on with its body is told so now, once.
            if (framing.WantsContinue && !connection->SentContinue) {
                SendAll(connection->Descriptor, Continue);
                connection->SentContinue = true;
            }
            return;
        case Verdict::Malformed:
            SendAll(connection->Descriptor, Ambiguous);
            End(connection);
            return;
        case Verdict::HeadTooLarge:
            SendAll(connection->Descriptor, TooLarge);
            End(connection);
            return;
        case Verdict::TargetTooLong:
            SendAll(connection->Descriptor, TargetTooLong);
            End(connection);
            return;
        case Verdict::NotAllowed:
            Drain(connection, _notAllowed);
            return;
        case Verdict::BodyTooLarge:
            Say(_toldLarge, "the SDK's services refuse request bodies larger than their routes take");
            Drain(connection, BodyTooLarge);
            return;
        case Verdict::Whole:
            break;
        }
        // What came in past the request, such as the next one of a client that does not wait for the answer, waits
        // on the connection for its turn.
        _buffered -= connection->Buffer.size();
        connection->Buffer.erase(0, framing.Taken);
        connection->Request = std::move(framing.Request);
        const std::lock_guard lock(_mutex);
        _queue.push_back(std::move(*connection));
        _waiting.erase(connection);
        _ready.notify_one();
    }

    /// Answers with a refusal, and reads what the client still sends for a while before it closes the connection.
    void Drain(Waiting::iterator connection, std::string_view refusal) {
        SendAll(connection->Descriptor, refusal);
        shutdown(connection->Descriptor, SHUT_WR);
        _buffered -= connection->Buffer.size();
        std::string().swap(connection->Buffer);
        connection->Draining = true;
        connection->DrainLeft = DrainBytes;
        connection->BegunAt = Clock::now();
    }

    void TakeReturned() {
        std::deque<Connection> returned;
        {
            const std::lock_guard lock(_mutex);
            returned.swap(_returned);
        }
        for (auto& connection : returned) {
            if (connection.Descriptor < 0) {
                Forget(connection);
                continue;
            }
            connection.WaitingSince = Clock::now();
            connection.BegunAt.reset();
            connection.SentContinue = false;
            _buffered += connection.Buffer.size();
            if (!connection.Buffer.empty()) {
                connection.BegunAt = Clock::now();
            }
            _waiting.push_back(std::move(connection));
            Consider(std::prev(_waiting.end()));
        }
    }

    void Work() {
        for (;;) {
            Connection connection;
            {
                std::unique_lock lock(_mutex);
                auto next = _queue.end();
                _ready.wait(lock, [&] {
                    next = NextForAWorker();
                    return _stopping || next != _queue.end();
                });
                if (next == _queue.end()) {
                    next = _queue.begin();
                }
                if (next == _queue.end()) {
                    return;
                }
                connection = std::move(*next);
                _queue.erase(next);
                _busy.push_back({connection.Level, connection.Site});
            }
            const Busy busy{connection.Level, connection.Site};
            Answer(connection, busy);
        }
    }

    /// Under the lock: the request that a worker takes next. Higher standing goes first, and of strangers the site that
    /// has the fewest answered now, each in the order they came; strangers hold a part of the workers at most, and one
    /// site of theirs a part of that (`Standing::HasRoom`), so that some are always there for the players' networks and
    /// for other strangers.
    std::deque<Connection>::iterator NextForAWorker() {
        const auto workers = static_cast<std::int64_t>(std::max(1, _bounds.Workers));
        const auto busyOf = [this](auto which) {
            return static_cast<std::int64_t>(std::ranges::count_if(_busy, which));
        };
        auto next = _queue.end();
        std::int64_t nextSiteBusy = 0;
        for (auto it = _queue.begin(); it != _queue.end(); ++it) {
            const auto level = it->Level;
            const auto siteBusy =
                level == Standing::Level::None
                    ? busyOf([&](const Busy& each) { return each.Level == level && each.Site == it->Site; })
                    : 0;
            const Standing::Share share{.Of = level,
                                        .InAll = static_cast<std::int64_t>(_busy.size()),
                                        .UpToItsLevel =
                                            busyOf([level](const Busy& each) { return each.Level <= level; }),
                                        .OfItsSite = siteBusy};
            if (!Standing::HasRoom(share, workers)) {
                continue;
            }
            if (next == _queue.end() || level > next->Level || (level == next->Level && siteBusy < nextSiteBusy)) {
                next = it;
                nextSiteBusy = siteBusy;
            }
        }
        return next;
    }

    struct Busy {
        Standing::Level Level;
        std::string Site;
    };

    void Answer(Connection& connection, const Busy& busy) {
        const auto deadline = *connection.BegunAt + _bounds.RequestTime;
        GateStream stream(connection, deadline);
        stream.GiveWritesTime(_bounds.RequestTime);
        ++connection.Served;
        bool closed = false;
        const bool answered = _server.process_request(stream, connection.Served >= RequestsPerConnection, closed, {});
        std::string().swap(connection.Request);
        if (!answered || closed || connection.Served >= RequestsPerConnection || _stopping) {
            // The source's count is the reader's: it forgets this one when it next looks.
            close(connection.Descriptor);
            connection.Descriptor = -1;
        }
        {
            const std::lock_guard lock(_mutex);
            _returned.push_back(std::move(connection));
            const auto held = std::ranges::find_if(
                _busy, [&](const Busy& each) { return each.Level == busy.Level && each.Site == busy.Site; });
            if (held != _busy.end()) {
                _busy.erase(held);
            }
        }
        // A request that waited for the part of its standing may go now.
        _ready.notify_one();
        Wake();
    }

    void Say(bool& told, std::string_view what) {
        // Once a run: each refusal is told once, not once a connection.
        if (!told) {
            told = true;
            fmt::print(stderr, "corvel-server: {}\n", what);
        }
    }

    HttpGate& _server;
    Bounds _bounds;
    int _socket;
    int _wake;
    BodyBounds _bodyBounds;
    std::atomic<bool> _stopping = false;
    std::thread _reader;
    std::vector<std::thread> _workers;
    // The reader's alone.
    Waiting _waiting;
    std::map<std::string, std::size_t> _bySource;
    std::array<std::size_t, 3> _byLevel{};
    std::map<std::string, std::size_t> _strangersBySite;
    std::size_t _buffered = 0;
    bool _toldLate = false;
    bool _toldRoom = false;
    bool _toldLarge = false;
    /// The answer to a method that no route takes, with the methods that some do.
    std::string _notAllowed;
    // Shared with the workers.
    mutable std::mutex _mutex;
    std::condition_variable _ready;
    std::deque<Connection> _queue;
    std::deque<Connection> _returned;
    /// What each worker answers now.
    std::vector<Busy> _busy;
    std::size_t _held = 0;
    std::size_t _endedLate = 0;
    std::size_t _endedForRoom = 0;
};

HttpGate::HttpGate(Bounds bounds) : _bounds(bounds) {}

HttpGate::~HttpGate() {
    Stop();
}

int HttpGate::Bind(const std::string& host, int port) {
    _socket = OpenListeningSocket(host, port, "SDK's services");
    return LocalPort(_socket);
}

void HttpGate::Get(const std::string& path, Handler handler) {
    httplib::Server::Get(path, std::move(handler));
    _bodyBounds[{"GET", path}] = 0;
    _bodyBounds[{"HEAD", path}] = 0;
}

void HttpGate::Post(const std::string& path, std::size_t bodyBytes, Handler handler) {
    httplib::Server::Post(path, std::move(handler));
    _bodyBounds[{"POST", path}] = bodyBytes;
    _largestBody = std::max(_largestBody, bodyBytes);
    set_payload_max_length(_largestBody);
}

void HttpGate::Serve() {
    _gate = std::make_unique<Gate>(*this, _bounds, std::exchange(_socket, -1), _bodyBounds);
}

void HttpGate::Stop() {
    _gate.reset();
    if (_socket >= 0) {
        close(_socket);
        _socket = -1;
    }
}

HttpGate::Counts HttpGate::Tally() const {
    return _gate ? _gate->Tally() : Counts{};
}

} // namespace Corvel::Server
