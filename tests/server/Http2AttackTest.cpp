// A stranger with no account against the backend's HTTP/2, frame by frame, beside players who go on playing: each
// attack must cost the server little memory, hold up none of the players' calls, and end with the attacker's
// connection ended by the server. `CORVEL_ATTACK_SECONDS` makes each last longer (tools/attack-server).

#include "engine/net/FramedSocket.h"
#include "server/ServerProcess.h"
#include "server/support/BareClient.h"
#include "server/support/Flood.h"
#include "server/support/HonestPlayers.h"
#include "server/support/Http2Attacks.h"
#include "server/support/RawHttp2.h"
#include "support/Sanitizers.h"
#include "wire/session.pb.h"

#include <fmt/format.h>
#include <google/protobuf/empty.pb.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;

/// Past this the attack stops at once: the server would soon take the machine's memory.
constexpr long CapKib = 1024 * 1024;
/// What the server may hold above its idle self while it is attacked: a few connections, each within what the server
/// lets one hold, some 20 MB.
constexpr long BoundKib = 100 * 1024;

std::chrono::milliseconds AttackTime(std::chrono::milliseconds fallback) {
    const char* seconds = std::getenv("CORVEL_ATTACK_SECONDS");
    return seconds ? std::chrono::seconds(std::atoi(seconds)) : fallback;
}

struct Served : ServedProcess {
    using ServedProcess::ServedProcess;
    HonestPlayers::Server Address() const {
        return {Process.Url, Process.Key, Process.RoomsAddress, Process.Fingerprint};
    }
};

class ServerHttp2Attack : public testing::TestWithParam<Http2Attack> {};

/// From three addresses, one connection each, for a few seconds.
TEST_P(ServerHttp2Attack, CostsLittleHoldsUpNobodyAndIsEnded) {
    Served served;
    HonestPlayers players(served.Address(), 2, std::string(NameOf(GetParam())));
    PrepareHttp2Attack(GetParam());
    std::this_thread::sleep_for(1s);
    const MemoryWatch memory(served.Process, CapKib);
    std::vector<std::jthread> attackers;
    std::vector<AttackTally> tallies(3);
    for (int address = 0; address < 3; ++address) {
        attackers.emplace_back([&, address] {
            tallies[address] = RunHttp2Attack(GetParam(), served.Port(), served.Process.Key,
                                              fmt::format("127.0.{}.{}", 40 + int(GetParam()), 1 + address),
                                              AttackTime(3s), 1, [&] { return !memory.Over(); });
        });
    }
    attackers.clear();
    players.Stop();
    AttackTally tally;
    for (const auto& each : tallies) {
        tally += each;
    }
    const auto honest = players.Of();
    const double peakMb = double(memory.PeakAboveIdleKib()) / 1024;
    fmt::print("{}: {} connections ({} ended by the server, {} held, {} refused), {:.1f} MB sent; the server's peak "
               "{:.1f} MB above idle, {:.1f} MB now; {}\n",
               NameOf(GetParam()), tally.Opened, tally.Ended, tally.Held, tally.Refused, double(tally.BytesSent) / 1e6,
               peakMb, double(served.Process.ResidentKib() - memory.IdleKib()) / 1024, players.Summary());
    EXPECT_FALSE(memory.Killed()) << "the server was killed at twice that";
    EXPECT_FALSE(memory.Over()) << "the attack was stopped past " << CapKib / 1024 << " MB, after " << memory.Seconds()
                                << " s";
    if (!UnderSanitizers) {
        EXPECT_LT(memory.PeakAboveIdleKib(), BoundKib);
    }
    EXPECT_GT(honest.Calls, 0);
    EXPECT_EQ(honest.Failures, 0) << players.Summary();
    EXPECT_LT(honest.SlowestMs, 2000) << players.Summary();
    EXPECT_GT(tally.Opened, 0);
    EXPECT_EQ(tally.Held, 0) << "connections that the server let go on past " << TimeToEnd(GetParam()).count() << " ms";
}

