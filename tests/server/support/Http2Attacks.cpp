#include "server/support/Http2Attacks.h"

#include "server/core/Crypto.h"
#include "server/support/BareClient.h"
#include "server/support/Flood.h"
#include "server/support/OtherNetwork.h"
#include "server/support/RawHttp2.h"
#include "wire/Rpc.h"
#include "wire/storage.pb.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>

namespace Corvel::Server {
namespace {

using Clock = std::chrono::steady_clock;
using enum Http2Attack;

constexpr std::size_t TableEntry = 4000;
constexpr int References = 3000;
/// Table entries that each call of a churned table adds, within the bound of a header list.
constexpr uint32_t ChurnedEntries = 3;
constexpr std::size_t Bomb = std::size_t(1) << 30;
/// What an attacker sends at once before it looks at the time again.
constexpr std::size_t Batch = 64 * 1024;
/// The stream's error code for a cancelled request.
constexpr std::string_view Cancel("\0\0\0\x08", 4);
/// A frame type that no extension of HTTP/2 has taken.
constexpr uint8_t UnknownType = 0xb7;

/// Keeps a connection at one attack until the server ends it, it stops reading, or the run is over.
class Attacker {
public:
    Attacker(RawHttp2& connection, std::string key, const std::function<bool()>& goOn)
        : _connection(connection), _authorization("Basic " + Crypto::EncodeBase64(key + ':')), _goOn(goOn) {}

    long long Run(Http2Attack attack) {
        switch (attack) {
        case EndlessHeaders:
            return EndlessContinuation();
        case ReusedTableEntry:
            return ReusedEntry();
        case GzipBomb:
            return Inflating();
        case PingFlood:
            return Repeated(RawHttp2::Ping, std::string(8, 'p'));
        case SettingsFlood:
            return Repeated(RawHttp2::Settings, {});
        case RapidReset:
            return Resets();
        case ZeroWindow:
            return Unread();
        case WindowUpdateOfOne:
            return Repeated(RawHttp2::WindowUpdate, std::string("\0\0\0\1", 4));
        case EmptyData:
            return _connection.Preface() && Send(RawHttp2::Headers, RawHttp2::EndHeaders, 1, EchoCall())
                       ? Repeated(RawHttp2::Data, {}, 1, /*prefaced=*/true)
                       : _sent;
        case UnknownFrames:
            return Repeated(UnknownType, std::string(8, 'u'));
        case PaddedEmptyData:
            // Padded, with no padding: the pad's length alone, one byte that is no part of the call.
            return _connection.Preface() && Send(RawHttp2::Headers, RawHttp2::EndHeaders, 1, EchoCall())
                       ? Repeated(RawHttp2::Data, std::string(1, '\0'), 1, /*prefaced=*/true, RawHttp2::Padded)
                       : _sent;
        case ChurnedTable:
            return Churned();
        }
        return 0;
    }

private:
    bool Going() const { return _connection.Open() && !_connection.Stalled() && (!_goOn || _goOn()); }

    bool Send(uint8_t type, uint8_t flags, uint32_t stream, std::string_view payload) {
        _sent += static_cast<long long>(payload.size() + 9);
        return _connection.Send(type, flags, stream, payload);
    }

    /// Reads what the server has sent by now, so that its answers hold up nothing of the attacker's.
    void Drain() {
        while (_connection.Read(std::chrono::milliseconds(0))) {
        }
    }

    std::string EchoCall() const { return Hpack().Call(Rpc::Echo.Path, _authorization).Bytes(); }

    /// A whole call on a stream, as the server will answer it: its headers, then its empty request.
    static std::string Call(uint32_t stream, const std::string& headers) {
        return RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, stream, headers) +
               RawHttp2::Encode(RawHttp2::Data, RawHttp2::EndStream, stream, RawHttp2::GrpcMessage({}, false));
    }

    long long EndlessContinuation() {
        Hpack padding;
        for (int field = 0; field < 4; ++field) {
            padding.Literal("x-padding", std::string(4000, 'a'));
        }
        if (_connection.Preface() && Send(RawHttp2::Headers, 0, 1, EchoCall())) {
            while (Going() && Send(RawHttp2::Continuation, 0, 1, padding.Bytes())) {
            }
        }
        return _sent;
    }

