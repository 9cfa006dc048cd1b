// The order in which a loop takes the handshakes that wait, and a player's calls and handshake beside more handshakes
// than the loops can make.

#include "server/ServerProcess.h"
#include "server/http2/HandshakeTurns.h"
#include "server/http2/Limits.h"
#include "server/support/BareClient.h"
#include "server/support/Flood.h"
#include "server/support/HandshakeFlood.h"
#include "support/Sanitizers.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <google/protobuf/empty.pb.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Corvel::Server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using Level = Standing::Level;

struct Waiting {
    Http2::HandshakeTurns::Id Id;
    Level Of;
    std::string Source;
};

/// The handshakes in the order in which they take their turns.
std::vector<Http2::HandshakeTurns::Id> TurnsOf(const std::vector<Waiting>& waiting,
                                               const std::vector<Http2::HandshakeTurns::Id>& forgotten = {}) {
    Http2::HandshakeTurns turns;
    for (const auto& each : waiting) {
        turns.Wait(each.Id, each.Of, each.Source);
    }
    for (const auto id : forgotten) {
        turns.Forget(id);
    }
    std::vector<Http2::HandshakeTurns::Id> order;
    while (const auto next = turns.Next()) {
        order.push_back(*next);
    }
    EXPECT_TRUE(turns.Empty());
    return order;
}

TEST(HandshakeTurns, StandingFirstThenSitesAndTheirSourcesInTurn) {
    const struct {
        const char* Case;
        std::vector<Waiting> Waiting;
        std::vector<Http2::HandshakeTurns::Id> Forgotten;
        std::vector<Http2::HandshakeTurns::Id> Order;
    } cases[] = {
        {"a newcomer waits for one of a crowd's handshakes, not all",
         {{1, Level::None, "127.0.1.1"},
          {2, Level::None, "127.0.1.1"},
          {3, Level::None, "127.0.1.1"},
          {4, Level::None, "127.0.0.9"}},
         {},
         {1, 4, 2, 3}},
        {"the sources of one /24 take turns",
         {{1, Level::None, "127.0.1.1"},
          {2, Level::None, "127.0.1.1"},
          {3, Level::None, "127.0.1.2"},
          {4, Level::None, "127.0.1.1"}},
         {},
         {1, 3, 2, 4}},
        {"the /64s of one /48 are one site",
         {{1, Level::None, "fdc7:5c0e:1:1::/64"},
          {2, Level::None, "fdc7:5c0e:1:2::/64"},
          {3, Level::None, "fdc7:5c0e:1:1::/64"},
          {4, Level::None, "fdc7:5c0e:2:1::/64"}},
         {},
         {1, 4, 2, 3}},
        {"a network of standing goes before the strangers who came first",
         {{1, Level::None, "127.0.1.1"},
          {2, Level::None, "127.0.2.1"},
          {3, Level::Played, "127.0.3.1"},
          {4, Level::Regular, "127.0.4.1"}},
         {},
         {4, 3, 1, 2}},
        {"one turn in four goes to the least standing",
         {{1, Level::Regular, "127.0.1.1"},
          {2, Level::Regular, "127.0.1.1"},
          {3, Level::Regular, "127.0.1.1"},
          {4, Level::Regular, "127.0.1.1"},
          {5, Level::Regular, "127.0.1.1"},
          {6, Level::None, "127.0.2.1"},
          {7, Level::Played, "127.0.3.1"}},
         {},
         {1, 2, 3, 6, 4, 5, 7}},
        {"a connection that is gone takes no turn, and one waits once",
         {{1, Level::None, "127.0.1.1"},
          {2, Level::None, "127.0.1.1"},
          {1, Level::None, "127.0.1.1"},
          {3, Level::None, "127.0.2.1"}},
         {2},
         {1, 3}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(TurnsOf(each.Waiting, each.Forgotten), each.Order) << each.Case;
    }
}

/// A crowd whose connections come and go while others wait, as a flood's do, leaves nothing of them in the turns: the
/// forgotten are let go with their source, or once they outnumber those of their source that wait.
TEST(HandshakeTurns, TheForgottenLeaveNothingBehind) {
    Http2::HandshakeTurns turns;
    turns.Wait(1, Level::Played, "127.0.0.9");
    Http2::HandshakeTurns::Id next = 2;
    for (int round = 0; round < 2000; ++round) {
        const auto source = fmt::format("127.0.{}.{}", round % 7, round % 50);
        const auto crowd = next;
        for (int each = 0; each < 8; ++each) {
            turns.Wait(next++, Level::None, source);
        }
        // One of the crowd's waits on, the rest go.
        for (auto id = crowd; id + 1 < next; ++id) {
            turns.Forget(id);
        }
    }
    EXPECT_EQ(turns.Size(), 2001u);
    EXPECT_LE(turns.Kept(), 2 * turns.Size() + 16 * 350);
    std::size_t taken = 0;
    while (turns.Next()) {
        ++taken;
    }
    EXPECT_EQ(taken, 2001u);
    EXPECT_EQ(turns.Kept(), 0u);
    // A source that all forget leaves at once.
    turns.Wait(next, Level::None, "127.0.9.9");
    turns.Forget(next);
    EXPECT_EQ(turns.Kept(), 0u);
}

/// A server on two cores, and so on two loops, which a flood of handshakes keeps busy; `settings` are lines of its
/// server.conf.
std::unique_ptr<ServedProcess> ServedOnTwoCores(const std::string& settings = {}) {
    cpu_set_t before;
    sched_getaffinity(0, sizeof(before), &before);
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int core = 0, found = 0; core < CPU_SETSIZE && found < 2; ++core) {
        if (CPU_ISSET(core, &before)) {
            CPU_SET(core, &two);
            ++found;
        }
    }
    // The process that this thread starts has its cores.
    sched_setaffinity(0, sizeof(two), &two);
    auto served = std::make_unique<ServedProcess>(std::string(), std::vector<std::string>(), settings);
    sched_setaffinity(0, sizeof(before), &before);
    return served;
}

