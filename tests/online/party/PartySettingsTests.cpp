/*
 * Checks how the party's shared settings are read when they come from outside as JSON or room
 * properties. Kick lists, seat tables and map lists each go through a parser with its own answer
 * to bad input: an empty list, an exception, or a dropped map with a logged error. The room
 * coordinator turns one change of properties into events in a fixed order and raises none for a
 * value of the wrong type. The arena catalogue finally finds the arena that a map's shape names.
 */
#include "online/party/PartyRoomCoordinator.h"
#include "online/party/maps/ArenaCatalog.h"
#include "online/party/maps/MapRotation.h"
#include "online/party/settings/PartyKickListManager.h"
#include "online/party/settings/TeamBattleSeatsData.h"
#include "online/simulation/content/SimulationAssets.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(PartyKickLists, OnlyAnArrayOfTextsNamesThePlayer) {
    EXPECT_TRUE(PartyKickListManager::ProcessKickSignal(R"(["bob","ann"])", "ann"));
    EXPECT_FALSE(PartyKickListManager::ProcessKickSignal(R"(["bob"])", "ann"));
    EXPECT_FALSE(PartyKickListManager::ProcessKickSignal("null", "ann"));
    EXPECT_FALSE(PartyKickListManager::ProcessKickSignal(R"({"ann":1})", "ann"));
    // One entry that is not a text spoils the whole list, so \"ann\" is not kicked although the
    // name is in it.
    EXPECT_FALSE(PartyKickListManager::ProcessKickSignal(R"(["ann", 3])", "ann"));
    EXPECT_FALSE(PartyKickListManager::ProcessKickSignal("not json", "ann"));
    EXPECT_THAT(PartyKickListManager::ListFromJson("{"), IsEmpty());
    EXPECT_THAT(PartyKickListManager::ListFromJson(PartyKickListManager::ListToJson({"a", "b"})),
                ElementsAre("a", "b"));
}

TEST(TeamBattleSeats, TravelAsJsonAndRefuseWhatIsNoSeatTable) {
    TeamBattleSeatsData data;
    data.Humans = {{.UserId = "ann", .TeamId = 1, .SlotIndex = 0}, {.UserId = "bob", .TeamId = 0, .SlotIndex = 2}};
    data.Bots = {{.TeamId = 0, .SlotIndex = 1}};
    const auto json = data.ToJson();
    // The exact text matters: the order of the keys is fixed and there are no spaces.
    EXPECT_EQ(json, R"({"Humans":[{"UserId":"ann","TeamId":1,"SlotIndex":0},{"UserId":"bob","TeamId":0,)"
                    R"("SlotIndex":2}],"Bots":[{"TeamId":0,"SlotIndex":1}]})");
    const auto read = TeamBattleSeatsData::FromJson(json);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Humans[1].UserId, "bob");
    EXPECT_EQ(read->Bots[0].SlotIndex, 1);
    // JSON null is read as no table and gives an empty result. Text that is not JSON, or a field
    // of the wrong type, throws instead, so callers have to handle both.
    EXPECT_FALSE(TeamBattleSeatsData::FromJson("null"));
    EXPECT_THROW(TeamBattleSeatsData::FromJson("seats"), std::invalid_argument);
    EXPECT_THROW(TeamBattleSeatsData::FromJson(R"({"Humans":[{"TeamId":"one"}]})"), std::invalid_argument);
}

class MapRotations : public EngineTest {};

TEST_F(MapRotations, NeverPickTheSameMapTwiceInARow) {
    // The weights favour cross 1000 to 1. Without the rule against repeats nearly every pick would
    // be cross; with it, two maps have to alternate.
    auto rotation = MapRotation::TryCreate(R"([{"sh":"square","w":1},{"sh":"cross","w":1000}])");
    ASSERT_TRUE(rotation);
    std::vector<std::string> picks;
    for (int pick = 0; pick < 6; ++pick) {
        picks.push_back(rotation->Pick().Shape);
    }
    for (std::size_t pick = 1; pick < picks.size(); ++pick) {
        EXPECT_NE(picks[pick], picks[pick - 1]);
    }
}