    long long ReusedEntry() {
        Hpack first;
        first.Call(Rpc::Echo.Path, _authorization).Indexing("x-entry", std::string(TableEntry, 'e'));
        Hpack again;
        again.Call(Rpc::Echo.Path, _authorization);
        for (int reference = 0; reference < References; ++reference) {
            first.Indexed(Hpack::NewestEntry);
            again.Indexed(Hpack::NewestEntry);
        }
        const uint8_t flags = RawHttp2::EndHeaders | RawHttp2::EndStream;
        if (_connection.Preface() && Send(RawHttp2::Headers, flags, 1, first.Bytes())) {
            for (uint32_t stream = 3; Going() && stream < 0x7fffffff; stream += 2) {
                if (!Send(RawHttp2::Headers, flags, stream, again.Bytes())) {
                    break;
                }
                Drain();
            }
        }
        return _sent;
    }

    long long Churned() {
        if (!_connection.Preface()) {
            return _sent;
        }
        const uint8_t flags = RawHttp2::EndHeaders | RawHttp2::EndStream;
        for (uint32_t stream = 1; Going() && stream < 0x7fffffff; stream += 2) {
            // Each entry fills the table alone, and differs from the one that it evicts.
            Hpack headers;
            headers.Call(Rpc::Echo.Path, _authorization);
            for (uint32_t entry = 0; entry < ChurnedEntries; ++entry) {
                headers.Indexing("x-churn", std::string(TableEntry, char('a' + (stream / 2 + entry) % 26)));
            }
            if (!Send(RawHttp2::Headers, flags, stream, headers.Bytes())) {
                break;
            }
            Drain();
        }
        return _sent;
    }

    long long Inflating() {
        const std::string message = RawHttp2::GrpcMessage(GzipOfZeros(Bomb), /*compressed=*/true);
        Hpack headers;
        headers.Call(Rpc::Echo.Path, _authorization)
            .Literal("grpc-encoding", "gzip")
            .Literal("grpc-accept-encoding", "gzip");
        if (!_connection.Preface()) {
            return _sent;
        }
        for (uint32_t stream = 1; Going(); stream += 2) {
            if (!Send(RawHttp2::Headers, RawHttp2::EndHeaders, stream, headers.Bytes())) {
                break;
            }
            if (_connection.SendMessage(stream, message, /*endStream=*/true, std::chrono::seconds(3))) {
                _sent += static_cast<long long>(message.size());
            }
            Drain();
        }
        return _sent;
    }

    long long Repeated(uint8_t type, const std::string& payload, uint32_t stream = 0, bool prefaced = false,
                       uint8_t flags = 0) {
        std::string batch;
        while (batch.size() < Batch) {
            batch += RawHttp2::Encode(type, flags, stream, payload);
        }
        if (prefaced || _connection.Preface()) {
            while (Going() && _connection.SendRaw(batch)) {
                _sent += static_cast<long long>(batch.size());
            }
        }
        return _sent;
    }

    long long Resets() {
        const std::string call = EchoCall();
        if (!_connection.Preface()) {
            return _sent;
        }
        for (uint32_t stream = 1; Going() && stream < 0x7fff0000;) {
            std::string batch;
            for (int pair = 0; pair < 100; ++pair, stream += 2) {
                batch += Call(stream, call);
                batch += RawHttp2::Encode(RawHttp2::ResetStream, 0, stream, Cancel);
            }
            if (!_connection.SendRaw(batch)) {
                break;
            }
            _sent += static_cast<long long>(batch.size());
            Drain();
        }
        return _sent;
    }

    long long Unread() {
        const std::string call = EchoCall();
        if (!_connection.Preface({{RawHttp2::InitialWindowSize, 0}})) {
            return _sent;
        }
        for (uint32_t stream = 1; Going() && stream < 0x7fff0000; stream += 2) {
            if (!_connection.SendRaw(Call(stream, call))) {
                break;
            }
            _sent += static_cast<long long>(call.size() + 23);
        }
        return _sent;
    }

    RawHttp2& _connection;
    std::string _authorization;
    const std::function<bool()>& _goOn;
    long long _sent = 0;
};

} // namespace

std::string_view NameOf(Http2Attack attack) {
    switch (attack) {
    case EndlessHeaders:
        return "EndlessHeaders";
    case ReusedTableEntry:
        return "ReusedTableEntry";
    case GzipBomb:
        return "GzipBomb";
    case PingFlood:
        return "PingFlood";
    case SettingsFlood:
        return "SettingsFlood";
    case RapidReset:
        return "RapidReset";
    case ZeroWindow:
        return "ZeroWindow";
    case WindowUpdateOfOne:
        return "WindowUpdateOfOne";
    case EmptyData:
        return "EmptyData";
    case UnknownFrames:
        return "UnknownFrames";
    case PaddedEmptyData:
        return "PaddedEmptyData";
    case ChurnedTable:
        return "ChurnedTable";
    }
    return "?";
}