/// More handshakes under way than two loops make at once (64), all of one address's silent connections: the door is
/// behind, and refuses at once what that network opens past its share, while a player from another network who opens
/// a connection now and then is let in and secured. Short of the connections' bounds, only the door's being behind
/// refuses anything.
TEST(ServerHandshakeTurns, ADoorBehindItsHandshakesRefusesTheNetworkThatFillsThem) {
    const auto served = ServedOnTwoCores("max_connections_per_address=1000\n");
    Flood crowd({"127.0.3.1"}, served->Port());
    // Alone, the crowd is all that the door takes: the share of a lone network is everything.
    crowd.Open(160);
    const int heldAlone = crowd.Held();
    std::atomic<bool> stop = false;
    std::atomic<int> secured = 0;
    std::atomic<int> failed = 0;
    std::jthread player([&] {
        while (!stop) {
            (TimeToSecure("127.0.4.1", served->Port(), 2s) ? secured : failed) += 1;
            std::this_thread::sleep_for(50ms);
        }
    });
    std::this_thread::sleep_for(300ms);
    // What is refused at once is reset so soon that some of it never finishes connecting: what the crowd holds tells.
    crowd.Open(100);
    const int taken = crowd.Held() - heldAlone;
    std::this_thread::sleep_for(300ms);
    stop = true;
    player.join();
    fmt::print("beside {} silent handshakes: {} of 100 more taken, the player's {} secured and {} failed\n", heldAlone,
               taken, secured.load(), failed.load());
    EXPECT_GT(heldAlone, 144);
    EXPECT_LE(taken, 50);
    EXPECT_GE(secured, 4);
    EXPECT_EQ(failed, 0);
    std::ifstream log(served->Folder / "server.log");
    const std::string text(std::istreambuf_iterator<char>(log), {});
    EXPECT_NE(text.find("refused at once the new connections of a network that opens more than its share"),
              std::string::npos);
}

/// Twenty addresses open 400 TLS connections a second each, each calling once, far more handshakes than two loops
/// make: a player's calls on the connection that she has wait for none of them, only for the loop's turn, whose
/// handshakes take a few milliseconds.
TEST(ServerHandshakeTurns, APlayersCallsGoBeforeTheHandshakesThatWait) {
    const auto served = ServedOnTwoCores();
    const BareClient player(served->Process.Url, served->Process.Key);
    ASSERT_EQ(player.Try(Rpc::Echo), StatusCode::Ok);
    std::vector<double> took;
    int failed = 0;
    int secured = 0;
    {
        HandshakeFlood crowd(FloodAddresses(20), served->Port(), 400, HandshakeFlood::Kind::Calls);
        std::this_thread::sleep_for(1s);
        for (const auto until = Clock::now() + 4s; Clock::now() < until;) {
            const auto start = Clock::now();
            failed += player.Try(Rpc::Echo) != StatusCode::Ok;
            took.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            std::this_thread::sleep_for(10ms);
        }
        secured = crowd.Secured();
    }
    std::ranges::sort(took);
    const double p50 = took[took.size() / 2];
    const double p99 = took[took.size() * 99 / 100];
    fmt::print("beside {} handshakes on two loops: the player's {} calls took {:.1f} ms at p50, {:.1f} at p99\n",
               secured, took.size(), p50, p99);
    EXPECT_EQ(failed, 0);
    // The sanitizers slow the crowd's own handshakes more than the server's.
    EXPECT_GT(secured, UnderSanitizers ? 20 : 200);
    // Behind the handshakes half her calls took seconds; a loaded machine's scheduler may hold a few of them up.
    if (!UnderSanitizers) {
        EXPECT_LT(p50, 150);
    }
}

