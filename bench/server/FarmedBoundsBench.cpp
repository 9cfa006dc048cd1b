#include "server/core/Settings.h"
#include "server/core/Standing.h"
#include "server/support/BareClient.h"
#include "server/support/CallingCrowd.h"
#include "server/support/LoopbackIpv6.h"
#include "server/support/OtherNetwork.h"
#include "server/support/TestServer.h"
#include "support/Ipv6Sources.h"
#include "wire/Rpc.h"
#include "wire/account.pb.h"
#include "wire/friends.pb.h"
#include "wire/session.pb.h"
#include "wire/storage.pb.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <google/protobuf/empty.pb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;

/// Lines added to the server.conf of a server that listens on every address, which it starts again with.
void Configure(TestServer& server, std::string_view settings) {
    server.Stop();
    std::ofstream(server.DataFolder() / "server.conf", std::ios::app) << settings;
    server.ListenOnEveryAddress();
    server.Start();
}

/// Runs `each` for every index below `count`, eight at once, as a farm's scripts would.
void EightAtOnce(std::size_t count, const std::function<void(std::size_t)>& each) {
    std::atomic<std::size_t> next = 0;
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 8; ++thread) {
        threads.emplace_back([&] {
            for (auto index = next++; index < count; index = next++) {
                each(index);
            }
        });
    }
}

