#include "server/http2/Door.h"

#include "server/core/Descriptors.h"
#include "server/core/ListeningSocket.h"
#include "server/core/Standing.h"
#include "server/core/Threads.h"
#include "server/http2/Engine.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Corvel::Server::Http2 {
namespace {

/// How long the door waits for a connection before it looks whether it is to close.
constexpr int PollMilliseconds = 100;
/// Once this many connections have closed, the memory that they held is handed back to the system, as soon as no more
/// close or at least this often, and more often while the connections hold more than half their bound: the C library
/// would keep the freed pages for the next burst, and a crowd that comes and goes would leave the heap holding far more
/// than the connections do. A thread of the door's does it, since it takes a while on a large heap. The C library
/// trims one arena at a time under that arena's lock: a loop, worker or queue of the door that allocates from the
/// arena being trimmed waits for that arena's trim, never for the whole of it, and the pieces of 128 KiB and more,
/// which hold most of a crowd's memory, have pages of their own that no arena trims.
constexpr int ClosesBeforeTrim = 64;
constexpr auto TrimInterval = std::chrono::seconds(5);
constexpr auto FillingTrimInterval = std::chrono::milliseconds(500);
constexpr auto TrimLooks = std::chrono::milliseconds(50);
/// Out of descriptors or memory, the door takes nothing for this long, while the one that gave way closes.
constexpr auto Backoff = std::chrono::milliseconds(10);
/// More connections than this waiting in the system's queue are more than players who start their games together make,
/// and fewer than a flood needs to fill it: the door is pressed.
constexpr int PressedQueue = 64;
constexpr auto QueuedLooks = std::chrono::milliseconds(1);

/// Closes a connection that is refused at once, with a reset: it holds nothing of the server's, not even a closing
/// socket's state.
void Refuse(int descriptor) {
    const linger now{.l_onoff = 1, .l_linger = 0};
    setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &now, sizeof(now));
    close(descriptor);
}

/// The listening socket, from which each connection that it takes inherits it, has the system tell when each of their
/// bytes arrived: a handshake's time is the client's only until its bytes arrive. The socket holds the system's stamps
/// on while it listens, so that a connection's own, given up once it is secured, never makes the system turn them on
/// and off again for every packet it handles.
int StampingArrivals(int socket) {
    const int on = 1;
    setsockopt(socket, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof(on));
    return socket;
}

} // namespace

Door::Door(Engine& engine, const std::string& host, int port, Bounds bounds)
    : _engine(engine),
      _host(host),
      _bounds(bounds),
      _sockets(OpenListeningSockets(host, port, Engine::LoopCount(), "backend")) {
    _port = LocalPort(_sockets.front());
    for (std::size_t queue = 0; queue < _sockets.size(); ++queue) {
        StampingArrivals(_sockets[queue]);
        _threads.emplace_back([this, queue] {
            NameThisThread("backend door");
            PreferTurns(Engine::ShortTurn);
            Serve(queue);
        });
    }
    _trimmer = std::jthread([this] {
        NameThisThread("heap trimmer");
        while (!_stopping) {
            std::this_thread::sleep_for(TrimLooks);
            TrimWhenDue();
        }
    });
}

Door::~Door() {
    _stopping = true;
    _threads.clear();
    _trimmer.join();
    for (const int socket : _sockets) {
        if (socket >= 0) {
            close(socket);
        }
    }
}

std::string Door::PeerText(const sockaddr_storage& peer) {
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (peer.ss_family == AF_INET6) {
        const auto& address = reinterpret_cast<const sockaddr_in6&>(peer);
        inet_ntop(AF_INET6, &address.sin6_addr, text.data(), text.size());
        return fmt::format("ipv6:[{}]:{}", text.data(), ntohs(address.sin6_port));
    }
    const auto& address = reinterpret_cast<const sockaddr_in&>(peer);
    inet_ntop(AF_INET, &address.sin_addr, text.data(), text.size());
    return fmt::format("ipv4:{}:{}", text.data(), ntohs(address.sin_port));
}

void Door::Serve(std::size_t queue) {
    while (!_stopping) {
        pollfd ready{.fd = _sockets[queue], .events = POLLIN, .revents = 0};
        if (poll(&ready, 1, PollMilliseconds) > 0) {
            AcceptAll(queue);
        }
    }
}

void Door::TrimWhenDue() {
    const int closed = _engine.TakeCloses();
    _closedSinceTrim += closed;
    const auto now = std::chrono::steady_clock::now();
    const auto interval = _engine.IsFilling() ? FillingTrimInterval : TrimInterval;
    if (_closedSinceTrim >= ClosesBeforeTrim && (closed == 0 || !_trimmedAt || now - *_trimmedAt >= interval)) {
        _closedSinceTrim = 0;
        _trimmedAt = now;
        malloc_trim(0);
    }
}

void Door::AcceptAll(std::size_t queue) {
    while (!_stopping) {
        sockaddr_storage peer{};
        socklen_t length = sizeof(peer);
        const int descriptor =
            accept4(_sockets[queue], reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor >= 0) {
            Taken taken = Taken::In;
            {
                const std::lock_guard lock(_taking);
                taken = Take(descriptor, peer);
            }
            if (taken == Taken::Refused) {
                Refuse(descriptor);
            } else if (taken == Taken::Closed) {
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
            // What waits in the queue is taken once the one that gave way has gone.
            if (const std::lock_guard lock(_taking);
                !MakeRoom("the process has no open files left; raise their limit")) {
                Descriptors::SayRefused("The backend", "the process has no open files left; raise their limit");
            }
            std::this_thread::sleep_for(Backoff);
            return;
        default:
            Reopen(queue);
            return;
        }
    }
}

int Door::Queued() {
    // Asked of every queue at most this often: a burst's thousands of newcomers would otherwise ask it thousands of
    // times over, one at a time.
    const auto now = std::chrono::steady_clock::now();
    if (_queuedAt && now - *_queuedAt < QueuedLooks) {
        return _queued;
    }
    _queuedAt = now;
    // For a listening socket, what the system counts as unacknowledged is its queue of connections to take.
    int queued = 0;
    for (const int socket : _sockets) {
        tcp_info info{};
        socklen_t length = sizeof(info);
        if (socket >= 0 && getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) == 0) {
            queued += static_cast<int>(info.tcpi_unacked);
        }
    }
    _queued = queued;
    return queued;
}

