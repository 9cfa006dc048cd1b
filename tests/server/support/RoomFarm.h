#pragma once

#include "server/support/CallingCrowd.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Server {

class ServerProcess;

/// An account that kept a save and started a session from that address (`PlayFrom`).
struct FarmedAccount {
    std::string From;
    PlayedAccount Account;
};

/// An account played from each address, several at once, as a farm's scripts would.
std::vector<FarmedAccount> PlayedFrom(const ServerProcess& server, const std::vector<std::string>& from,
                                      const std::string& devices);

/// Each account's connections to the rooms, `each` from its account's address: signed in, then pinging, and one that
/// the rooms end is seen at once and signed in again, until this goes.
class RoomFarm {
public:
    RoomFarm(std::vector<FarmedAccount> accounts, int each, int port, std::string fingerprint, int threads = 16);
    RoomFarm(const RoomFarm&) = delete;
    RoomFarm& operator=(const RoomFarm&) = delete;
    ~RoomFarm();

    /// Waits until that many are held at once, for at most that many seconds; whether they were.
    bool AwaitHeld(int count, double seconds) const;
    /// Waits until what it holds has stayed the same for a second, for at most that many seconds.
    void AwaitSteady(double seconds) const;
    /// Signed in and open now; signed in and later ended by the rooms.
    int Held() const { return _held; }
    int Ended() const { return _ended; }

private:
    void Run(std::size_t first, std::size_t step);

    const std::vector<FarmedAccount> _accounts;
    const int _each;
    const int _port;
    const std::string _fingerprint;
    std::atomic<bool> _stopping = false;
    std::atomic<int> _held = 0;
    std::atomic<int> _ended = 0;
    std::vector<std::jthread> _threads;
};

/// A stranger's farm of accounts that each kept a save and started a session, from every /64 of some /48s, whose
/// connections hold a server's rooms, and, where asked, as many of the backend's, calling for their account. The
/// server runs as a process of its own with a limit of open files. Once the farm holds the rooms, players who played
/// before it came, each from a network of her own, sign in to the rooms one after another on a new connection.
struct RoomFarmPlan {
    int Accounts = 300;
    int ConnectionsEach = 2;
    /// The /48s that the accounts are made from, as many in each.
    int Sites = 30;
    /// The server's open files, as `ServerProcess` takes them.
    std::string OpenFiles = "1024";
    /// The farm's accounts hold the backend's port too, as many connections each.
    bool AtTheBackend = true;
    int Players = 30;
    /// How long after the farm holds the rooms the players begin to sign in, the farm's turnover measured meanwhile;
    /// how long after each connects her hello goes, as over a slow link.
    std::chrono::seconds ArriveAfter = std::chrono::seconds(3);
    std::chrono::milliseconds Late = std::chrono::milliseconds(0);
};

struct RoomFarmFigures {
    /// The players who signed in to the rooms, of how many tried.
    int SignedIn = 0;
    int Players = 0;
    /// The longest that a player's connection and sign-in took, in milliseconds.
    double SlowestMs = 0;
    /// The farm's room connections held when the players began, and those that the rooms ended meanwhile.
    int FarmHeld = 0;
    int FarmEnded = 0;
    /// Before the players came: the farm's connections that the rooms ended a second, and the server's CPU seconds a
    /// second, while the farm came back for what it does not hold.
    double FarmTurnover = 0;
    double ServerCpu = 0;
};

/// Plays the plan; skips nothing: the caller asks `LoopbackIpv6::WhyNot` first.
RoomFarmFigures RoomsBesideAFarm(const RoomFarmPlan& plan);

} // namespace Corvel::Server