TEST_F(MapRotations, DropEachBadMapAndKeepTheRest) {
    // Nine of the eleven entries are bad, each in one way: a fraction or text for a number, a
    // value just outside its range, a blank shape, a negative weight, or null. Keys are matched
    // without regard to case and the shape is trimmed, so \"  kept  \" survives as \"kept\". A map
    // with no weight is valid and gets 0.
    auto rotation = MapRotation::TryCreate(R"([
        {"sh":"a","size":30.0,"w":1}, {"sh":"b","p":"6","w":1}, {"sh":"c","size":11,"w":1}, {"sh":"d","size":101},
        {"sh":"e","p":5}, {"sh":"f","p":21}, {"sh":"   ","w":1}, {"sh":"g","w":-1}, null,
        {"SH":"  kept  ","Size":40,"W":3,"P":8}, {"sh":"unweighted"}])");
    ASSERT_TRUE(rotation);
    ASSERT_EQ(rotation->Maps().size(), 2u);
    EXPECT_EQ(rotation->Maps()[0].Shape, "kept");
    EXPECT_EQ(rotation->Maps()[0].Size, 40);
    EXPECT_EQ(rotation->Maps()[0].Players, 8);
    EXPECT_EQ(rotation->Maps()[1].Weight, 0);
    // The other remaining map has weight 0, so it is not drawn while a weighted one is there.
    EXPECT_EQ(rotation->Pick().Shape, "kept");
    EXPECT_TRUE(TakeError("Map 0 has non-integer size 30.0"));
    EXPECT_TRUE(TakeError("Map 1 has non-integer p \"6\""));
    EXPECT_TRUE(TakeError("Map 2 size 11 outside [12..100]"));
    // The number in a message is the position in the configured list, bad entries included: shape
    // f is the sixth, so it is map 5.
    EXPECT_TRUE(TakeError("Map 5 players 21 outside [6..20]"));
    EXPECT_TRUE(TakeError("Map 7 has negative weight -1"));
    // Takes a further rotation error without checking its details.
    TakeError("[MapRotation]");
}

TEST_F(MapRotations, FailWhenNothingUsableIsConfigured) {
    // Three ways to end up without a rotation: no text, an object where an array is needed, and an
    // array whose only map is dropped, here for having no shape.
    EXPECT_FALSE(MapRotation::TryCreate(""));
    EXPECT_TRUE(TakeError("[MapRotation] No maps configured."));
    EXPECT_FALSE(MapRotation::TryCreate(R"({"sh":"square"})"));
    EXPECT_TRUE(TakeError("[MapRotation] Map json is malformed"));
    EXPECT_FALSE(MapRotation::TryCreate(R"([{"size":5}])"));
    EXPECT_TRUE(TakeError("[MapRotation] Every configured map was rejected."));
    TakeError("[MapRotation]");

    auto unweighted = MapRotation::TryCreate(R"([{"sh":"square"},{"sh":"cross"}])");
    ASSERT_TRUE(unweighted);
    // When all weights are 0 there is nothing to draw by, so the first map is used, and used again
    // on the next pick.
    EXPECT_EQ(unweighted->Pick().Shape, "square");
    EXPECT_EQ(unweighted->Pick().Shape, "square");
}

class PartyRoomEvents : public EngineTest {};

