// The engine's door and loops: what a stop, a shed and a flood of handshakes do to the connections on them.

#include "engine/net/Tls.h"
#include "server/ServerProcess.h"
#include "server/core/Attempts.h"
#include "server/core/Certificate.h"
#include "server/core/Crypto.h"
#include "server/core/Database.h"
#include "server/core/Options.h"
#include "server/core/Router.h"
#include "server/core/Settings.h"
#include "server/core/Standing.h"
#include "server/http2/Engine.h"
#include "server/http2/Loop.h"
#include "server/social/PresenceBoard.h"
#include "server/support/BareClient.h"
#include "server/support/Flood.h"
#include "server/support/HandshakeFlood.h"
#include "server/support/RawHttp2.h"
#include "support/Sanitizers.h"
#include "wire/account.pb.h"
#include "wire/session.pb.h"

#include <fmt/format.h>
#include <google/protobuf/empty.pb.h>
#include <gtest/gtest.h>
#include <nghttp2/nghttp2.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// A data folder for server processes, with the lines given in its server.conf, gone with it.
struct ConfiguredFolder {
    explicit ConfiguredFolder(std::string_view lines) {
        std::filesystem::create_directories(Path);
        // The first start writes server.conf, with the secrets that the lines go beside.
        {
            ServerProcess first(Data(), {}, Log());
        }
        std::ofstream(Data() / "server.conf", std::ios::app) << lines;
    }
    ~ConfiguredFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    std::filesystem::path Data() const { return Path / "server"; }
    std::filesystem::path Log() const { return Path / "server.log"; }

    const std::filesystem::path Path =
        std::filesystem::temp_directory_path() / ("corvel-loops-" + Crypto::RandomUuid());
};

int PortOf(const std::string& url) {
    return std::stoi(url.substr(url.rfind(':') + 1));
}

bool Mentions(const std::filesystem::path& log, std::string_view what) {
    std::ifstream file(log);
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    return text.find(what) != std::string::npos;
}

double Percentile(std::vector<double> values, int percent) {
    if (values.empty()) {
        return 0;
    }
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, values.size() * std::size_t(percent) / 100)];
}

/// A server stops while its loops shed connections past `connection_memory_mb`: every loop stops before any goes, so
/// that none ends a connection on a loop that is no more, and the process exits 0 each time (the fixture's check).
TEST(ServerHttp2Stop, AServerThatShedsConnectionsStopsCleanly) {
    const ConfiguredFolder folder("connection_memory_mb=16\n");
    for (int stop = 0; stop < 3; ++stop) {
        SCOPED_TRACE(fmt::format("stop {}", stop + 1));
        auto server = std::make_unique<ServerProcess>(folder.Data(), std::string(), folder.Log());
        // Silent connections, each counted with its TLS state from the start: ten times what 16 MiB holds, which the
        // server sheds one at a time for seconds.
        Flood flood(FloodAddresses(8), PortOf(server->Url));
        flood.Open(4000);
        const auto until = Clock::now() + 10s;
        while (!Mentions(folder.Log(), "connection_memory_mb") && Clock::now() < until) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_TRUE(Mentions(folder.Log(), "connection_memory_mb")) << "the server never shed a connection";
        server.reset();
        if (HasFailure()) {
            std::ifstream log(folder.Log());
            fmt::print("the server's log:\n{}\n", std::string((std::istreambuf_iterator<char>(log)), {}));
            return;
        }
    }
}

