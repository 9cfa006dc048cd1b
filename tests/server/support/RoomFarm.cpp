#include "server/support/RoomFarm.h"

#include "engine/net/FramedSocket.h"
#include "server/ServerProcess.h"
#include "server/support/CallingCrowd.h"
#include "server/support/HonestPlayers.h"
#include "server/support/LoopbackIpv6.h"
#include "wire/Rpc.h"

#include <fmt/format.h>
#include <google/protobuf/empty.pb.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using Clock = std::chrono::steady_clock;

} // namespace

std::vector<FarmedAccount> PlayedFrom(const ServerProcess& server, const std::vector<std::string>& from,
                                      const std::string& devices) {
    std::vector<FarmedAccount> accounts;
    for (const auto& each : from) {
        accounts.push_back({each, {}});
    }
    EachAtOnce(accounts.size(), [&](std::size_t index) {
        auto& each = accounts[index];
        each.Account = PlayFrom(server.Url, server.Key, each.From, fmt::format("{}-{}", devices, index));
    });
    return accounts;
}

RoomFarm::RoomFarm(std::vector<FarmedAccount> accounts, int each, int port, std::string fingerprint, int threads)
    : _accounts(std::move(accounts)), _each(each), _port(port), _fingerprint(std::move(fingerprint)) {
    for (int thread = 0; thread < threads; ++thread) {
        _threads.emplace_back([this, thread, threads] { Run(std::size_t(thread), std::size_t(threads)); });
    }
}

RoomFarm::~RoomFarm() {
    _stopping = true;
    _threads.clear();
}

bool RoomFarm::AwaitHeld(int count, double seconds) const {
    return AwaitAtLeast(_held, count, seconds);
}

void RoomFarm::AwaitSteady(double seconds) const {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    int held = -1;
    for (auto steadySince = Clock::now(); Clock::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (const int now = _held; now != held || now == 0) {
            held = now;
            steadySince = Clock::now();
        } else if (Clock::now() - steadySince >= std::chrono::seconds(1)) {
            return;
        }
    }
}

void RoomFarm::Run(std::size_t first, std::size_t step) {
    const std::size_t slots = _accounts.size() * std::size_t(_each);
    std::vector<std::unique_ptr<FramedSocket>> held;
    std::vector<int> descriptors;
    std::vector<std::size_t> slotOf;
    for (std::size_t slot = first; slot < slots; slot += step) {
        held.emplace_back();
        descriptors.push_back(-1);
        slotOf.push_back(slot);
    }
    // A connection that the rooms ended is seen at once, as a farm's script sees it, and signed in again.
    const auto ended = [](int descriptor) {
        pollfd entry{.fd = descriptor, .events = POLLRDHUP, .revents = 0};
        return poll(&entry, 1, 0) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    };
    auto pingAt = Clock::now();
    while (!_stopping) {
        // Well inside the rooms' silence timeout.
        const bool pings = Clock::now() >= pingAt;
        if (pings) {
            pingAt = Clock::now() + std::chrono::seconds(3);
        }
        for (std::size_t at = 0; at < held.size() && !_stopping; ++at) {
            auto& member = held[at];
            if (member && (ended(descriptors[at]) || (pings && !Pongs(*member)))) {
                member.reset();
                --_held;
                ++_ended;
            }
            if (!member) {
                const auto& account = _accounts[slotOf[at] / std::size_t(_each)];
                member = SignedInToTheRoomsFrom(_port, _fingerprint, account.From, account.Account.UserId,
                                                account.Account.Token, &descriptors[at]);
                _held += member != nullptr;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    _held -= static_cast<int>(std::ranges::count_if(held, [](const auto& member) { return member != nullptr; }));
}

RoomFarmFigures RoomsBesideAFarm(const RoomFarmPlan& plan) {
    // The farm was made beforehand, over as many days as its maker cared to wait: what is weighed here is what it
    // does at the rooms, not how fast the bounds on new accounts and the prefixes' rises let it grow.
    const ServedProcess served(plan.OpenFiles, ServedProcess::EveryAddress(),
                               "new_accounts=100000\nnetwork_new_accounts=100000\nwide_network_new_accounts=100000\n"
                               "prefix_rises=100000\n");
    const auto& process = served.Process;

    std::vector<std::string> playersFrom;
    for (int player = 0; player < plan.Players; ++player) {
        playersFrom.push_back(fmt::format("127.{}.{}.1", 20 + player / 200, player % 200 + 1));
    }
    std::vector<std::string> farmedFrom;
    const int eachSite = plan.Accounts / plan.Sites;
    for (int site = 0; site < plan.Sites; ++site) {
        for (const auto& from : LoopbackIpv6::OfOneNetwork(48, eachSite, 80 + site)) {
            farmedFrom.push_back(from);
        }
    }
    const auto players = PlayedFrom(process, playersFrom, "device-of-room-player");
    const auto farmed = PlayedFrom(process, farmedFrom, "device-of-room-farm");

    std::optional<CallingCrowd> atTheBackend;
    if (plan.AtTheBackend) {
        std::vector<std::string> from;
        std::vector<RawCall> calls;
        for (const auto& each : farmed) {
            for (int connection = 0; connection < plan.ConnectionsEach; ++connection) {
                from.push_back(each.From);
                calls.push_back({std::string(Rpc::GetAccount.Path), "Bearer " + each.Account.Token,
                                 google::protobuf::Empty().SerializeAsString()});
            }
        }
        atTheBackend.emplace(from, served.Port(), calls, std::chrono::milliseconds(1500), 16);
        atTheBackend->AwaitHeld(int(from.size()) * 9 / 10, 60);
    }
    const RoomFarm crowd(farmed, plan.ConnectionsEach, served.RoomsPort(), process.Fingerprint);
    // The rooms hold fewer than the farm asks of them: what they hold once it has come, it holds.
    crowd.AwaitSteady(30);
    const int endedBeforeArrival = crowd.Ended();
    const long ticksBefore = process.CpuTicks();
    std::this_thread::sleep_for(plan.ArriveAfter);
    const double seconds = std::chrono::duration<double>(plan.ArriveAfter).count();

    RoomFarmFigures figures{.Players = plan.Players,
                            .FarmHeld = crowd.Held(),
                            .FarmTurnover = (crowd.Ended() - endedBeforeArrival) / seconds,
                            .ServerCpu =
                                double(process.CpuTicks() - ticksBefore) / double(sysconf(_SC_CLK_TCK)) / seconds};
    const int endedBefore = crowd.Ended();
    for (const auto& player : players) {
        const auto began = Clock::now();
        figures.SignedIn += SignsInToTheRooms(served.RoomsPort(), process.Fingerprint, player.From,
                                              player.Account.UserId, player.Account.Token, plan.Late);
        figures.SlowestMs =
            std::max(figures.SlowestMs, std::chrono::duration<double, std::milli>(Clock::now() - began).count());
    }
    figures.FarmEnded = crowd.Ended() - endedBefore;
    return figures;
}

} // namespace Corvel::Server
