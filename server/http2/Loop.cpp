#include "server/http2/Loop.h"

#include "server/core/Threads.h"
#include "server/http2/Connection.h"
#include "server/http2/Engine.h"

#include <fmt/format.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace Corvel::Server::Http2 {
namespace {

/// The wake-up's place among the connections, whose ids start at 1.
constexpr std::uint64_t WakeId = 0;
constexpr auto TickInterval = std::chrono::milliseconds(250);
/// How soon connections that wait for their source's calls look again whether they may read, and how soon a loop
/// looks again whether one more connection is to give way while the connections hold more than their bound.
constexpr int PausedMilliseconds = 5;
constexpr int IdleMilliseconds = 100;
/// The time that one turn of a loop gives the handshakes that wait, after the calls of the connections already secured
/// are served: a flood of new connections then delays a player's call by this much at most, and its handshakes wait
/// for each other rather than the players for them.
constexpr auto HandshakesInTurn = std::chrono::milliseconds(2);
/// How much news of its connections a loop keeps while another has the lock of those that may give way, and how long:
/// a quarter of the idleness that they are told apart by, long enough that a crowd's turns under the lock seldom keep
/// a loop, and its players, waiting for it.
constexpr std::size_t MostNewsWaiting = 4096;
constexpr auto NewsWaits = WhoGivesWay::IdleGrain / 4;

} // namespace

Loop::Loop(Engine& engine) : _engine(engine) {
    _epoll = epoll_create1(EPOLL_CLOEXEC);
    _wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (_epoll < 0 || _wake < 0) {
        throw std::runtime_error("The backend cannot wait for its connections");
    }
    epoll_event event{.events = EPOLLIN, .data = {.u64 = WakeId}};
    if (epoll_ctl(_epoll, EPOLL_CTL_ADD, _wake, &event) != 0) {
        close(_wake);
        close(_epoll);
        throw std::runtime_error("The backend cannot wait for its connections");
    }
    _thread = std::jthread([this] {
        NameThisThread("backend loop");
        PreferTurns(Engine::ShortTurn);
        Run();
    });
}

Loop::~Loop() {
    Stop();
    // Told first, so that a client opens a new connection for its next call rather than send it into a closed one.
    for (auto& [id, connection] : _connections) {
        connection->Leave(NGHTTP2_NO_ERROR, "the server stops", true);
    }
    _connections.clear();
    for (const auto& adopted : _adopted) {
        close(adopted.Descriptor);
    }
    close(_wake);
    close(_epoll);
}

void Loop::Adopt(std::uint64_t id, int descriptor, std::string source, std::string peer, Standing::Level lent) {
    {
        const std::lock_guard lock(_mutex);
        _adopted.push_back({id, descriptor, std::move(source), std::move(peer), lent});
    }
    Wake();
}

void Loop::Deliver(std::uint64_t connection, std::int32_t stream, RawReply reply, std::size_t requestBytes) {
    const std::size_t counted = sizeof(Delivered) + reply.Body.capacity();
    _engine.Memory().fetch_add(static_cast<std::int64_t>(counted), std::memory_order_relaxed);
    {
        const std::lock_guard lock(_mutex);
        _delivered.push_back({connection, stream, std::move(reply), requestBytes, counted});
    }
    Wake();
}

void Loop::End(std::uint64_t connection) {
    {
        const std::lock_guard lock(_mutex);
        _ended.push_back(connection);
    }
    Wake();
}

void Loop::Stop() {
    if (!_thread.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(_mutex);
        _stopAsked = true;
    }
    Wake();
    _thread.join();
}

void Loop::Wake() {
    _mail.store(true, std::memory_order_release);
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(_wake, &one, sizeof(one));
}