ConnectionRate::Pressure Door::Pressure() {
    if (Queued() > PressedQueue || _engine.ShakingMany()) {
        return ConnectionRate::Pressure::Behind;
    }
    const int total = _engine.Ways().Total();
    return total >= _bounds.Connections || total >= Descriptors::Limit() - 2 * Descriptors::Reserve() ||
                   !Descriptors::HaveRoom()
               ? ConnectionRate::Pressure::Full
               : ConnectionRate::Pressure::None;
}

Door::Taken Door::Take(int descriptor, const sockaddr_storage& peer) {
    auto& ways = _engine.Ways();
    auto source = AddressKey(peer);
    // A household's few connections from a network that players of standing have called from are never refused for
    // its rate; past them, it is a stranger's network and its flood meets its own.
    if (!_rate.Take(source, Pressure()) && ways.LentTo(source) == Standing::Level::None) {
        _engine.Say(
            "the backend refused at once the new connections of a network that opens more than its share of "
            "them while the server is full, or connections wait for it to take them or to finish their handshakes");
        return Taken::Refused;
    }
    std::optional<std::string> full;
    // Whether the open files' estimate counts the newcomer, as it must be told if the newcomer is refused.
    const bool counted = Descriptors::HaveRoom();
    if (!counted) {
        const auto why = fmt::format("the process has fewer than {} of its {} open files left; raise their limit",
                                     Descriptors::Reserve(), Descriptors::Limit());
        // The newcomer takes a file of the reserve until the one that gives way has closed; while half the reserve is
        // on its way to be free, it is closed as it comes rather than wait for them.
        if (_engine.Ending() >= Descriptors::Reserve() / 2 || ways.Total() == 0) {
            Descriptors::SayRefused("The backend", why);
            return Taken::Closed;
        }
        full = why;
    } else if (ways.Total() >= _bounds.Connections) {
        full = fmt::format("it holds {} connections, the max_connections of server.conf", _bounds.Connections);
    } else if (const int files = Descriptors::Limit() - 2 * Descriptors::Reserve(); ways.Total() >= files) {
        // Another reserve is left to the rooms, whose members would otherwise find no file for their connection.
        full = fmt::format("it holds {} connections, the most that the open files allow while the rooms keep their "
                           "share",
                           files);
    }
    // However many one address is allowed, it never takes more than half of what the open files leave.
    const int perAddress =
        std::max(1, std::min(_bounds.PerAddress, (Descriptors::Limit() - Descriptors::Reserve()) / 2));
    // Listed before its loop has it, so that the next newcomer counts it: one that gives way in between is closed as
    // its loop takes it. The address's bound is asked under the same hold of the lock, which the loops share.
    const auto id = ++_next;
    const auto listed = ways.AddWithin(id, source, perAddress);
    if (listed.GivesWay) {
        GiveWay(*listed.GivesWay, fmt::format("one address holds {} connections, the most that "
                                              "max_connections_per_address and the open files allow",
                                              perAddress));
    } else if (full) {
        // At a full bound the newcomer is weighed with those it would join, and the one that gives way goes, which may
        // be the newcomer itself: so a newcomer never takes the place of one of a higher level, nor a returning
        // connection of a crowd's prefix that of a lone player still in her handshake.
        const auto goes = ways.TakeOutForNewcomer();
        if (goes == id) {
            if (counted) {
                Descriptors::Closed();
            }
            _engine.Say(fmt::format("the backend refused a newcomer: {}, and of all it holds the newcomer stands "
                                    "least",
                                    *full));
            return Taken::Refused;
        }
        if (!goes) {
            Descriptors::SayRefused("The backend", *full);
        } else {
            GiveWay(*goes, *full);
        }
    }
    const int noDelay = 1;
    setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
    _engine.Adopt(id, descriptor, std::move(source), PeerText(peer), listed.Lent);
    return Taken::In;
}

bool Door::MakeRoom(const std::string& why) {
    const auto id = _engine.Ways().TakeOutForNewcomer();
    if (!id) {
        return false;
    }
    GiveWay(*id, why);
    return true;
}

void Door::GiveWay(std::uint64_t id, const std::string& why) {
    _engine.Say(fmt::format("the backend: {}; the connection that has done least gives way", why));
    _engine.End(id);
}

/// The socket failed in a way that no connection explains: a new one takes its place, on the same port, as soon as it
/// can.
void Door::Reopen(std::size_t queue) {
    fmt::print(stderr, "corvel-server: the backend's port failed ({}), and is opened again\n", std::strerror(errno));
    {
        const std::lock_guard lock(_taking);
        close(_sockets[queue]);
        _sockets[queue] = -1;
    }
    while (!_stopping) {
        try {
            const int socket = StampingArrivals(OpenSharingSocket(_host, _port, "backend"));
            const std::lock_guard lock(_taking);
            _sockets[queue] = socket;
            return;
        } catch (const std::exception&) {
            std::this_thread::sleep_for(Backoff);
        }
    }
}

} // namespace Corvel::Server::Http2
