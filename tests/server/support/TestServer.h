#pragma once

#include "server/support/HeldPort.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Server {

class BackendServer;
class Standing;
class BareClient;
struct CallRecord;

/// The real server inside this process, on loopback ports that it keeps while it lives, with a temporary data folder
/// and a clock that moves only when it is told to. With CORVEL_TEST_DATABASE=postgresql it keeps its data in a new
/// PostgreSQL database. It takes a platform credential "valid:NAME" as NAME's, and refuses all others. Its rooms keep
/// the steady clock unless given the clock of the game that plays in them.
class TestServer {
public:
    using RoomsClock = std::function<std::chrono::steady_clock::time_point()>;

    /// `onPostgres` keeps the data in a new PostgreSQL database, as CORVEL_TEST_DATABASE=postgresql does.
    explicit TestServer(RoomsClock roomsClock = {}, bool onPostgres = false);
    /// A second server of this one's community, as another process would be: a folder and a certificate of its own,
    /// this one's PostgreSQL database and server.conf, and the same clocks.
    std::unique_ptr<TestServer> Beside() const;

    /// The engine's monotonic clock, which stands still but for the frames of a game or test on a virtual clock: the
    /// rooms then keep seats and move their matches by the time that the game sees pass, however slowly the machine
    /// runs it.
    static std::chrono::steady_clock::time_point EngineTime();
    ~TestServer();

    /// The data, the addresses and the key all outlast a stop: no other server can take its ports meanwhile.
    void Stop();
    void Start();
    /// From its next start it listens on every address, IPv6 and IPv4, for clients from other loopback networks such
    /// as `LoopbackIpv6`'s; its URLs still name 127.0.0.1.
    void ListenOnEveryAddress() { _host = "::"; }
    /// From its next start its rooms hold that many in all, so that a test fills them with a few accounts.
    void HoldRooms(std::size_t rooms) { _mostRooms = rooms; }

    const std::string& Url() const { return _url; }
    const std::string& Key() const { return _key; }
    /// Where its party rooms are served, "127.0.0.1:PORT".
    const std::string& RoomsAddress() const { return _roomsAddress; }
    /// What a game pins it by; it keeps it across a stop.
    const std::string& Fingerprint() const { return _fingerprint; }
    const std::filesystem::path& DataFolder() const { return _folder; }
    /// All that it keeps of its data: its database's file, or what its PostgreSQL database holds.
    std::string StoredData() const;
    /// What its data takes on disk, measured now as the server measures it.
    int64_t DataBytes() const;

    /// Unix seconds; the real time at first.
    int64_t Now() const { return _now; }
    void SetNow(int64_t now) { _now = now; }
    void Advance(int64_t seconds) { _now += seconds; }
    /// Moves the clock past the end of every session token, but not of the refresh tokens.
    void ExpireSessions();

    struct DeviceSession {
        std::string UserId;
        std::string Token;
    };
    /// Signs a device in as a game would, for a second player beside the game under test.
    DeviceSession SignInDevice(const std::string& deviceId) const;
    /// Says, with a game's session, that its account plays on another installation, as that game's ping would.
    void PingPresence(const std::string& sessionToken, const std::string& installationId) const;

    /// Where the latest message to a lower-case address lies, and the code in it.
    std::filesystem::path OutboxFile(std::string_view address) const;
    std::string EmailCode(std::string_view address) const;
    /// Links the address and a password to the client's account with the code that the server mails there, as its
    /// owner would.
    void LinkAddress(const BareClient& client, std::string_view address, std::string_view password) const;
    void AddOverride(std::string_view userId, std::string_view key, const std::string& json);

    /// What the running server knows of its players' accounts and networks.
    Standing& Standings();

    /// How many calls of a method (`Rpc::SessionRefresh.Path`) have ended, in any way.
    int Calls(std::string_view path) const;
    /// All that the server had to say about its calls.
    std::string Log() const;

private:
    struct Joining {};
    TestServer(const TestServer& community, Joining);

    void Record(const CallRecord& call);

    std::filesystem::path _folder;
    /// The PostgreSQL database that it keeps its data in instead of the folder, when the tests ask for one.
    std::string _database;
    std::string _url;
    std::string _key;
    std::string _roomsAddress;
    std::string _fingerprint;
    std::string _host = "127.0.0.1";
    std::optional<std::size_t> _mostRooms;
    HeldPort _port;
    HeldPort _roomsPort;
    std::atomic<int64_t> _now;
    RoomsClock _roomsClock;
    mutable std::mutex _mutex;
    std::map<std::string, int, std::less<>> _calls;
    std::string _log;
    std::unique_ptr<BackendServer> _server;
};

/// The port of a server's address or URL, the number after its last colon.
inline int PortOf(const std::string& address) {
    return std::stoi(address.substr(address.rfind(':') + 1));
}

} // namespace Corvel::Server
