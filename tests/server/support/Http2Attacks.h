#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Corvel::Server {

class BareClient;
class Flood;
class OtherNetwork;
class RawHttp2;

/// What a stranger does to the backend's HTTP/2 with no account, each on connections of its own.
enum class Http2Attack {
    /// A HEADERS frame that never ends, then CONTINUATION frames without end.
    EndlessHeaders,
    /// One 4 KB entry of the header table, referred to thousands of times in each stream's header block.
    ReusedTableEntry,
    /// A gRPC message of about a megabyte with `grpc-encoding: gzip` that inflates to a gibibyte.
    GzipBomb,
    /// PINGs as fast as they go, their answers never read.
    PingFlood,
    /// Empty SETTINGS frames, each of which asks for an acknowledgement, never read.
    SettingsFlood,
    /// Streams opened and reset at once, as fast as they go.
    RapidReset,
    /// A window of 0 for every stream and calls without end, so that no answer may leave the server.
    ZeroWindow,
    /// WINDOW_UPDATE frames that open the connection's window by one byte each, as fast as they go.
    WindowUpdateOfOne,
    /// A call's headers, then DATA frames that carry nothing and never end it, as fast as they go.
    EmptyData,
    /// Frames of a type that HTTP/2 does not know, which a server is to pass over, as fast as they go.
    UnknownFrames,
    /// As `EmptyData`, each frame padded with nothing: it carries the length of its padding alone.
    PaddedEmptyData,
    /// Calls whose header blocks each add entries to the header table that fill it to its bound, so that every one
    /// evicts those of the call before: the table is made anew with each frame.
    ChurnedTable,
};

std::string_view NameOf(Http2Attack attack);
/// Every attack, in a fixed order.
std::vector<Http2Attack> AllHttp2Attacks();

/// Makes what the attack sends before it starts, which takes a second or two for some.
void PrepareHttp2Attack(Http2Attack attack);

/// How long a server may let one connection go on with an attack before it ends it: two seconds for most, and for a
/// window of 0 the ten seconds in which a client that takes none of its answers is still waited for, and two more.
std::chrono::milliseconds TimeToEnd(Http2Attack attack);

/// How a run of attacks went: the connections that it opened, those that the server ended (GOAWAY, a close or a
/// reset), those that it let go on past the time to end them, and those that it never let past TLS.
struct AttackTally {
    int Opened = 0;
    int Ended = 0;
    int Held = 0;
    int Refused = 0;
    long long BytesSent = 0;
    /// The longest that the server let a connection go on before it ended it.
    double LongestSeconds = 0;

    AttackTally& operator+=(const AttackTally& other);
};

/// Attacks a backend's port from a loopback address for that long, on `connections` connections at once, each one
/// after another as the server ends it, until the time is up or `goOn` says to stop (it is asked often). `key` is the
/// server key, which every game carries. Each connection goes on with the attack until the server ends it or
/// `timeToEnd` has passed since it opened, even when that is past the run's end; then it is held.
AttackTally RunHttp2Attack(Http2Attack attack, int port, const std::string& key, const std::string& from,
                           std::chrono::milliseconds duration, int connections = 1,
                           const std::function<bool()>& goOn = {}, std::chrono::milliseconds timeToEnd = {});

/// TLS connections to a port from the addresses given in turn, each past its handshake and HTTP/2 preface and then
/// silent, kept open as many as the server lets it and reopened as they close, beside as many half-open ones that never
/// start TLS; until it goes.
class IdleHttp2Flood {
public:
    IdleHttp2Flood(std::vector<std::string> from, int port, int most);
    ~IdleHttp2Flood();

    /// TLS connections held now, and those that the server has ended so far.
    int Held() const { return _held; }
    int Ended() const { return _ended; }
    int HalfOpen() const;

private:
    void Run(const std::string& from);

    int _port;
    int _most;
    std::atomic<bool> _stopping = false;
    std::atomic<int> _held = 0;
    std::atomic<int> _ended = 0;
    std::vector<std::unique_ptr<Flood>> _halfOpen;
    std::vector<std::jthread> _threads;
};

/// That many loopback addresses, each of a network of its own: 127.`first`.1.1, 127.`first`.2.1 and on.
std::vector<std::string> LoopbackSources(int count, int first);

/// What a signed-in account keeps in that many objects of that many bytes each: the authorization of its session, and
/// a request that reads them all back.
struct KeptObject {
    std::string Authorization;
    std::string Request;
};
KeptObject KeepObjects(const BareClient& owner, int objects, std::size_t bytes);

/// Connections from the addresses given, one each, that give every stream a window of that many bytes, 0 by default,
/// ask for the object on all the streams that a connection may have and read none of the answers, connecting again as
/// soon as the server ends them; until it goes.
class ShutWindowCrowd {
public:
    ShutWindowCrowd(std::vector<std::string> from, int port, KeptObject object, uint32_t window = 0);
    ~ShutWindowCrowd();

    /// The connections that got past TLS and asked, and those that the server has ended so far.
    int Opened() const { return _opened; }
    int Ended() const { return _ended; }

private:
    void Run(const std::string& from);

    int _port;
    KeptObject _object;
    uint32_t _window;
    std::string _calls;
    std::atomic<bool> _stopping = false;
    std::atomic<int> _opened = 0;
    std::atomic<int> _ended = 0;
    std::vector<std::jthread> _threads;
};

/// Strangers from that many addresses (127.0.`network`.1 and on), each signed in on four connections, that keep as many
/// saves in hand as the server takes from one address, sending each anew as soon as it is answered.
class CallsInHandFlood {
public:
    CallsInHandFlood(const std::string& url, const std::string& key, int addresses, int network);
    ~CallsInHandFlood();

    /// Keeps the calls in hand for that long: how many were answered, in any way.
    int HoldFor(std::chrono::milliseconds duration);

private:
    std::vector<std::unique_ptr<OtherNetwork>> _networks;
    std::vector<std::unique_ptr<BareClient>> _strangers;
    std::string _save;
};

} // namespace Corvel::Server