TEST_F(PartyRoomEvents, ARoomChangeRaisesItsEventsInOrderAndAStartOnlyForTheReady) {
    PartyRoomCoordinator room;
    std::vector<std::string> heard;
    room.OnGameModeUpdated.Subscribe(
        [&](MultiplayerGameMode mode) { heard.push_back(fmt::format("mode {}", int(mode))); });
    room.OnKickSignalReceived.Subscribe([&](const std::string& kick) { heard.push_back("kick " + kick); });
    room.OnStartSignalReceived.Subscribe([&] { heard.push_back("start"); });
    room.OnLoadSimulationSignalReceived.Subscribe([&] { heard.push_back("load"); });
    room.OnBotsUpdated.Subscribe([&](const std::vector<Simulation::BotInfo>& bots) {
        // The first bot's skin is read only if there is one; indexing an empty vector would be
        // undefined.
        heard.push_back(fmt::format("bots {} {}", bots.size(), bots.empty() ? "" : bots[0].SkinId));
    });
    room.OnReadyPingSignalReceived.Subscribe([&](bool active) { heard.push_back(fmt::format("ping {}", active)); });
    room.OnRoomPropertiesUpdated.Subscribe([&] { heard.push_back("updated"); });

    // The keys are given in another order than the events come in, which shows that the
    // coordinator decides the order. The mode is heard before the load signal, and the general
    // update comes last, when the single values have been handled.
    room.HandleRoomPropertiesUpdate({
        {"ready_ping", std::int32_t{1}},
        {"start", true},
        {"game_mode", std::uint8_t{1}},
        {"bots",
         std::string(R"([{"PlayerNickname":"Zed","SkinId":"FOX","OutfitId":"","TeamId":-1,"TeamSlotIndex":-1}])")},
        {"kick", std::string("[]")},
        {"load_simulation", true},
    });
    // Nobody is ready outside a room, so the start goes unheard; a ping that is no bool is off.
    EXPECT_THAT(heard, ElementsAre("mode 1", "kick []", "load", "bots 1 FOX", "ping false", "updated"));

    heard.clear();
    // The mode is taken only as an 8-bit number, so the same value 1 as a 32-bit one raises
    // nothing. The broken bot list raises no event either, yet the general update still follows.
    room.HandleRoomPropertiesUpdate({{"game_mode", std::int32_t{1}}, {"bots", std::string("{")}});
    EXPECT_THAT(heard, ElementsAre("updated"));
    TakeError("bot list");
}

TEST_F(PartyRoomEvents, OutsideARoomEveryReadingIsMissing) {
    PartyRoomCoordinator room;
    // The outputs start at -1, so the zeros checked below were written by the failed calls. A
    // caller that ignores the result gets 0, not its old value.
    int players = -1;
    float speed = -1.f;
    std::int64_t size = -1;
    int teams = -1;
    int perTeam = -1;
    EXPECT_FALSE(room.TryGetTotalPlayers(players));
    EXPECT_EQ(players, 0);
    EXPECT_FALSE(room.TryGetPlayerMoveSpeed(speed));
    EXPECT_EQ(speed, 0.f);
    EXPECT_FALSE(room.TryGetArenaSizeRaw(size));
    EXPECT_FALSE(room.TryGetTeamBattleComposition(teams, perTeam));
    EXPECT_EQ(teams + perTeam, 0);
    EXPECT_FALSE(room.IsInRoom());
    EXPECT_THAT(room.GetPendingRemovedList(), IsEmpty());
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

class ArenaCatalogs : public EngineTest {};

TEST_F(ArenaCatalogs, FindShapesWithoutRegardToCaseAndRememberTheUnknown) {
    // One entry names a real arena and the other an asset that does not exist, so a known shape
    // can still fail to load.
    ArenaCatalog catalog({{"Circle_128", "circle_128"}, {"broken", "no-such-arena"}},
                         Simulation::SimulationAssets::Load());
    const auto circle = Await(catalog.TryGetAsync("CIRCLE_128", {}));
    ASSERT_TRUE(circle);
    // Another spelling of the same shape gives the arena that was already loaded.
    EXPECT_EQ(Await(catalog.TryGetAsync("circle_128", {})), circle) << "loaded once";
    // Listed, but its asset is missing. The next two are an empty shape and one that is not in the
    // catalogue; all three give an empty result and do not throw.
    EXPECT_FALSE(Await(catalog.TryGetAsync("broken", {})));
    EXPECT_FALSE(Await(catalog.TryGetAsync("", {})));
    EXPECT_FALSE(Await(catalog.TryGetAsync("missing", {})));
    EXPECT_EQ(ArenaCatalog::Load(nullptr).Arenas().size(), 6u) << "the shipped catalogue";
}

} // namespace
} // namespace Corvel