INSTANTIATE_TEST_SUITE_P(, ServerHttp2Attack, testing::ValuesIn(AllHttp2Attacks()),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

/// Three addresses keep open every TLS connection to the backend that the server lets them, silent past the HTTP/2
/// preface, and as many that never start TLS, reopening what it closes: every newcomer still signs in and joins a room,
/// on a server of 1,024 open files, which both ports share.
TEST(ServerHttp2Floods, ThreeAddressesThatHoldAllTheyCanShutNoNewcomerOut) {
    const Served served("1024");
    const IdleHttp2Flood flood({"127.0.60.1", "127.0.60.2", "127.0.60.3"}, served.Port(), 2000);
    std::this_thread::sleep_for(AttackTime(4s));
    int signedIn = 0;
    int joined = 0;
    constexpr int Newcomers = 20;
    for (int newcomer = 0; newcomer < Newcomers; ++newcomer) {
        BareClient client(served.Process.Url, served.Process.Key);
        try {
            client.SignIn(fmt::format("device-of-newcomer-{}", newcomer));
            ++signedIn;
            joined += JoinRoom(served.Address(), client, fmt::format("room-of-newcomer-{}", newcomer)) != nullptr;
        } catch (const Refusal&) {
        }
        std::this_thread::sleep_for(100ms);
    }
    fmt::print("the flood holds {} TLS and {} half-open connections, {} ended so far; of {} newcomers {} signed in "
               "and {} joined a room\n",
               flood.Held(), flood.HalfOpen(), flood.Ended(), Newcomers, signedIn, joined);
    EXPECT_EQ(signedIn, Newcomers);
    EXPECT_EQ(joined, Newcomers);
}

/// Twenty addresses each keep as many calls in hand as the server takes from one address, as fast as they are
/// answered: a player beside them is answered about as soon as ever.
TEST(ServerHttp2Floods, CallsInHandFromTwentyAddressesHoldUpNobody) {
    const Served served;
    CallsInHandFlood strangers(served.Process.Url, served.Process.Key, 20, 61);
    HonestPlayers players(served.Address(), 2, "beside-calls");
    const int answered = strangers.HoldFor(AttackTime(4s));
    players.Stop();
    const auto honest = players.Of();
    fmt::print("{} of the strangers' calls answered; {}\n", answered, players.Summary());
    EXPECT_EQ(honest.Failures, 0) << players.Summary();
    // However many calls they keep in hand, the game's own gRPC client sends nothing that only a hostile one sends.
    std::ifstream log(served.Folder / "server.log");
    const std::string said{std::istreambuf_iterator<char>(log), {}};
    EXPECT_EQ(said.find("frames that ask for work"), std::string::npos) << said;
    EXPECT_LT(honest.P99Ms, UnderSanitizers ? 1000 : 250) << players.Summary();
}

/// Forty sources hold answers of 250 KB behind shut windows, on every stream of a connection each, and connect again as
/// each is ended: the server holds little more than `connection_memory_mb`, and the players beside them are served.
/// Windows of 0 hold the answers from the start, and the server stays below the bound; windows of a byte take the
/// first byte of each, so that the calls of a connection run together until the server is past the bound, where the
/// connections that hold the answers give way, not the players' own.
TEST(ServerHttp2Floods, AnswersBehindShutWindowsKeepToTheBoundOfMemory) {
    constexpr long BoundMb = 32;
    for (const uint32_t window : {0u, 1u}) {
        SCOPED_TRACE(fmt::format("windows of {} bytes", window));
        Served served({}, {}, fmt::format("connection_memory_mb={}\n", BoundMb));
        BareClient keeper(served.Process.Url, served.Process.Key);
        keeper.SignIn("device-of-keeper");
        const auto object = KeepObjects(keeper, 1, 250'000);
        HonestPlayers players(served.Address(), 2, fmt::format("beside-windows-of-{}", window));
        std::this_thread::sleep_for(1s);
        const MemoryWatch memory(served.Process, CapKib);
        int opened = 0;
        {
            const ShutWindowCrowd crowd(LoopbackSources(40, 30), served.Port(), object, window);
            std::this_thread::sleep_for(AttackTime(5s));
            opened = crowd.Opened();
        }
        players.Stop();
        const double peakMb = double(memory.PeakAboveIdleKib()) / 1024;
        fmt::print("windows of {}: {} connections held answers; the server's peak {:.1f} MB above idle; {}\n", window,
                   opened, peakMb, players.Summary());
        EXPECT_GT(opened, 40);
        EXPECT_FALSE(memory.Over());
        if (!UnderSanitizers) {
            EXPECT_LT(peakMb, BoundMb + 40);
        }
        EXPECT_EQ(players.Of().Failures, 0) << players.Summary();
    }
}

/// The bytes of a request go back to the client's window as the server takes them, whether it answers the request or
/// refuses it: a request larger than one stream's window, within the bound of a message, and several in a row past
/// that bound, which are refused, are all sent or refused and answered at once, on one connection.
TEST(ServerHttp2Floods, RequestsGiveTheirWindowBack) {
    struct Case {
        const char* Name;
        std::size_t Bytes;
        int Requests;
    };
    for (const auto& each : {Case{"one of 3 MiB", 3 << 20, 1}, Case{"three of 5 MiB, then one of 3 MiB", 5 << 20, 3}}) {
        SCOPED_TRACE(each.Name);
        const Served served;
        RawHttp2 connection(served.Port(), "127.0.62.1");
        ASSERT_TRUE(connection.Preface());
        const std::string headers = Hpack().Call(Rpc::Echo.Path).Bytes();
        std::vector<std::string> messages(each.Requests, RawHttp2::GrpcMessage(std::string(each.Bytes, 'x'), false));
        if (each.Requests > 1) {
            messages.push_back(RawHttp2::GrpcMessage(std::string(3 << 20, 'x'), false));
        }
        int answered = 0;
        const auto start = std::chrono::steady_clock::now();
        uint32_t stream = 1;
        for (const auto& message : messages) {
            if (!connection.Send(RawHttp2::Headers, RawHttp2::EndHeaders, stream, headers)) {
                break;
            }
            connection.SendMessage(stream, message, /*endStream=*/true, 2s);
            answered += connection.ClosesWithin(stream, 2s);
            stream += 2;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(answered, std::ssize(messages));
        EXPECT_LT(seconds, 2.0);
    }
    // And so with the game's own gRPC library.
    const Served served;
    const auto start = std::chrono::steady_clock::now();
    const auto reply =
        BareClient(served.Process.Url, served.Process.Key).Send(Rpc::Echo.Path, std::string(3 << 20, 'x'));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(reply.Code, StatusCode::Ok) << reply.Body;
    EXPECT_LT(seconds, 2.0);
}

/// The server that CORVEL_REMOTE_SERVER names, "URL KEY ROOMS FINGERPRINT", with CORVEL_REMOTE_SERVER_PID its process:
/// every attack in turn for CORVEL_HOSTILE_SECONDS in all, from three addresses, beside idle floods from three more
/// and players of its own whose accounts CORVEL_HOSTILE_ACCOUNTS names. What a soak runs beside real players.
TEST(RemoteServerHttp2, AttacksAndFloodsHoldUpNobodyElse) {
    const char* named = std::getenv("CORVEL_REMOTE_SERVER");
    if (!named) {
        GTEST_SKIP() << "CORVEL_REMOTE_SERVER names no server";
    }
    HonestPlayers::Server server;
    std::istringstream(named) >> server.Url >> server.Key >> server.RoomsAddress >> server.Fingerprint;
    const int port = std::stoi(server.Url.substr(server.Url.rfind(':') + 1));
    const char* seconds = std::getenv("CORVEL_HOSTILE_SECONDS");
    const auto total = std::chrono::milliseconds(std::chrono::seconds(seconds ? std::atoi(seconds) : 21));
    const auto each = std::max<std::chrono::milliseconds>(1s, total / std::ssize(AllHttp2Attacks()));
    const char* kept = std::getenv("CORVEL_HOSTILE_ACCOUNTS");
    const char* pid = std::getenv("CORVEL_REMOTE_SERVER_PID");
    const auto residentKib = [&] {
        std::ifstream status(fmt::format("/proc/{}/status", pid ? pid : "0"));
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmRSS:")) {
                return std::stol(line.substr(6));
            }
        }
        return 0L;
    };
    const long idle = residentKib();
    long most = 0;
    HonestPlayers players(server, 2, fmt::format("h2-beside-{}", kept ? kept : "soak"));
    const IdleHttp2Flood flood({"127.0.70.1", "127.0.70.2", "127.0.70.3"}, port, 300);
    std::string report = "h2:";
    int held = 0;
    for (const auto attack : AllHttp2Attacks()) {
        PrepareHttp2Attack(attack);
        std::vector<AttackTally> tallies(3);
        std::atomic<int> done = 0;
        long peak = 0;
        {
            std::vector<std::jthread> attackers;
            for (int address = 0; address < 3; ++address) {
                attackers.emplace_back([&, address] {
                    tallies[address] = RunHttp2Attack(attack, port, server.Key, fmt::format("127.0.71.{}", 1 + address),
                                                      each, 1, [&] { return residentKib() - idle < CapKib; });
                    ++done;
                });
            }
            while (done < 3) {
                peak = std::max(peak, residentKib() - idle);
                std::this_thread::sleep_for(20ms);
            }
        }
        AttackTally tally;
        for (const auto& some : tallies) {
            tally += some;
        }
        held += tally.Held;
        most = std::max(most, peak);
        report += fmt::format(" {} {:.0f} MB, {} of {} ended;", NameOf(attack), double(peak) / 1024, tally.Ended,
                              tally.Opened);
    }
    players.Stop();
    fmt::print("{} idle floods held {} TLS and {} half-open connections; beside them {}\n", report, flood.Held(),
               flood.HalfOpen(), players.Summary());
    EXPECT_EQ(players.Of().Failures, 0) << players.Summary();
    EXPECT_EQ(held, 0) << "connections that the server let go on with an attack";
    if (pid && !UnderSanitizers) {
        // The rest of the soak goes on meanwhile: the players' games and the hostile members take their part.
        EXPECT_LT(most, 3 * BoundKib) << "KiB above the server's memory before the attacks";
    }
}

} // namespace
} // namespace Corvel::Server
