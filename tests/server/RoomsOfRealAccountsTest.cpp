#include "server/RawMember.h"
#include "server/ServerTest.h"
#include "server/rooms/RoomHub.h"
#include "server/rooms/RoomListener.h"
#include "server/support/CallingCrowd.h"
#include "server/support/HonestPlayers.h"
#include "server/support/ServerOfNetworks.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvel::Server {
namespace {

using RoomsOfRealAccounts = ServerOfNetworks;

/// Signs the account in to the rooms and makes as many rooms as one user may, each kept ten minutes after its last
/// member leaves, and then leaves them all, as a crowd that fills the service would; answers how many it made.
int MakeEveryRoom(const TestServer& server, const BareClient& account, const std::string& prefix) {
    FramedSocket socket;
    EXPECT_TRUE(RawMember::Connect(socket, server.RoomsAddress(), server.Fingerprint()));
    const auto until = [&](std::string_view op) {
        for (auto text = socket.Receive(); text; text = socket.Receive()) {
            if (const Json message = Json::Parse(*text);
                message["op"].AsString() == op || message["op"].AsString() == "error") {
                return message["op"].AsString() == op;
            }
        }
        return false;
    };
    const auto parameters = Json::MakeObject({{"userId", Json(account.UserId)}, {"token", Json(account.Token)}});
    socket.Send(
        Json::MakeObject({{"op", Json("auth")}, {"userId", Json(account.UserId)}, {"params", parameters}}).Dump());
    EXPECT_TRUE(until("authed"));
    int made = 0;
    for (int room = 0; room < RoomHub::MostRoomsOfUser; ++room) {
        socket.Send(Json::MakeObject({{"op", Json("join")},
                                      {"room", Json(fmt::format("{}-{}", prefix, room))},
                                      {"create", Json(true)},
                                      {"emptyTtl", Json(600)}})
                        .Dump());
        made += until("joined");
        socket.Send(Json::MakeObject({{"op", Json("leave")}}).Dump());
    }
    return made;
}

/// Whether the account, signed in to the rooms, finds the room still there without making it.
bool StillThere(const TestServer& server, const BareClient& account, const std::string& room) {
    FramedSocket socket;
    EXPECT_TRUE(RawMember::Connect(socket, server.RoomsAddress(), server.Fingerprint()));
    const auto parameters = Json::MakeObject({{"userId", Json(account.UserId)}, {"token", Json(account.Token)}});
    socket.Send(
        Json::MakeObject({{"op", Json("auth")}, {"userId", Json(account.UserId)}, {"params", parameters}}).Dump());
    socket.Send(Json::MakeObject({{"op", Json("join")}, {"room", Json(room)}, {"create", Json(false)}}).Dump());
    for (auto text = socket.Receive(); text; text = socket.Receive()) {
        if (const Json message = Json::Parse(*text);
            message["op"].AsString() == "joined" || message["op"].AsString() == "error") {
            return message["op"].AsString() == "joined";
        }
    }
    return false;
}

/// A room connection of the account, signed in and nothing more; null where the service did not answer the sign-in.
std::unique_ptr<FramedSocket> SignedInToTheRooms(const TestServer& server, const BareClient& account) {
    auto socket = std::make_unique<FramedSocket>();
    if (!RawMember::Connect(*socket, server.RoomsAddress(), server.Fingerprint())) {
        return nullptr;
    }
    const auto parameters = Json::MakeObject({{"userId", Json(account.UserId)}, {"token", Json(account.Token)}});
    socket->Send(
        Json::MakeObject({{"op", Json("auth")}, {"userId", Json(account.UserId)}, {"params", parameters}}).Dump());
    for (auto text = socket->Receive(); text; text = socket->Receive()) {
        if (Json::Parse(*text)["op"].AsString() == "authed") {
            return socket;
        }
    }
    return nullptr;
}

/// Free accounts, each signed in as a game is, make every room they may until the service holds all it can: a player's
/// party still makes its room and her friend joins it, and a newcomer's first room is made in place of the crowd's.
TEST_F(RoomsOfRealAccounts, ACrowdOfFreeAccountsLeavesAPartyAndANewcomerTheirRooms) {
    constexpr int Rooms = 40;
    _server.HoldRooms(Rooms);
    Configure("new_accounts=1000\nnetwork_new_accounts=1000\nwide_network_new_accounts=1000\n");
    const auto played = [&](const std::string& from, const std::string& device) {
        const auto account = PlayFrom(_server.Url(), _server.Key(), from, device);
        auto game = From(from);
        game.UserId = account.UserId;
        game.Token = account.Token;
        game.Authorization = "Bearer " + account.Token;
        return game;
    };
    const auto fay = played("127.0.0.9", "device-of-fay");
    const auto gus = played("127.0.0.10", "device-of-gus");

    int made = 0;
    for (int account = 0; account < Rooms / RoomHub::MostRoomsOfUser + 2; ++account) {
        auto stranger = From(fmt::format("127.6.{}.1", account));
        stranger.SignIn(fmt::format("device-of-stranger-{}", account));
        made += MakeEveryRoom(_server, stranger, fmt::format("crowd-{}", account));
    }
    EXPECT_EQ(made, Rooms + 2 * RoomHub::MostRoomsOfUser) << "the crowd's own rooms gave way to its creations";

    RawMember host(_server, fay, "fays-party");
    EXPECT_TRUE(host.Joined()) << "a player of standing was refused her party's room";
    RawMember friendOfHers(_server, gus, "fays-party");
    EXPECT_TRUE(friendOfHers.Joined());
    auto newcomer = From("127.7.0.1");
    newcomer.SignIn("device-of-nia");
    RawMember first(_server, newcomer, "nias-first-party");
    EXPECT_TRUE(first.Joined()) << "a newcomer was refused in place of a stranger's empty room";
}

/// A player who has played, and a standing whose memory is full of regulars, so that it keeps her no more.
class RoomsBesideAFullMemory : public RoomsOfRealAccounts {
protected:
    BareClient PlayedAndForgotten() {
        Configure("new_accounts=1000\nnetwork_new_accounts=1000\nwide_network_new_accounts=1000\n");
        const auto played = PlayFrom(_server.Url(), _server.Key(), "127.0.0.9", "device-of-fay");
        auto fay = From("127.0.0.9");
        fay.UserId = played.UserId;
        fay.Token = played.Token;
        fay.Authorization = "Bearer " + played.Token;
        auto& standing = _server.Standings();
        for (std::size_t index = 0; index < Standing::MostAccounts; ++index) {
            standing.Verified(fmt::format("regular-{}", index),
                              fmt::format("10.{}.{}.{}", index >> 16, (index >> 8) & 255, index & 255),
                              [] { return Standing::Level::Regular; });
        }
        EXPECT_EQ(standing.OfAccount(fay.UserId), Standing::Level::None) << "the memory kept her";
        return fay;
    }
};

/// Such a player still signs in to the rooms with her standing: the rooms she made and left are kept while a crowd of
/// free accounts fills the service.
TEST_F(RoomsBesideAFullMemory, APlayerTheMemoryHasNoRoomForKeepsHerRooms) {
    constexpr int Rooms = 40;
    _server.HoldRooms(Rooms);
    const auto fay = PlayedAndForgotten();
    auto& standing = _server.Standings();

    ASSERT_EQ(MakeEveryRoom(_server, fay, "fays-party"), RoomHub::MostRoomsOfUser);
    EXPECT_EQ(standing.OfAccount(fay.UserId), Standing::Level::None) << "the memory took her in after all";
    for (int account = 0; account < Rooms / RoomHub::MostRoomsOfUser + 2; ++account) {
        auto stranger = From(fmt::format("127.6.{}.1", account));
        stranger.SignIn(fmt::format("device-of-stranger-{}", account));
        MakeEveryRoom(_server, stranger, fmt::format("crowd-{}", account));
    }
    for (int room = 0; room < RoomHub::MostRoomsOfUser; ++room) {
        EXPECT_TRUE(StillThere(_server, fay, fmt::format("fays-party-{}", room)))
            << "her room gave way to a stranger's, as a stranger's would";
    }
}

/// Her one room connection, quiet at the lobby, shares her address with a stranger's free accounts, signed in on as
/// many as the address may hold: the next connection there takes one of the strangers' places, not hers.
TEST_F(RoomsBesideAFullMemory, APlayerTheMemoryHasNoRoomForKeepsHerRoomConnectionBesideStrangers) {
    const auto fay = PlayedAndForgotten();
    const auto hers = SignedInToTheRooms(_server, fay);
    ASSERT_TRUE(hers);
    std::vector<std::unique_ptr<FramedSocket>> crowd;
    for (int account = 0; std::ssize(crowd) < RoomListener::MaxConnectionsPerAddress; ++account) {
        auto stranger = From(fmt::format("127.6.{}.1", account));
        stranger.SignIn(fmt::format("device-of-stranger-{}", account));
        for (int each = 0; each < RoomListener::MaxConnectionsPerAccount; ++each) {
            auto socket = SignedInToTheRooms(_server, stranger);
            ASSERT_TRUE(socket) << "connection " << crowd.size() << " of the crowd";
            crowd.push_back(std::move(socket));
        }
    }
    EXPECT_TRUE(Pongs(*hers)) << "her connection gave way to a stranger's, as a stranger's would";
    int answered = 0;
    for (const auto& socket : crowd) {
        answered += Pongs(*socket);
    }
    EXPECT_EQ(answered, RoomListener::MaxConnectionsPerAddress - 1) << "the address held more than its bound";
}

} // namespace
} // namespace Corvel::Server