void Loop::Run() {
    std::array<epoll_event, 256> events{};
    while (!_stopping) {
        // A loop with no connection sleeps until it is handed one, so that an idle server's many loops cost nothing.
        const int wait = !_handshakes.Empty() ? 0
                         : !_paused.empty() || !_news.empty() || _engine.IsOver() || _engine.Ways().AnyRemoved()
                             ? PausedMilliseconds
                         : _connections.empty() ? -1
                                                : IdleMilliseconds;
        const int count = epoll_wait(_epoll, events.data(), events.size(), wait);
        TakeMail();
        for (int at = 0; at < count; ++at) {
            const auto id = events[at].data.u64;
            if (id == WakeId) {
                std::uint64_t ignored = 0;
                [[maybe_unused]] const auto read = ::read(_wake, &ignored, sizeof(ignored));
                continue;
            }
            const auto found = _connections.find(id);
            if (found == _connections.end()) {
                continue;
            }
            auto& connection = *found->second;
            const auto happened = events[at].events;
            if (!connection.Secured() && (happened & (EPOLLHUP | EPOLLERR)) == 0) {
                AwaitHandshakeTurn(connection);
                continue;
            }
            Serve(connection, happened);
            TakeMail();
        }
        TakeInbox();
        ShakeHands();
        std::vector<std::uint64_t> paused;
        paused.swap(_paused);
        _isPaused.clear();
        for (const auto id : paused) {
            if (const auto found = _connections.find(id); found == _connections.end()) {
                continue;
            } else if (found->second->Resume()) {
                Watch(*found->second);
            } else {
                Close(id);
            }
        }
        const auto now = Clock::now();
        if (!_tickedAt || now - *_tickedAt >= TickInterval) {
            TickAll(now);
        }
        if (!_stopping) {
            _engine.ShedIfOver();
        }
        TellNews();
    }
}

void Loop::Serve(Connection& connection, std::uint32_t happened) {
    bool open = (happened & (EPOLLHUP | EPOLLERR)) == 0;
    if (open && (happened & EPOLLIN) != 0) {
        open = connection.OnReadable();
    }
    if (open && (happened & EPOLLOUT) != 0) {
        open = connection.OnWritable();
    }
    if (open) {
        Watch(connection);
    } else {
        Close(connection.Id());
    }
}

void Loop::AwaitHandshakeTurn(Connection& connection) {
    // Its socket is not listened to while it waits: it is read when its turn comes.
    auto& watched = _watched[connection.Id()];
    if (watched != 0) {
        epoll_event event{.events = 0, .data = {.u64 = connection.Id()}};
        // One that cannot be unwatched (the system is short of memory) is told of again, and tried again then.
        if (epoll_ctl(_epoll, EPOLL_CTL_MOD, connection.Descriptor(), &event) == 0) {
            watched = 0;
        } else {
            SayUnwatched();
        }
    }
    _handshakes.Wait(connection.Id(), connection.NetworkLevel(), connection.Source());
    connection.AwaitsTurn(Clock::now());
}

void Loop::ShakeHands() {
    const auto until = Clock::now() + HandshakesInTurn;
    // One at least however long the calls took.
    while (const auto id = _handshakes.Next()) {
        if (const auto found = _connections.find(*id); found != _connections.end()) {
            found->second->TurnCame(Clock::now());
            // What it sends back goes out as it reads.
            Serve(*found->second, EPOLLIN);
        }
        TakeMail();
        if (Clock::now() >= until) {
            return;
        }
    }
}

void Loop::TakeMail() {
    if (_mail.exchange(false, std::memory_order_acq_rel)) {
        TakeInbox();
    }
}

void Loop::TakeInbox() {
    std::vector<Adopted> adopted;
    std::vector<Delivered> delivered;
    std::vector<std::uint64_t> ended;
    {
        const std::lock_guard lock(_mutex);
        adopted.swap(_adopted);
        delivered.swap(_delivered);
        ended.swap(_ended);
        _stopping = _stopAsked;
    }
    for (auto& each : adopted) {
        _latestAdopted = each.Id;
        if (_endedBeforeAdopted.erase(each.Id) > 0) {
            close(each.Descriptor);
            _engine.Closed(each.Id);
            continue;
        }
        auto connection = std::make_unique<Connection>(_engine, *this, each.Id, each.Descriptor, std::move(each.Source),
                                                       std::move(each.Peer), each.Lent);
        // Not listened to before its first turn, which it waits for at once: its client's hello has most often come
        // with it, and a loop whose other connections keep it busy would see the hello only some turns later.
        epoll_event event{.events = 0, .data = {.u64 = each.Id}};
        if (epoll_ctl(_epoll, EPOLL_CTL_ADD, each.Descriptor, &event) != 0) {
            _engine.Closed(each.Id);
            continue;
        }
        _watched[each.Id] = 0;
        AwaitHandshakeTurn(*_connections.emplace(each.Id, std::move(connection)).first->second);
    }
    for (auto& each : delivered) {
        // Once the connection has it, its own count holds it; one that is gone lets it go.
        _engine.Memory().fetch_sub(static_cast<std::int64_t>(each.Counted), std::memory_order_relaxed);
        const auto found = _connections.find(each.Connection);
        if (found == _connections.end()) {
            continue;
        }
        if (found->second->Answer(each.Stream, each.Reply, each.RequestBytes)) {
            Watch(*found->second);
        } else {
            Close(each.Connection);
        }
    }
    for (const auto id : ended) {
        if (const auto found = _connections.find(id); found != _connections.end()) {
            found->second->Leave(NGHTTP2_ENHANCE_YOUR_CALM, "the backend is full");
            Close(id);
        } else if (id > _latestAdopted) {
            _endedBeforeAdopted.insert(id);
        }
        _engine.Ended();
    }
}

