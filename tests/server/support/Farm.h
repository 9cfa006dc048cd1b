#pragma once

#include <chrono>
#include <string>

namespace Corvel::Server {

/// A stranger's farm of accounts that each kept a save and started a session, made from every /64 of some /48s, whose
/// connections then hold a backend's port: each account's own few, calling for their account every second and a
/// half, opened again as soon as they are ended. Beside it, players of standing from networks of their own, who
/// played before the farm came and arrive once it holds the port; players signed in before it who then fall quiet;
/// and newcomers who make an account, start a session and save, each from an address of its own.
struct FarmPlan {
    int Accounts = 50;
    int ConnectionsEach = 2;
    /// The /48s that the accounts are made from, as many in each.
    int Sites = 5;
    int MaxConnections = 100;
    /// max_connections_per_address, when not 0.
    int MaxPerAddress = 0;
    /// The farm's accounts, and the players, play a second day a day later, and stand as regulars.
    bool Regulars = false;
    int Players = 4;
    int Quiet = 2;
    /// How long after the farm holds the port the players arrive, and how long they and the newcomers play.
    std::chrono::seconds ArriveAfter = std::chrono::seconds(2);
    std::chrono::seconds During = std::chrono::seconds(5);
    /// One IPv4 address that the farm, the players and the newcomers all share, as behind one NAT; empty for the farm
    /// on the /48s and everyone else on addresses of their own.
    std::string SharedAddress;
};

struct FarmFigures {
    /// The share of the arriving players' calls that were answered, and how often their connections were ended.
    double PlayersServed = 0;
    int PlayersDropped = 0;
    /// The share of the quiet players whose connection was still open at the end.
    double QuietKept = 0;
    /// The share of the newcomers' rounds that were completed, of how many.
    double NewcomersServed = 0;
    int NewcomerRounds = 0;
    /// The farm's connections held when the players arrived, and ended until the end.
    int FarmHeld = 0;
    int FarmEnded = 0;
};

/// Plays the plan on a server of this process that listens on every address; skips nothing: the caller asks
/// `LoopbackIpv6::WhyNot` first.
FarmFigures BesideAFarm(const FarmPlan& plan);

} // namespace Corvel::Server
