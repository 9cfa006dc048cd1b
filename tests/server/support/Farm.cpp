#include "server/support/Farm.h"

#include "server/support/CallingCrowd.h"
#include "server/support/LoopbackIpv6.h"
#include "server/support/TestServer.h"
#include "wire/Rpc.h"

#include <fmt/format.h>
#include <google/protobuf/empty.pb.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using Clock = std::chrono::steady_clock;

struct Player {
    std::string From;
    std::string Device;
    PlayedAccount Account;
};

/// Each plays as `PlayFrom`, several at once, as a farm's scripts would.
void PlayAll(const TestServer& server, std::vector<Player>& players) {
    EachAtOnce(players.size(), [&](std::size_t index) {
        auto& each = players[index];
        each.Account = PlayFrom(server.Url(), server.Key(), each.From, each.Device);
    });
}

RawCall GetAccountOf(const Player& player) {
    return {std::string(Rpc::GetAccount.Path), "Bearer " + player.Account.Token,
            google::protobuf::Empty().SerializeAsString()};
}

} // namespace

FarmFigures BesideAFarm(const FarmPlan& plan) {
    TestServer server;
    server.Stop();
    // The farm was made beforehand, over as many days as its maker cared to wait: what is weighed here is what it
    // does at the door, not how fast the bounds on new accounts and the prefixes' rises let it grow.
    std::ofstream(server.DataFolder() / "server.conf", std::ios::app)
        << fmt::format("max_connections={}\n", plan.MaxConnections)
        << (plan.MaxPerAddress > 0 ? fmt::format("max_connections_per_address={}\n", plan.MaxPerAddress) : "")
        << "new_accounts=100000\nnetwork_new_accounts=100000\nwide_network_new_accounts=100000\n"
        << "prefix_rises=100000\n";
    server.ListenOnEveryAddress();
    server.Start();
    const int port = PortOf(server.Url());

    std::vector<Player> players;
    for (int player = 0; player < plan.Players + plan.Quiet; ++player) {
        players.push_back({plan.SharedAddress.empty() ? fmt::format("127.13.{}.1", player) : plan.SharedAddress,
                           fmt::format("device-of-farm-player-{}", player),
                           {}});
    }
    std::vector<Player> farmed;
    const int eachSite = plan.Accounts / plan.Sites;
    for (int site = 0; site < plan.Sites; ++site) {
        for (const auto& from : LoopbackIpv6::OfOneNetwork(48, eachSite, 40 + site)) {
            farmed.push_back({plan.SharedAddress.empty() ? from : plan.SharedAddress,
                              fmt::format("device-of-farmed-{}", farmed.size()),
                              {}});
        }
    }
    PlayAll(server, players);
    PlayAll(server, farmed);
    if (plan.Regulars) {
        // A day later every one of them plays again: a second day of play, a day old.
        server.Advance(25 * 60 * 60);
        PlayAll(server, players);
        PlayAll(server, farmed);
    }

    // The quiet ones sign in on the port before the farm comes, and call no more.
    std::vector<std::unique_ptr<RawCaller>> quiet;
    for (int player = plan.Players; player < plan.Players + plan.Quiet; ++player) {
        quiet.push_back(std::make_unique<RawCaller>(port, players[static_cast<std::size_t>(player)].From));
        quiet.back()->Call(GetAccountOf(players[static_cast<std::size_t>(player)]));
    }

    std::vector<std::string> from;
    std::vector<RawCall> calls;
    for (const auto& each : farmed) {
        for (int connection = 0; connection < plan.ConnectionsEach; ++connection) {
            from.push_back(each.From);
            calls.push_back(GetAccountOf(each));
        }
    }
    FarmFigures figures;
    const CallingCrowd crowd(from, port, calls, std::chrono::milliseconds(1500), 16);
    // Behind one address the farm holds what the address may, beside the quiet players there.
    const int holds = plan.SharedAddress.empty() || plan.MaxPerAddress == 0 ? plan.MaxConnections : plan.MaxPerAddress;
    crowd.AwaitHeld(holds - plan.Quiet - holds / 50, 60);
    std::this_thread::sleep_for(plan.ArriveAfter);
    figures.FarmHeld = crowd.Held();
    const int endedBefore = crowd.Ended();

    // Newcomers, one after another, each from an address of its own.
    std::atomic<int> rounds = 0;
    std::atomic<int> completed = 0;
    std::atomic<bool> stopping = false;
    std::jthread newcomers([&] {
        for (int newcomer = 0; !stopping; ++newcomer) {
            const auto address = plan.SharedAddress.empty()
                                     ? fmt::format("127.14.{}.{}", newcomer / 250, newcomer % 250 + 1)
                                     : plan.SharedAddress;
            ++rounds;
            try {
                PlayFrom(server.Url(), server.Key(), address, fmt::format("device-of-farm-newcomer-{}", newcomer));
                ++completed;
            } catch (const std::exception&) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });

    // The players arrive, each on a connection of her own, and play: a call for her account five times a second.
    std::vector<std::unique_ptr<RawCaller>> arriving;
    for (int player = 0; player < plan.Players; ++player) {
        arriving.push_back(std::make_unique<RawCaller>(port, players[static_cast<std::size_t>(player)].From));
    }
    int asked = 0;
    int served = 0;
    for (const auto until = Clock::now() + plan.During; Clock::now() < until;) {
        for (int player = 0; player < plan.Players; ++player) {
            served += arriving[static_cast<std::size_t>(player)]->Call(
                GetAccountOf(players[static_cast<std::size_t>(player)]), std::chrono::seconds(2));
            ++asked;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    stopping = true;
    newcomers.join();
    for (const auto& player : arriving) {
        figures.PlayersDropped += player->Dropped();
    }
    int kept = 0;
    for (auto& player : quiet) {
        player->Drain();
        kept += player->Open() && player->Dropped() == 0;
    }
    figures.PlayersServed = asked == 0 ? 0 : double(served) / asked;
    figures.QuietKept = plan.Quiet == 0 ? 1 : double(kept) / plan.Quiet;
    figures.NewcomerRounds = rounds;
    figures.NewcomersServed = rounds == 0 ? 0 : double(completed) / rounds;
    figures.FarmEnded = crowd.Ended() - endedBefore;
    return figures;
}

} // namespace Corvel::Server
