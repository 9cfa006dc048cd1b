#include "server/http2/Engine.h"

#include "server/core/Certificate.h"
#include "server/core/Router.h"
#include "server/core/Threads.h"
#include "server/http2/Door.h"
#include "server/http2/Loop.h"

#include <fmt/format.h>
#include <malloc.h>
#include <nghttp2/nghttp2.h>
#include <openssl/ssl.h>
#include <sched.h>

#include <algorithm>
#include <cstdio>

namespace Corvel::Server::Http2 {
namespace {

/// Pieces of memory this large or larger (requests, answers, the buffers of TLS) have pages of their own, which go back
/// to the system as soon as they are freed: the C library would otherwise raise this as such pieces come and go, and
/// keep what a crowd's answers held long after they have gone.
constexpr int OwnPagesBytes = 128 << 10;

/// Past what one source may have in hand, its connections are read no further; past this many times that, what is
/// read anyway (a crowd's calls on many connections at once) is answered busy.
constexpr int MostInHandTimes = 4;

/// A client that offers protocols by ALPN is served HTTP/2 when it offers it, and told by TLS's alert at once when it
/// does not; one that offers none is asked for nothing here, and is served HTTP/2 all the same.
int SelectHttp2(SSL*, const unsigned char** out, unsigned char* outLength, const unsigned char* in,
                unsigned int inLength, void*) {
    auto** selected = const_cast<unsigned char**>(out);
    return nghttp2_select_next_protocol(selected, outLength, in, inLength) == 1 ? SSL_TLSEXT_ERR_OK
                                                                                : SSL_TLSEXT_ERR_ALERT_FATAL;
}

} // namespace

Engine::Engine(const std::string& host, int port, Bounds bounds, const Certificate& certificate, const Router& router)
    : _router(router),
      _bounds(bounds),
      _tls(certificate.CertificatePem, certificate.KeyPem),
      _calls(bounds.CallsPerAddress, bounds.CallsPerAddress * MostInHandTimes),
      _ways(&router.Standings()),
      _log([](std::string_view line) { fmt::print(stderr, "{}", line); }) {
    mallopt(M_MMAP_THRESHOLD, OwnPagesBytes);
    SSL_CTX_set_alpn_select_cb(Tls(), SelectHttp2, nullptr);
    for (int loop = LoopCount(); loop > 0; --loop) {
        _loops.push_back(std::make_unique<Loop>(*this));
    }
    for (int worker = 0; worker < QuickWorkers; ++worker) {
        _workers.emplace_back([this] { Work(Lane::Quick); });
    }
    for (int worker = 0; worker < SlowWorkers; ++worker) {
        _workers.emplace_back([this] { Work(Lane::Slow); });
    }
    try {
        _door = std::make_unique<Door>(
            *this, host, port,
            Door::Bounds{.Connections = bounds.Connections, .PerAddress = bounds.ConnectionsPerAddress});
    } catch (...) {
        // The workers wait for calls until the queue closes.
        _calls.Close();
        throw;
    }
}

Engine::~Engine() {
    _door.reset();
    _calls.Close();
    _workers.clear();
    // A loop that still runs may end a connection of another, which must be there to be told.
    for (auto& loop : _loops) {
        loop->Stop();
    }
    _loops.clear();
}

int Engine::LoopCount() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int count =
        sched_getaffinity(0, sizeof(cores), &cores) == 0 ? CPU_COUNT(&cores) : int(std::thread::hardware_concurrency());
    return std::clamp(count, 2, MostLoops);
}

int Engine::Port() const {
    return _door->Port();
}

Lane Engine::LaneOf(std::string_view path) const {
    return _router.LaneOf(path);
}

const Standing& Engine::Standings() const {
    return _router.Standings();
}

SSL_CTX* Engine::Tls() const {
    return static_cast<SSL_CTX*>(_tls.Native());
}

void Engine::Say(std::string line) {
    _log.Tell(std::move(line));
}

void Engine::Adopt(std::uint64_t id, int descriptor, std::string source, std::string peer, Standing::Level lent) {
    _loops[id % _loops.size()]->Adopt(id, descriptor, std::move(source), std::move(peer), lent);
}

void Engine::End(std::uint64_t id) {
    _ending.fetch_add(1, std::memory_order_relaxed);
    _loops[id % _loops.size()]->End(id);
}

void Engine::Closed(std::uint64_t id) {
    // The loop goes on at once: whoever next holds the lock of those that may give way takes it out first.
    _ways.RemoveSoon(id);
    _closes.fetch_add(1, std::memory_order_relaxed);
}

void Engine::ShedIfOver() {
    const auto over = _memory.load(std::memory_order_relaxed) - _bounds.MemoryBytes;
    if (over <= 0) {
        return;
    }
    // A few at a time, while the last ones' memory has not come back yet: as many as hold what is over at the least
    // that one which gives way for memory holds, so that a crowd that fills quickly is shed as quickly.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    auto shedAt = _shedAt.load();
    if (now - shedAt < std::chrono::nanoseconds(ShedInterval).count() ||
        !_shedAt.compare_exchange_strong(shedAt, now)) {
        return;
    }
    const auto count = std::clamp<std::int64_t>(over / std::int64_t(WhoGivesWay::HoldsMuch), 1, MostShedAtOnce);
    for (std::int64_t shed = 0; shed < count; ++shed) {
        auto id = _ways.TakeOut();
        if (!id && _lightMemory.load(std::memory_order_relaxed) > _bounds.MemoryBytes) {
            id = _ways.TakeOutOfMany();
        }
        if (!id) {
            return;
        }
        Say(fmt::format("the backend's connections hold more than the {} MiB of connection_memory_mb in "
                        "server.conf: those that hold most give way",
                        _bounds.MemoryBytes >> 20));
        End(*id);
    }
}

void Engine::Work(Lane lane) {
    NameThisThread(lane == Lane::Quick ? "quick worker" : "slow worker");
    if (lane == Lane::Quick) {
        PreferTurns(ShortTurn);
    }
    while (auto job = _calls.Pop(lane)) {
        if (job->Cancelled->load()) {
            job->Back->Deliver(job->Connection, job->Stream, {}, job->Counted);
            _calls.Done(job->Source, job->Asker);
            continue;
        }
        RawReply reply;
        if (std::chrono::steady_clock::now() >= job->Deadline) {
            reply = {StatusCode::DeadlineExceeded, "The call's deadline passed before its turn came."};
        } else {
            reply = _router.Dispatch({job->Path, job->Authorization, job->Peer, std::move(job->Body)});
        }
        job->Back->Deliver(job->Connection, job->Stream, std::move(reply), job->Counted);
        _calls.Done(job->Source, job->Asker);
    }
}

} // namespace Corvel::Server::Http2