void Loop::Watch(Connection& connection) {
    const bool reads = connection.WantsRead();
    const std::uint32_t wanted = (reads ? EPOLLIN : 0) | (connection.WantsWrite() ? EPOLLOUT : 0);
    // One that may not read for its socket's sake, or as it ends, is woken by its socket or its answers.
    if (connection.WaitsForTheEngine() && _isPaused.insert(connection.Id()).second) {
        _paused.push_back(connection.Id());
    }
    auto& watched = _watched[connection.Id()];
    if (watched != wanted) {
        epoll_event event{.events = wanted, .data = {.u64 = connection.Id()}};
        if (epoll_ctl(_epoll, EPOLL_CTL_MOD, connection.Descriptor(), &event) == 0) {
            watched = wanted;
        } else if (_isPaused.insert(connection.Id()).second) {
            // Its socket would tell of nothing it waits for: it is looked at again soon, as one that waits for the
            // engine is, and watched then.
            _paused.push_back(connection.Id());
            SayUnwatched();
        }
    }
}

void Loop::SayUnwatched() {
    _engine.Say(fmt::format("the backend could not change what it waits for on a connection's socket ({}); it tries "
                            "again in a moment",
                            std::strerror(errno)));
}

void Loop::Close(std::uint64_t id) {
    const auto found = _connections.find(id);
    if (found == _connections.end()) {
        return;
    }
    epoll_ctl(_epoll, EPOLL_CTL_DEL, found->second->Descriptor(), nullptr);
    _connections.erase(found);
    _watched.erase(id);
    _isPaused.erase(id);
    _handshakes.Forget(id);
    // At once, not with the turn's news: the door counts the connections against their bounds, and those that may
    // give way take it out before anything else is asked of them.
    _engine.Closed(id);
}

void Loop::TellReached(std::uint64_t connection, WhoGivesWay::Progress progress) {
    Tell({.What = News::Kind::Reached, .Connection = connection, .Progress = progress});
}

void Loop::TellActive(std::uint64_t connection, Clock::time_point now) {
    Tell({.What = News::Kind::Active, .Connection = connection, .At = now});
}

void Loop::TellNews() {
    auto& ways = _engine.Ways();
    if (_news.empty()) {
        // The connections that closed are taken out as the lock is held, here unless another has it now.
        if (ways.AnyRemoved()) {
            [[maybe_unused]] const auto held = ways.TryHold();
        }
        return;
    }
    // While another has the lock, the news waits for a later turn rather than the loop for the lock, unless it has
    // waited long: what gives way goes by seconds of idleness, and a loop that waited would keep its players waiting.
    auto held = ways.TryHold();
    if (!held) {
        if (_news.size() < MostNewsWaiting && Clock::now() - _newsSince < NewsWaits) {
            return;
        }
        held.lock();
    }
    for (auto& each : _news) {
        switch (each.What) {
        case News::Kind::Reached:
            ways.Reached(each.Connection, each.Progress);
            break;
        case News::Kind::Active:
            ways.Active(each.Connection, each.At);
            break;
        }
    }
    _news.clear();
}

void Loop::Tell(News news) {
    if (_news.empty()) {
        _newsSince = Clock::now();
    }
    _news.push_back(std::move(news));
}

void Loop::TickAll(Clock::time_point now) {
    _tickedAt = now;
    std::vector<std::uint64_t> ending;
    for (auto& [id, connection] : _connections) {
        if (!connection->Tick(now)) {
            ending.push_back(id);
        } else {
            Watch(*connection);
        }
    }
    for (const auto id : ending) {
        Close(id);
    }
}

} // namespace Corvel::Server::Http2