/// The same crowd of handshakes: a newcomer from another network finishes hers after one step of each site that waits,
/// not after the crowd's whole queue.
TEST(ServerHandshakeTurns, ANewcomersHandshakeWaitsForNoCrowdsQueue) {
    const auto served = ServedOnTwoCores();
    std::vector<double> took;
    int failed = 0;
    int secured = 0;
    {
        HandshakeFlood crowd(FloodAddresses(20), served->Port(), 400, HandshakeFlood::Kind::Calls);
        std::this_thread::sleep_for(1s);
        for (const auto until = Clock::now() + 4s; Clock::now() < until;) {
            if (const auto time = TimeToSecure("127.0.0.1", served->Port(), 5s)) {
                took.push_back(time->count());
            } else {
                ++failed;
            }
            std::this_thread::sleep_for(20ms);
        }
        secured = crowd.Secured();
    }
    ASSERT_FALSE(took.empty()) << failed << " handshakes failed";
    std::ranges::sort(took);
    fmt::print("beside {} handshakes on two loops: the newcomer's {} handshakes took {:.1f} ms at p50, {:.1f} at most, "
               "{} failed\n",
               secured, took.size(), took[took.size() / 2], took.back(), failed);
    // The sanitizers slow the server's own steps so much that a busy machine decides the times.
    if (!UnderSanitizers) {
        EXPECT_EQ(failed, 0);
        EXPECT_GT(secured, 200);
        // Behind the crowd's queue, each of her steps waited for a step of every handshake there: some took 1.5 to 3 s.
        EXPECT_LT(took.back(), 1000);
    }
}

/// A new connection's hello that came while its loop could not look at it (here the whole server stopped, as a loaded
/// machine may keep a loop from its turns) waited for the server, not for the client: the handshake goes on once the
/// loop sees it, though the connection was taken longer ago than a client has for its handshake.
TEST(ServerHandshakeTurns, AHelloThatCameWhileTheLoopCouldNotLookIsNotTheClientsTime) {
    // The library writes to the socket itself: a server that let the connection go must fail the test, not end it.
    const auto pipes = std::signal(SIGPIPE, SIG_IGN);
    ServedProcess served;
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(socket, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(std::uint16_t(served.Port())), .sin_addr = {}};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    const timeval patience{.tv_sec = 10, .tv_usec = 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    // Taken by the server's loop, which waits for its hello.
    std::this_thread::sleep_for(300ms);

    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_alpn_protos(context, reinterpret_cast<const unsigned char*>("\x02h2"), 3);
    SSL* tls = SSL_new(context);
    SSL_set_fd(tls, socket);
    ASSERT_EQ(kill(served.Process.Id(), SIGSTOP), 0);
    bool secured = false;
    int settingsBytes = 0;
    std::jthread client([&] {
        secured = SSL_connect(tls) == 1;
        // Once the server has the client's last flight, its SETTINGS come.
        char bytes[64];
        settingsBytes = secured ? SSL_read(tls, bytes, sizeof(bytes)) : 0;
    });
    std::this_thread::sleep_for(Http2::Limits::Handshake + 500ms);
    kill(served.Process.Id(), SIGCONT);
    const auto goneOn = Clock::now();
    client.join();
    // The client's own time once the server went on, which the server rightly counts.
    const double clientsSeconds = std::chrono::duration<double>(Clock::now() - goneOn).count();
    EXPECT_TRUE(secured);
    std::ifstream log(served.Folder / "server.log");
    EXPECT_GT(settingsBytes, 0) << "the server let the handshake go, " << clientsSeconds
                                << " s after it went on: " << std::string(std::istreambuf_iterator(log), {});
    SSL_free(tls);
    SSL_CTX_free(context);
    close(socket);
    std::signal(SIGPIPE, pipes);
}

} // namespace
} // namespace Corvel::Server