std::vector<Http2Attack> AllHttp2Attacks() {
    return {EndlessHeaders, ReusedTableEntry,  GzipBomb,  PingFlood,     SettingsFlood,   RapidReset,
            ZeroWindow,     WindowUpdateOfOne, EmptyData, UnknownFrames, PaddedEmptyData, ChurnedTable};
}

void PrepareHttp2Attack(Http2Attack attack) {
    if (attack == GzipBomb) {
        GzipOfZeros(Bomb);
    }
}

std::chrono::milliseconds TimeToEnd(Http2Attack attack) {
    return attack == ZeroWindow ? std::chrono::seconds(12) : std::chrono::seconds(2);
}

AttackTally& AttackTally::operator+=(const AttackTally& other) {
    Opened += other.Opened;
    Ended += other.Ended;
    Held += other.Held;
    Refused += other.Refused;
    BytesSent += other.BytesSent;
    LongestSeconds = std::max(LongestSeconds, other.LongestSeconds);
    return *this;
}

AttackTally RunHttp2Attack(Http2Attack attack, int port, const std::string& key, const std::string& from,
                           std::chrono::milliseconds duration, int connections, const std::function<bool()>& goOn,
                           std::chrono::milliseconds timeToEnd) {
    PrepareHttp2Attack(attack);
    if (timeToEnd == std::chrono::milliseconds(0)) {
        timeToEnd = TimeToEnd(attack);
    }
    const auto until = Clock::now() + duration;
    const auto allowed = [&] { return !goOn || goOn(); };
    std::mutex mutex;
    AttackTally tally;
    std::vector<std::jthread> attackers;
    for (int index = 0; index < connections; ++index) {
        attackers.emplace_back([&] {
            while (Clock::now() < until && allowed()) {
                RawHttp2 connection(port, from, std::chrono::seconds(2));
                if (!connection.Open()) {
                    const std::lock_guard lock(mutex);
                    ++tally.Refused;
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    continue;
                }
                const auto opened = Clock::now();
                const auto deadline = std::max(until, opened + timeToEnd);
                const std::function<bool()> attacking = [&] { return Clock::now() < deadline && allowed(); };
                const auto sent = Attacker(connection, key, attacking).Run(attack);
                // Once the attacker can do no more, the server has what is left of the time to end it.
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(opened + timeToEnd - Clock::now());
                const bool ended = connection.EndsWithin(std::max(left, std::chrono::milliseconds(200)));
                const double lived = std::chrono::duration<double>(Clock::now() - opened).count();
                const std::lock_guard lock(mutex);
                ++tally.Opened;
                tally.BytesSent += sent;
                // One that the time ran out on before it sent anything is a silent connection like any player's.
                if (ended) {
                    ++tally.Ended;
                    tally.LongestSeconds = std::max(tally.LongestSeconds, lived);
                } else if (sent > 0) {
                    ++tally.Held;
                }
            }
        });
    }
    attackers.clear();
    return tally;
}

IdleHttp2Flood::IdleHttp2Flood(std::vector<std::string> from, int port, int most) : _port(port), _most(most) {
    for (auto& address : from) {
        _halfOpen.push_back(std::make_unique<Flood>(std::vector<std::string>{address}, port));
        _halfOpen.back()->HoldAllItCan();
        _threads.emplace_back([this, address] { Run(address); });
    }
}

IdleHttp2Flood::~IdleHttp2Flood() {
    _stopping = true;
    _threads.clear();
}

int IdleHttp2Flood::HalfOpen() const {
    int held = 0;
    for (const auto& flood : _halfOpen) {
        held += flood->Held();
    }
    return held;
}