/// A real engine, with a loop of the test's own beside its loops: the test hands that loop connections itself.
class Http2Loop : public testing::Test {
protected:
    ~Http2Loop() override {
        _engine.reset();
        _database.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    /// Whether the peer of a connection that the loop holds sees it closed within that long.
    static bool ClosedWithin(int peer, std::chrono::milliseconds within) {
        pollfd entry{.fd = peer, .events = POLLIN, .revents = 0};
        char byte = 0;
        return poll(&entry, 1, int(within.count())) == 1 && recv(peer, &byte, 1, MSG_DONTWAIT) == 0;
    }

    const std::filesystem::path _folder = [] {
        auto made = std::filesystem::temp_directory_path() / ("corvel-loop-" + Crypto::RandomUuid());
        std::filesystem::create_directories(made);
        return made;
    }();
    Options _options;
    Settings _settings;
    std::unique_ptr<Database> _database = std::make_unique<Database>(_folder / "server.db");
    PresenceBoard _presence;
    Standing _standing;
    Router _router{Resources{_options, _settings, *_database, _presence, _standing}};
    const Certificate _certificate = [] {
        auto pair = Tls::MakeSelfSigned({"127.0.0.1"});
        return Certificate{std::move(pair.CertificatePem), std::move(pair.KeyPem), {}};
    }();
    std::unique_ptr<Http2::Engine> _engine = std::make_unique<Http2::Engine>(
        "127.0.0.1", 0,
        Http2::Engine::Bounds{
            .Connections = 100, .ConnectionsPerAddress = 100, .CallsPerAddress = 8, .MemoryBytes = 1 << 30},
        _certificate, _router);
};

/// Connections that close leave nothing among those that may give way, though nothing else happens on the port after.
TEST_F(Http2Loop, ClosedConnectionsAreTakenOutOfWhoGivesWayOnAnIdlePort) {
    {
        std::vector<std::unique_ptr<RawHttp2>> clients;
        for (int index = 0; index < 20; ++index) {
            clients.push_back(std::make_unique<RawHttp2>(_engine->Port(), fmt::format("127.0.86.{}", index + 1)));
            ASSERT_TRUE(clients.back()->Preface());
        }
        ASSERT_TRUE(Eventually([&] { return _engine->Ways().Total() == 20; }, 5s));
    }
    EXPECT_TRUE(Eventually([&] { return _engine->Ways().Total() == 0; }, 2s))
        << _engine->Ways().Total() << " closed connections still held";
}

/// The door lists a connection among those that may give way before its loop has it: one that gives way in between is
/// closed as it arrives, and is neither served nor left out of the count.
TEST_F(Http2Loop, AConnectionThatGaveWayBeforeItsLoopHadItIsClosedAsItArrives) {
    Http2::Loop loop(*_engine);
    int ends[2] = {};
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends), 0);
    auto& ways = _engine->Ways();
    ways.Add(7, "a stranger");
    ASSERT_EQ(ways.TakeOutOfMany(), 7u);
    loop.End(7);
    // Its loop has taken the end before the connection.
    std::this_thread::sleep_for(50ms);
    loop.Adopt(7, ends[0], "a stranger", "ipv4:127.0.0.1:1");
    EXPECT_TRUE(ClosedWithin(ends[1], 1s)) << "it waited for a handshake";
    EXPECT_EQ(ways.Total(), 0);

    // One that ends after its loop had it is told so.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends), 0);
    ways.Add(8, "a stranger");
    loop.Adopt(8, ends[0], "a stranger", "ipv4:127.0.0.1:1");
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(ClosedWithin(ends[1], 0ms));
    ASSERT_EQ(ways.TakeOutOfMany(), 8u);
    loop.End(8);
    EXPECT_TRUE(ClosedWithin(ends[1], 1s));
    EXPECT_EQ(ways.Total(), 0);
}

/// An Echo that holds its worker until it is let go.
std::atomic<int> heldEchoes = 0;
std::atomic<bool> echoesLetGo = false;
Wire::EchoResponse HeldEcho(Call&, const google::protobuf::Empty&) {
    ++heldEchoes;
    while (!echoesLetGo) {
        std::this_thread::sleep_for(5ms);
    }
    return {};
}

