#include "server/core/Standing.h"
#include "server/rooms/RoomHub.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

using namespace Corvel;
using Hub = Server::RoomHub;
using Level = Server::Standing::Level;

namespace {

/// A connection of the hub that keeps what it was sent.
class Listening final : public Server::RoomPeer {
public:
    void Deliver(const std::string& message) override {
        const std::lock_guard lock(_mutex);
        _heard.push_back(message);
    }
    void Close() override {}
    int Count(std::string_view text) {
        const std::lock_guard lock(_mutex);
        return static_cast<int>(std::ranges::count_if(
            _heard, [&](const std::string& message) { return message.find(text) != std::string::npos; }));
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _heard;
};

struct Crowd {
    Server::Standing Standings;
    Hub::Clock::time_point Now = Hub::Clock::now();
    std::set<std::string> Held;
    Hub Rooms{
        "us", [](const std::string&, const std::string&) { return true; }, [this] { return Now; },
        Hub::HomeBook{.FindElsewhere = [](const std::string&) -> std::optional<Hub::Home> { return std::nullopt; },
                      .Record = [this](const std::string& room) { Held.insert(room); },
                      .Forget = [this](const std::string& room) { Held.erase(room); },
                      .KeepAlive = [] {}},
        &Standings};

    Crowd() { Rooms.OpenHomes(); }

    std::pair<std::shared_ptr<Listening>, int> SignIn(const std::string& user, Level level = Level::None) {
        if (level != Level::None) {
            Standings.Verified(user, "2001:db8:aa::1", [level] { return level; });
        }
        auto peer = std::make_shared<Listening>();
        const int id = Rooms.Connected(peer);
        Rooms.Received(id,
                       fmt::format(R"({{"op":"auth","userId":"{0}","params":{{"userId":"{0}","token":"t"}}}})", user));
        return {peer, id};
    }

    /// Each of as many free accounts as it takes makes all the rooms it may, kept ten minutes after it leaves them.
    void Fill(int users, const std::string& prefix = "stranger") {
        for (int user = 0; user < users; ++user) {
            const auto [peer, id] = SignIn(fmt::format("{}-{}", prefix, user));
            for (int room = 0; room < Hub::MostRoomsOfUser; ++room) {
                Now += std::chrono::milliseconds(1);
                Rooms.Received(id, fmt::format(R"({{"op":"join","room":"{}-{}-{}","create":true,"emptyTtl":600}})",
                                               prefix, user, room));
            }
            Rooms.Disconnected(id);
        }
        Rooms.Sweep();
    }
};

} // namespace

/// A crowd of free accounts, each keeping all the rooms that one user may, fills the rooms that the service holds in
/// all. What it keeps is rooms that nobody is in, and the oldest of those of least standing gives way to a new one:
/// a player whose standing the server knows still makes her party's room, so does a newcomer in place of a
/// stranger's, and the crowd's own creations turn over only rooms of no more standing than theirs.
TEST(RoomsInAll, ACrowdOfFreeAccountsThatFillsEveryRoomLeavesEachPartyItsRoom) {
    Crowd crowd;
    // A regular's party, all of whose members dropped a moment ago: its room waits for them.
    {
        const auto [host, id] = crowd.SignIn("regular-host", Level::Regular);
        crowd.Rooms.Received(id, R"({"op":"join","room":"their-party","create":true,"emptyTtl":600,"playerTtl":60})");
        ASSERT_EQ(host->Count(R"("op":"joined")"), 1);
        crowd.Rooms.Disconnected(id);
    }
    crowd.Fill(static_cast<int>(Hub::MostRooms / Hub::MostRoomsOfUser) + 10);
    EXPECT_TRUE(crowd.Held.contains("their-party")) << "the crowd's creations ended a regular's room";
    EXPECT_LE(crowd.Held.size(), Hub::MostRooms);

    const auto [player, playerId] = crowd.SignIn("player", Level::Played);
    crowd.Rooms.Received(playerId, R"({"op":"join","room":"party","create":true})");
    EXPECT_EQ(player->Count(R"("op":"joined")"), 1) << "a player of standing was refused her party's room";
    EXPECT_EQ(player->Count("holds all the rooms"), 0);

    const auto [newcomer, newcomerId] = crowd.SignIn("newcomer");
    crowd.Rooms.Received(newcomerId, R"({"op":"join","room":"first-party","create":true})");
    EXPECT_EQ(newcomer->Count(R"("op":"joined")"), 1) << "a newcomer was refused in place of a stranger's empty room";

    // Once the rooms that nobody is in are the players' alone, a stranger is refused before any of them ends.
    crowd.Rooms.Sweep();
    EXPECT_TRUE(crowd.Held.contains("their-party"));
    EXPECT_TRUE(crowd.Held.contains("party"));
    EXPECT_TRUE(crowd.Held.contains("first-party"));
    EXPECT_LE(crowd.Held.size(), Hub::MostRooms);
}

/// Rooms in play never give way: when every room has a member in it, a creation is refused as a full service,
/// whatever its creator's standing.
TEST(RoomsInAll, RoomsThatSomeoneIsInNeverGiveWay) {
    Crowd crowd;
    std::vector<std::pair<std::shared_ptr<Listening>, int>> members;
    for (std::size_t room = 0; room < Hub::MostRooms; ++room) {
        members.push_back(crowd.SignIn(fmt::format("member-{}", room)));
        crowd.Rooms.Received(members.back().second,
                             fmt::format(R"({{"op":"join","room":"in-play-{}","create":true}})", room));
    }
    const auto [regular, id] = crowd.SignIn("regular", Level::Regular);
    crowd.Rooms.Received(id, R"({"op":"join","room":"party","create":true})");
    EXPECT_EQ(regular->Count(R"("code":32762)"), 1);
    EXPECT_EQ(crowd.Held.size(), Hub::MostRooms);
}