void IdleHttp2Flood::Run(const std::string& from) {
    std::vector<std::unique_ptr<RawHttp2>> idle;
    while (!_stopping) {
        for (int index = 0; index < 8 && std::ssize(idle) < _most && !_stopping; ++index) {
            auto connection = std::make_unique<RawHttp2>(_port, from, std::chrono::milliseconds(500));
            if (connection->Open() && connection->Preface()) {
                idle.push_back(std::move(connection));
                ++_held;
            }
        }
        const auto closed = std::ranges::remove_if(idle, [](const auto& connection) {
            return connection->EndsWithin(std::chrono::milliseconds(0)) || !connection->Open();
        });
        const int gone = static_cast<int>(std::distance(closed.begin(), closed.end()));
        idle.erase(closed.begin(), closed.end());
        _held -= gone;
        _ended += gone;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::vector<std::string> LoopbackSources(int count, int first) {
    std::vector<std::string> sources;
    for (int index = 0; index < count; ++index) {
        sources.push_back(fmt::format("127.{}.{}.1", first + index / 250, 1 + index % 250));
    }
    return sources;
}

KeptObject KeepObjects(const BareClient& owner, int objects, std::size_t bytes) {
    Wire::WriteStorageObjectsRequest write;
    Wire::ReadStorageObjectsRequest read;
    for (int index = 0; index < objects; ++index) {
        auto& object = *write.add_objects();
        object.set_collection("PlayerData");
        object.set_key(fmt::format("kept-{}", index));
        object.set_value(std::string(bytes, 'k'));
        auto& id = *read.add_object_ids();
        id.set_collection(object.collection());
        id.set_key(object.key());
        id.set_user_id(owner.UserId);
    }
    owner.Call(Rpc::WriteStorageObjects, write);
    return {owner.Authorization, read.SerializeAsString()};
}

ShutWindowCrowd::ShutWindowCrowd(std::vector<std::string> from, int port, KeptObject object, uint32_t window)
    : _port(port), _object(std::move(object)), _window(window) {
    constexpr int Streams = 32;
    const std::string headers = Hpack().Call(Rpc::ReadStorageObjects.Path, _object.Authorization).Bytes();
    const std::string message = RawHttp2::GrpcMessage(_object.Request, false);
    for (int stream = 0; stream < Streams; ++stream) {
        const auto id = static_cast<uint32_t>(1 + 2 * stream);
        _calls += RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, id, headers) +
                  RawHttp2::Encode(RawHttp2::Data, RawHttp2::EndStream, id, message);
    }
    for (auto& address : from) {
        _threads.emplace_back([this, address] { Run(address); });
    }
}

ShutWindowCrowd::~ShutWindowCrowd() {
    _stopping = true;
    _threads.clear();
}

void ShutWindowCrowd::Run(const std::string& from) {
    while (!_stopping) {
        RawHttp2 connection(_port, from, std::chrono::seconds(2));
        if (!connection.Open() || !connection.Preface({{RawHttp2::InitialWindowSize, _window}}) ||
            !connection.SendRaw(_calls)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        ++_opened;
        // Only the headers of the answers can come: what the server ends is seen, and nothing opens a window.
        while (!_stopping && !connection.EndsWithin(std::chrono::milliseconds(100))) {
        }
        _ended += connection.Ended();
    }
}

CallsInHandFlood::CallsInHandFlood(const std::string& url, const std::string& key, int addresses, int network) {
    constexpr int Connections = 4;
    for (int address = 0; address < addresses; ++address) {
        _networks.push_back(std::make_unique<OtherNetwork>(url, fmt::format("127.0.{}.{}", network, 1 + address)));
        for (int connection = 0; connection < Connections; ++connection) {
            _strangers.push_back(std::make_unique<BareClient>(_networks.back()->Url(), key));
            _strangers.back()->SignIn(fmt::format("device-of-stranger-{}-{}-{}", network, address, connection));
        }
    }
    Wire::WriteStorageObjectsRequest save;
    auto& object = *save.add_objects();
    object.set_collection("PlayerData");
    object.set_key("k");
    object.set_value(std::string(512, 'x'));
    _save = save.SerializeAsString();
}

CallsInHandFlood::~CallsInHandFlood() = default;

int CallsInHandFlood::HoldFor(std::chrono::milliseconds duration) {
    // What one address may have in hand, 128 by default, over its four connections.
    constexpr int InHandOnEach = 32;
    const auto until = Clock::now() + duration;
    std::atomic<int> answered = 0;
    std::vector<std::jthread> floods;
    for (const auto& stranger : _strangers) {
        floods.emplace_back([&] {
            while (Clock::now() < until) {
                answered +=
                    static_cast<int>(stranger->Burst(Rpc::WriteStorageObjects.Path, _save, InHandOnEach).size());
            }
        });
    }
    floods.clear();
    return answered;
}

} // namespace Corvel::Server