/// The server stops with every worker busy and calls waiting for them: those that the workers had are answered, and
/// each that was never run is refused as never run, so that its client may send it again elsewhere; none is left
/// without a word.
TEST_F(Http2Loop, AStopRefusesTheCallsThatItNeverRan) {
    heldEchoes = 0;
    echoesLetGo = false;
    _router.Add(Rpc::Echo, &HeldEcho, Access::Anyone);
    constexpr int Connections = 3;
    constexpr uint32_t CallsEach = 4;
    std::vector<std::unique_ptr<RawHttp2>> clients;
    for (int index = 0; index < Connections; ++index) {
        clients.push_back(std::make_unique<RawHttp2>(_engine->Port(), fmt::format("127.0.83.{}", index + 1)));
        ASSERT_TRUE(clients.back()->Preface());
        std::string calls;
        for (uint32_t stream = 1; stream < 2 * CallsEach; stream += 2) {
            calls +=
                RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, stream, Hpack().Call(Rpc::Echo.Path).Bytes());
            calls += RawHttp2::Encode(RawHttp2::Data, RawHttp2::EndStream, stream, RawHttp2::GrpcMessage("", false));
        }
        ASSERT_TRUE(clients.back()->SendRaw(calls));
    }
    for (const auto until = Clock::now() + 5s; heldEchoes < Http2::Engine::QuickWorkers && Clock::now() < until;) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(heldEchoes, Http2::Engine::QuickWorkers);
    std::this_thread::sleep_for(50ms);
    const std::jthread letGo([] {
        std::this_thread::sleep_for(300ms);
        echoesLetGo = true;
    });
    _engine.reset();
    int answered = 0;
    int refused = 0;
    for (auto& client : clients) {
        std::set<uint32_t> closed;
        for (auto frame = client->Read(2s); frame; frame = client->Read(500ms)) {
            if (frame->Type == RawHttp2::Headers && (frame->Flags & RawHttp2::EndStream) != 0) {
                answered += closed.insert(frame->Stream).second;
            } else if (frame->Type == RawHttp2::ResetStream && frame->Payload.size() == 4 &&
                       frame->Payload[3] == char(NGHTTP2_REFUSED_STREAM)) {
                refused += closed.insert(frame->Stream).second;
            }
        }
        EXPECT_EQ(closed.size(), CallsEach) << "a call was left without a word";
    }
    EXPECT_EQ(answered, Http2::Engine::QuickWorkers);
    EXPECT_EQ(refused, Connections * int(CallsEach) - Http2::Engine::QuickWorkers);
}

/// A sign-in that waits for its hash until it is let go: outside the database, as a password's does.
std::atomic<int> heldSignIns = 0;
std::atomic<bool> signInsLetGo = false;
Wire::Session HeldSignIn(Call& call, const Wire::AuthenticateEmailRequest&) {
    ++heldSignIns;
    call.Unlocked([] {
        while (!signInsLetGo) {
            std::this_thread::sleep_for(5ms);
        }
        return 0;
    });
    return {};
}

Wire::EchoResponse QuickEcho(Call&, const google::protobuf::Empty&) {
    return {};
}

/// A player's save: a call that writes.
Wire::Account Save(Call& call, const google::protobuf::Empty&) {
    Attempts::Add(call, AttemptRate::PerHour("a save", 1000), "the player");
    return {};
}

