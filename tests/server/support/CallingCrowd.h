#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Corvel {
class FramedSocket;
}

namespace Corvel::Server {

class RawHttp2;

/// A player who has played here before: signed in from an address of hers, kept a save and started a session, as her
/// game does, so that the server counts a day of play and she stands as a player. Her session.
struct PlayedAccount {
    std::string UserId;
    std::string Token;
};
PlayedAccount PlayFrom(const std::string& url, const std::string& key, const std::string& from,
                       const std::string& device);

/// A call as a raw HTTP/2 client sends it: the method's path, what its `authorization` header says (nothing when
/// empty) and the request message.
struct RawCall {
    std::string Path;
    std::string Authorization;
    std::string Body;
};

/// One HTTP/2 connection, from an address of its own choosing, on which calls go out one at a time and are waited
/// for; a connection that the server ended is opened again at the next call, and counted.
class RawCaller {
public:
    RawCaller(int port, std::string from);
    RawCaller(const RawCaller&) = delete;
    RawCaller& operator=(const RawCaller&) = delete;
    ~RawCaller();

    /// Whether the call was answered with a response message within that long, rather than refused, reset or left.
    bool Call(const RawCall& call, std::chrono::milliseconds within = std::chrono::seconds(5));
    /// Whether its connection is open now, as far as was read.
    bool Open() const;
    /// Reads what came, without waiting: acknowledges the server's settings, and sees whether it ended.
    void Drain();
    /// The connections that the server ended while they were open.
    int Dropped() const { return _dropped; }

private:
    bool Connect();

    int _port;
    std::string _from;
    std::unique_ptr<RawHttp2> _connection;
    std::uint32_t _stream = 1;
    int _dropped = 0;
};

/// Calls `each` with every index below `count`, on `threads` threads at once, as a farm's scripts would; returns when
/// all are done.
void EachAtOnce(std::size_t count, const std::function<void(std::size_t)>& each, int threads = 8);

/// Waits until `count` reaches `atLeast`, for at most that many seconds; whether it did.
bool AwaitAtLeast(const std::atomic<int>& count, int atLeast, double seconds);

/// From each address given, one connection that makes the same call every so often, as a crowd that holds a port
/// would: opened again as soon as the server ends it, until this goes.
class CallingCrowd {
public:
    /// `threads` hold the connections, each those of its share of the addresses.
    CallingCrowd(std::vector<std::string> from, int port, RawCall call, std::chrono::milliseconds every,
                 int threads = 8);
    /// The connection from each address makes a call of its own, the calls given in turn.
    CallingCrowd(std::vector<std::string> from, int port, std::vector<RawCall> calls, std::chrono::milliseconds every,
                 int threads = 8);
    CallingCrowd(const CallingCrowd&) = delete;
    CallingCrowd& operator=(const CallingCrowd&) = delete;
    ~CallingCrowd();

    /// Waits until that many are held at once, for at most that many seconds; whether they were.
    bool AwaitHeld(int count, double seconds) const;
    int Held() const { return _held; }
    /// Connections that the server ended, those that it refused as they came (opened, then not kept for their
    /// call), and calls that it answered.
    int Ended() const { return _ended; }
    int Refused() const { return _refused; }
    int Answered() const { return _answered; }

private:
    void Run(std::size_t first, std::size_t step);

    std::vector<std::string> _from;
    int _port;
    std::vector<RawCall> _calls;
    std::chrono::milliseconds _every;
    std::atomic<bool> _stopping = false;
    std::atomic<int> _held = 0;
    std::atomic<int> _ended = 0;
    std::atomic<int> _refused = 0;
    std::atomic<int> _answered = 0;
    std::vector<std::jthread> _threads;
};

/// One account's connections to the rooms, from the addresses given in turn, as many as it can hold up to `most`:
/// each signs in with the account's session and then only pings, and one that the rooms end is opened again, until
/// this goes.
class RoomCrowd {
public:
    struct Account {
        std::string UserId;
        std::string Token;
    };

    RoomCrowd(std::vector<std::string> from, int port, std::string fingerprint, Account account, int most,
              int threads = 4);
    RoomCrowd(const RoomCrowd&) = delete;
    RoomCrowd& operator=(const RoomCrowd&) = delete;
    ~RoomCrowd();

    /// Waits until that many sign-ins have been tried, for at most that many seconds.
    bool AwaitTried(int count, double seconds) const;
    /// Signed in and open now; signed in and later ended by the rooms; tries in all.
    int Held() const { return _held; }
    int Ended() const { return _ended; }
    int Tried() const { return _tried; }

private:
    void Run(std::size_t first, std::size_t step, int most);

    std::vector<std::string> _from;
    int _port;
    std::string _fingerprint;
    Account _account;
    std::atomic<bool> _stopping = false;
    std::atomic<int> _held = 0;
    std::atomic<int> _ended = 0;
    std::atomic<int> _tried = 0;
    std::vector<std::jthread> _threads;
};

/// A connection to the rooms from that address, signed in with the session; none when it was refused. Its socket's
/// descriptor, which the connection owns, is told where asked, to be watched for its end. Its hello goes `late` after
/// it connects, as over a slow link.
std::unique_ptr<FramedSocket> SignedInToTheRoomsFrom(int port, const std::string& fingerprint, const std::string& from,
                                                     const std::string& userId, const std::string& token,
                                                     int* descriptor = nullptr,
                                                     std::chrono::milliseconds late = std::chrono::milliseconds(0));

/// Whether a player signs in to the rooms on a new connection from that address, with her session, her hello going
/// `late` after she connects.
bool SignsInToTheRooms(int port, const std::string& fingerprint, const std::string& from, const std::string& userId,
                       const std::string& token, std::chrono::milliseconds late = std::chrono::milliseconds(0));

/// Newcomers beside a crowd: how many of ten new connections' calls the backend answers, and how many of four new
/// players sign in to the rooms, each from its own address of the site (`site` then ".N.1").
struct NewcomersServed {
    int Backend = 0;
    int Rooms = 0;
};
NewcomersServed ServeNewcomers(std::string_view url, std::string_view serverKey, int roomsPort,
                               const std::string& fingerprint, std::string_view site);

} // namespace Corvel::Server