/// Whether the account played from there, as `PlayFrom` plays it: refused where a bound refused its sign-in.
bool Played(const TestServer& server, const std::string& from, const std::string& device,
            PlayedAccount* account = nullptr) {
    try {
        const auto played = PlayFrom(server.Url(), server.Key(), from, device);
        if (account != nullptr) {
            *account = played;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

/// The account's game, on a connection from that network.
BareClient GameOf(const OtherNetwork& network, const TestServer& server, const PlayedAccount& account) {
    BareClient game(network.Url(), server.Key());
    game.UserId = account.UserId;
    game.Token = account.Token;
    game.Authorization = "Bearer " + account.Token;
    return game;
}

StatusCode SignUp(const BareClient& client, const std::string& device) {
    Wire::AuthenticateDeviceRequest request;
    request.mutable_account()->set_id(device);
    return client.Send(Rpc::AuthenticateDevice.Path, request.SerializeAsString()).Code;
}

StatusCode AskCode(const BareClient& client, const std::string& address) {
    Wire::AuthenticateEmailRequestCodeRequest request;
    request.set_email(address);
    return client.Send(Rpc::AuthenticateEmailRequestCode.Path, request.SerializeAsString()).Code;
}

StatusCode Save(const BareClient& game, const std::string& key, std::size_t bytes) {
    Wire::WriteStorageObjectsRequest request;
    auto& object = *request.add_objects();
    object.set_collection("PlayerData");
    object.set_key(key);
    object.set_value(std::string(bytes, 'x'));
    return game.Send(Rpc::WriteStorageObjects.Path, request.SerializeAsString()).Code;
}

/// What a farm's accounts earn by the hour: made beforehand past the bounds on new accounts, one from each source
/// given, each saves and starts a session; each that stands below a player starts one again every half hour for the
/// first hour, and each player signs in again and starts one at 24 and 25 hours on (those of no standing then could
/// rise to a player at most): how many stand as players after the hour, and as regulars at 25 hours.
struct Risen {
    int Played = 0;
    int Regulars = 0;
    /// Whether a newcomer who came after the hour, from a source given, stood as a player after her first session.
    bool NewcomerPlayed = false;
};
Risen FarmRisesFrom(const std::vector<std::string>& sources, const std::string& newcomer = {}) {
    TestServer server;
    Configure(server, "new_accounts=100000\nnetwork_new_accounts=100000\nwide_network_new_accounts=100000\n");
    std::vector<PlayedAccount> farm(sources.size());
    const auto device = [](std::size_t each) { return fmt::format("device-of-farmed-{}", each); };
    EightAtOnce(sources.size(), [&](std::size_t each) { Played(server, sources[each], device(each), &farm[each]); });
    const auto levelOf = [&](std::size_t each) { return server.Standings().OfAccount(farm[each].UserId); };
    const auto count = [&](Standing::Level level) {
        int standing = 0;
        for (std::size_t each = 0; each < farm.size(); ++each) {
            standing += levelOf(each) >= level;
        }
        return standing;
    };
    for (int half = 0; half < 2; ++half) {
        server.Advance(30 * 60);
        EightAtOnce(sources.size(), [&](std::size_t each) {
            if (farm[each].UserId.empty() || levelOf(each) != Standing::Level::None) {
                return;
            }
            const OtherNetwork network(server.Url(), sources[each]);
            const auto game = GameOf(network, server, farm[each]);
            Wire::OnSessionInitReq start;
            start.set_platform("android");
            game.Send(Rpc::OnSessionInit.Path, start.SerializeAsString());
            // The call after it finds the level that it rose to.
            game.Send(Rpc::GetAccount.Path, google::protobuf::Empty().SerializeAsString());
        });
    }
    Risen risen;
    risen.Played = count(Standing::Level::Played);
    if (PlayedAccount hers; !newcomer.empty() && Played(server, newcomer, "device-of-the-newcomer", &hers)) {
        risen.NewcomerPlayed = server.Standings().OfAccount(hers.UserId) == Standing::Level::Played;
    }
    for (int hour = 0; hour < 2; ++hour) {
        server.Advance(hour == 0 ? 23 * 60 * 60 : 60 * 60);
        EightAtOnce(sources.size(), [&](std::size_t each) {
            if (levelOf(each) == Standing::Level::Played) {
                Played(server, sources[each], device(each));
            }
        });
    }
    risen.Regulars = count(Standing::Level::Regular);
    return risen;
}

/// A farm of 1,200 accounts, each from a /56 of its own of 60 /48s; of 400 from the /64s of one /48; and of 240 from
/// IPv4 /16s of their own, which is what a level by the hour does not bound: how many stand as players after an hour
/// and as regulars at 25 hours. Beside the first, a newcomer on her own line of the farm's /32 stands as a player after
/// her first session.
void FarmRisesByTheHour(benchmark::State& state) {
    if (SkippedWithoutIpv6Sources(state)) {
        return;
    }
    std::vector<std::string> ofSites;
    std::vector<std::string> ofOneSite;
    std::vector<std::string> ofProviders;
    for (int line = 0; line < 1200; ++line) {
        ofSites.push_back(LoopbackIpv6::OfOneNetwork(56, 1, (0x600 + line / 20) * 256 + line % 20).front());
    }
    ofOneSite = LoopbackIpv6::OfOneNetwork(48, 400, 0x700);
    for (int provider = 0; provider < 240; ++provider) {
        ofProviders.push_back(fmt::format("127.{}.0.1", 16 + provider));
    }
    for (auto _ : state) {
        const auto sites = FarmRisesFrom(ofSites, LoopbackIpv6::OfOneNetwork(56, 1, 0x900 * 256).front());
        const auto site = FarmRisesFrom(ofOneSite);
        const auto providers = FarmRisesFrom(ofProviders);
        state.counters["server_farm_of_60_sites_played_after_hour"] = sites.Played;
        state.counters["server_farm_of_60_sites_regulars_after_25_hours"] = sites.Regulars;
        state.counters["server_newcomer_played_beside_farm"] = sites.NewcomerPlayed ? 1 : 0;
        state.counters["server_farm_of_one_site_played_after_hour"] = site.Played;
        state.counters["server_farm_of_one_site_regulars_after_25_hours"] = site.Regulars;
        state.counters["server_farm_of_240_providers_played_after_hour"] = providers.Played;
        state.counters["server_farm_of_240_providers_regulars_after_25_hours"] = providers.Regulars;
    }
}
BENCHMARK(FarmRisesByTheHour)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// A stranger plays one free account from each of 1,200 /56s of 60 /48s, so that each line is lent a player's standing;
/// then from each line's first /64 every household asks for new accounts and codes to fresh addresses, six of each:
/// how many the hour made past `new_accounts` and mailed past `code_mails` in all, and whether a player's brother at
/// her home, an IPv4 line, still started.
void AccountsAndCodesBesideAFarmOfHouseholds(benchmark::State& state) {
    constexpr int Sites = 60;
    constexpr int LinesOfSite = 20;
    constexpr int Each = 6;
    if (SkippedWithoutIpv6Sources(state)) {
        return;
    }
    TestServer server;
    // Its lines' free accounts stand as players, as they do after the days that the prefixes' rises take.
    Configure(server, "prefix_rises=100000\n");
    std::vector<std::string> lines;
    for (int site = 0; site < Sites; ++site) {
        for (int line = 0; line < LinesOfSite; ++line) {
            lines.push_back(LoopbackIpv6::OfOneNetwork(56, 1, (0x600 + site) * 256 + line).front());
        }
    }
    std::atomic<int> made = 0;
    std::atomic<int> mailed = 0;
    int brother = 0;
    for (auto _ : state) {
        made += Played(server, "127.0.0.9", "device-of-fay");
        std::atomic<int> played = 0;
        EightAtOnce(lines.size(),
                    [&](std::size_t line) { played += Played(server, lines[line], fmt::format("free-{}", line)); });
        made += played.load();
        EightAtOnce(lines.size(), [&](std::size_t line) {
            const OtherNetwork network(server.Url(), lines[line]);
            const BareClient client(network.Url(), server.Key());
            for (int one = 0; one < Each; ++one) {
                made += SignUp(client, fmt::format("line-{}-{}", line, one)) == StatusCode::Ok;
                mailed += AskCode(client, fmt::format("line{}-{}@example.org", line, one)) == StatusCode::Ok;
            }
        });
        const OtherNetwork home(server.Url(), "127.0.0.9");
        brother = SignUp(BareClient(home.Url(), server.Key()), "device-of-her-brother") == StatusCode::Ok;
        made += brother;
        state.counters["server_farm_lines_played"] = played.load();
    }
    const Settings defaults;
    state.counters["server_accounts_made_beside_farm"] = made.load();
    state.counters["server_codes_mailed_beside_farm"] = mailed.load();
    state.counters["server_accounts_past_new_accounts"] = std::max(0, made.load() - defaults.NewAccounts);
    state.counters["server_codes_past_code_mails"] = std::max(0, mailed.load() - defaults.CodeMails);
    state.counters["server_household_account_beside_farm"] = brother;
}
BENCHMARK(AccountsAndCodesBesideAFarmOfHouseholds)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// A regular plays from her carrier's address, where ten farmed accounts sign in again and again as fast as they are
/// answered, the network's sign-ins set to 600 an hour so that the farm uses them up in seconds: the share of her
/// device's sign-ins, 60 of them a tenth of a second apart, that get in.
void RegularSignInsBesideSharedAddressFarm(benchmark::State& state) {
    constexpr int Farmed = 10;
    constexpr int Hers = 60;
    const std::string carrier = "127.0.7.1";
    TestServer server;
    Configure(server, "network_sign_ins=600\n");
    Played(server, carrier, "device-of-dana");
    server.Advance(25 * 60 * 60);
    Played(server, carrier, "device-of-dana");
    const OtherNetwork network(server.Url(), carrier);
    int in = 0;
    std::atomic<int> farmIn = 0;
    for (auto _ : state) {
        std::atomic<bool> stop = false;
        std::vector<std::jthread> farm;
        for (int account = 0; account < Farmed; ++account) {
            farm.emplace_back([&, account] {
                const BareClient client(network.Url(), server.Key());
                while (!stop) {
                    farmIn += SignUp(client, fmt::format("device-of-farm-{}", account)) == StatusCode::Ok;
                }
            });
        }
        std::this_thread::sleep_for(2s);
        const BareClient hers(network.Url(), server.Key());
        for (int signIn = 0; signIn < Hers; ++signIn) {
            in += SignUp(hers, "device-of-dana") == StatusCode::Ok;
            std::this_thread::sleep_for(100ms);
        }
        stop = true;
    }
    state.counters["server_shared_address_farm_sign_ins"] = farmIn.load();
    state.counters["server_regular_sign_ins_beside_shared_address_farm"] = double(in) / Hers;
}
BENCHMARK(RegularSignInsBesideSharedAddressFarm)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// At `storage_mb=40`, 65 farmed regulars from the /48s of one /32 keep 600 KiB at a time until the server takes no
/// more of them, and 125 farmed accounts that played today from other /48s of it keep what a new account may: the share
/// of twenty newcomers' first saves and ten regulars' new objects, from networks of their own, that are kept.
void NewcomerSaveBesideFarmedStorage(benchmark::State& state) {
    constexpr int Regulars = 65;
    constexpr int Players = 125;
    constexpr int Newcomers = 20;
    constexpr int Honest = 10;
    if (SkippedWithoutIpv6Sources(state)) {
        return;
    }
    TestServer server;
    // The farm's accounts rise as they would over the days that the prefixes' rises take.
    Configure(server, "storage_mb=40\nnew_accounts=100000\nnetwork_new_accounts=1000\n"
                      "wide_network_new_accounts=1000\nprefix_rises=100000\n");
    std::vector<std::string> regulars;
    for (int account = 0; account < Regulars; ++account) {
        regulars.push_back(LoopbackIpv6::OfOneNetwork(48, 1, 0x100 + account).front());
    }
    std::vector<std::string> players;
    for (int account = 0; account < Players; ++account) {
        players.push_back(LoopbackIpv6::OfOneNetwork(48, 1, 0x200 + account).front());
    }
    int kept = 0;
    int served = 0;
    std::atomic<int> farmKept = 0;
    for (auto _ : state) {
        const auto honest = [](int player) { return fmt::format("127.30.{}.1", player); };
        for (int day = 0; day < 2; ++day) {
            EightAtOnce(regulars.size(), [&](std::size_t account) {
                Played(server, regulars[account], fmt::format("device-of-farmed-regular-{}", account));
            });
            for (int player = 0; player < Honest; ++player) {
                Played(server, honest(player), fmt::format("device-of-regular-{}", player));
            }
            if (day == 0) {
                server.Advance(25 * 60 * 60);
            }
        }
        EightAtOnce(regulars.size(), [&](std::size_t account) {
            PlayedAccount played;
            if (!Played(server, regulars[account], fmt::format("device-of-farmed-regular-{}", account), &played)) {
                return;
            }
            const OtherNetwork network(server.Url(), regulars[account]);
            const auto game = GameOf(network, server, played);
            for (int object = 0; object < 4 && Save(game, fmt::format("fill-{}", object), 600 << 10) == StatusCode::Ok;
                 ++object) {
                ++farmKept;
            }
        });
        EightAtOnce(players.size(), [&](std::size_t account) {
            PlayedAccount played;
            if (!Played(server, players[account], fmt::format("device-of-farmed-player-{}", account), &played)) {
                return;
            }
            const OtherNetwork network(server.Url(), players[account]);
            farmKept += Save(GameOf(network, server, played), "fill", 200 << 10) == StatusCode::Ok;
        });
        for (int newcomer = 0; newcomer < Newcomers; ++newcomer) {
            const OtherNetwork network(server.Url(), fmt::format("127.31.{}.1", newcomer));
            BareClient game(network.Url(), server.Key());
            game.SignIn(fmt::format("device-of-newcomer-{}", newcomer));
            kept += Save(game, "progress", 20 << 10) == StatusCode::Ok;
        }
        for (int player = 0; player < Honest; ++player) {
            PlayedAccount played;
            Played(server, honest(player), fmt::format("device-of-regular-{}", player), &played);
            const OtherNetwork network(server.Url(), honest(player));
            kept += Save(GameOf(network, server, played), "more", 100 << 10) == StatusCode::Ok;
        }
        served = Newcomers + Honest;
    }
    state.counters["server_farmed_storage_objects_kept"] = farmKept.load();
    state.counters["server_newcomer_save_beside_farmed_storage"] = served == 0 ? 0 : double(kept) / served;
}
BENCHMARK(NewcomerSaveBesideFarmedStorage)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

/// A classmate who plays asks to be a player's friend; then 120 farmed accounts that played, ten from each of twelve
/// /48s, ask too: whether the classmate's request is still in the player's box.
void FriendRequestKeptBesideFarm(benchmark::State& state) {
    constexpr int Sites = 12;
    constexpr int OfSite = 10;
    if (SkippedWithoutIpv6Sources(state)) {
        return;
    }
    TestServer server;
    // The farm's accounts stand as players, as they do after the days that the prefixes' rises take.
    Configure(server, "new_accounts=100000\nnetwork_new_accounts=1000\nwide_network_new_accounts=1000\n"
                      "prefix_rises=100000\n");
    std::vector<std::string> farm;
    for (int site = 0; site < Sites; ++site) {
        const auto addresses = LoopbackIpv6::OfOneNetwork(48, OfSite, 0x300 + site);
        farm.insert(farm.end(), addresses.begin(), addresses.end());
    }
    bool keptIt = false;
    for (auto _ : state) {
        const OtherNetwork annsHome(server.Url(), "127.0.0.3");
        BareClient ann(annsHome.Url(), server.Key());
        ann.SignIn("device-of-ann");
        Wire::SendFriendRequestReq asking;
        asking.set_user_id(ann.UserId);
        PlayedAccount classmate;
        Played(server, "127.0.0.9", "device-of-the-classmate", &classmate);
        const OtherNetwork school(server.Url(), "127.0.0.9");
        GameOf(school, server, classmate).Send(Rpc::SendFriendRequest.Path, asking.SerializeAsString());
        EightAtOnce(farm.size(), [&](std::size_t account) {
            PlayedAccount played;
            if (Played(server, farm[account], fmt::format("device-of-farmed-{}", account), &played)) {
                const OtherNetwork network(server.Url(), farm[account]);
                GameOf(network, server, played).Send(Rpc::SendFriendRequest.Path, asking.SerializeAsString());
            }
        });
        const auto box = ann.Call(Rpc::GetFriends);
        for (const auto& entry : box.data().friends()) {
            keptIt |=
                entry.status() == Wire::FriendStatusIncomingRequest && entry.player().user_id() == classmate.UserId;
        }
    }
    state.counters["server_friend_request_kept_beside_farm"] = keptIt ? 1 : 0;
}
BENCHMARK(FriendRequestKeptBesideFarm)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace Corvel::Server