/// A crowd's sign-ins hold every worker that hashes, and more wait for one: a player's Echo and save are answered at
/// once all the same, and every sign-in once its hash is done.
TEST_F(Http2Loop, CallsThatHashNothingNeverWaitBehindTheHashes) {
    heldSignIns = 0;
    signInsLetGo = false;
    const struct LetGo {
        ~LetGo() { signInsLetGo = true; }
    } letGo;
    _router.Add(Rpc::AuthenticateEmail, &HeldSignIn, Access::Anyone, Lane::Slow);
    _router.Add(Rpc::Echo, &QuickEcho, Access::Anyone);
    _router.Add(Rpc::GetAccount, &Save, Access::Anyone);
    constexpr int Crowd = Http2::Engine::SlowWorkers + Http2::Engine::QuickWorkers;
    std::vector<std::unique_ptr<RawHttp2>> crowd;
    for (int index = 0; index < Crowd; ++index) {
        auto& client =
            *crowd.emplace_back(std::make_unique<RawHttp2>(_engine->Port(), fmt::format("127.0.84.{}", index + 1)));
        ASSERT_TRUE(client.Preface());
        ASSERT_TRUE(
            client.SendRaw(RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, 1,
                                            Hpack().Call(Rpc::AuthenticateEmail.Path).Bytes()) +
                           RawHttp2::Encode(RawHttp2::Data, RawHttp2::EndStream, 1, RawHttp2::GrpcMessage("", false))));
    }
    for (const auto until = Clock::now() + 2s; heldSignIns < Http2::Engine::SlowWorkers && Clock::now() < until;) {
        std::this_thread::sleep_for(5ms);
    }

    RawHttp2 player(_engine->Port(), "127.0.85.1");
    ASSERT_TRUE(player.Preface());
    uint32_t stream = 1;
    for (const std::string_view path : {Rpc::Echo.Path, Rpc::GetAccount.Path, Rpc::Echo.Path}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(player.SendRaw(
            RawHttp2::Encode(RawHttp2::Headers, RawHttp2::EndHeaders, stream, Hpack().Call(path).Bytes()) +
            RawHttp2::Encode(RawHttp2::Data, RawHttp2::EndStream, stream, RawHttp2::GrpcMessage("", false))));
        EXPECT_TRUE(player.ClosesWithin(stream, 2s)) << "it waited behind the sign-ins";
        stream += 2;
    }
    EXPECT_EQ(heldSignIns, Http2::Engine::SlowWorkers) << "a sign-in took a quick call's worker";

    signInsLetGo = true;
    for (auto& client : crowd) {
        EXPECT_TRUE(client->ClosesWithin(1, 5s));
    }
    EXPECT_EQ(heldSignIns, Crowd);
}

/// Strangers open TLS connections at max_connections as fast as they can: each makes another give way, and the door
/// takes a player's new connection at once, while loops enough for every core keep her calls quick.
TEST(ServerHttp2Floods, AHandshakeFloodAtMaxConnectionsHoldsUpNobody) {
    const ConfiguredFolder folder("max_connections=1000\n");
    ServerProcess server(folder.Data(), std::string(), folder.Log());
    const int port = PortOf(server.Url);
    BareClient ann(server.Url, server.Key);
    Wire::AuthenticateDeviceRequest signIn;
    signIn.mutable_account()->set_id("device-of-ann");
    ASSERT_EQ(ann.Try(Rpc::AuthenticateDevice, signIn), StatusCode::Ok);
    std::vector<double> connects;
    std::vector<double> signIns;
    int failed = 0;
    {
        HandshakeFlood flood(FloodAddresses(10), port, 500);
        // At max_connections once the server ends strangers' connections for newcomers; when, a busy machine decides,
        // as it slows the flood's own handshakes.
        ASSERT_TRUE(Eventually([&] { return flood.Ended() > 0; }, 30s)) << "the flood never reached max_connections";
        const int endedBefore = flood.Ended();
        for (const auto until = Clock::now() + 4s; Clock::now() < until;) {
            if (const auto took = TimeToSecure("127.0.0.1", port, 3s)) {
                connects.push_back(took->count());
            } else {
                ++failed;
            }
            const auto start = Clock::now();
            failed += ann.Try(Rpc::AuthenticateDevice, signIn) != StatusCode::Ok;
            signIns.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            std::this_thread::sleep_for(20ms);
        }
        fmt::print("the flood: {} secured, {} ended by the server, {} failed\n", flood.Secured(), flood.Ended(),
                   flood.Failed());
        // Strangers still ended for newcomers show that the flood held the server at its bound all the while.
        EXPECT_GT(flood.Ended(), endedBefore) << "the flood left max_connections while the player was timed";
    }
    fmt::print("the player: connect p50 {:.1f} ms, p99 {:.1f} ms; sign-in p50 {:.1f} ms, p99 {:.1f} ms\n",
               Percentile(connects, 50), Percentile(connects, 99), Percentile(signIns, 50), Percentile(signIns, 99));
    EXPECT_EQ(failed, 0);
    EXPECT_LT(Percentile(connects, 99), UnderSanitizers ? 3000 : 1000);
    EXPECT_LT(Percentile(signIns, 99), UnderSanitizers ? 1500 : 500);
}

} // namespace
} // namespace Corvel::Server
