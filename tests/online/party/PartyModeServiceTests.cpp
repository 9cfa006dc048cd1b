/*
 * Checks the party service for a player outside any room, and the mode settings that decide what
 * such a player is offered. Seats arrive as JSON, are kept by the service, and are later copied
 * onto a match's player and bots by ApplyTeamBattleSeats. The team shape comes from the match
 * configuration and static debug overrides. Default modes and unlock rules combine feature
 * settings with values kept in VandorStorage, so the order of the writes within a test matters.
 */
#include "core/storage/VandorStorage.h"
#include "engine/scene/Node.h"
#include "features/FeatureTest.h"
#include "online/party/GameModeConfig.h"
#include "online/party/GameModeUtils.h"
#include "online/party/PaintBrawlModeConfig.h"
#include "online/party/PartyModeDebugger.h"
#include "online/party/PartyModeService.h"
#include "online/party/TeamBattleModeConfig.h"
#include "online/party/VovedAdezidConfig.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

/// A party service with no room, no backend and no lobby screen: a player on its own.
class PartyModes : public FeatureTest {
protected:
    PartyModes() {
        _node = Node::Create("Party");
        _party = _node->Add<PartyModeService>();
        // Initialised by hand here, before a test uses the service.
        _party->OnServiceInitialize();
    }

    // The node owns the service component, so destroying it at once ends both before the next
    // test.
    ~PartyModes() override { DestroyImmediate(_node); }

    Handle<Node> _node;
    Handle<PartyModeService> _party;
};

TEST_F(PartyModes, ReceivedSeatsReachTheMatchsPlayerAndBots) {
    int updates = 0;
    _party->OnTeamBattleSeatsUpdated.Subscribe([&] { ++updates; });
    // Two human seats, one of them without a user, and two bot seats. The adjacent raw literals
    // join into one JSON text.
    _party->ApplyTeamBattleSeatsJson(R"({"Humans":[{"UserId":"local","TeamId":1,"SlotIndex":2},)"
                                     R"({"UserId":"","TeamId":0,"SlotIndex":0}],)"
                                     R"("Bots":[{"TeamId":0,"SlotIndex":0},{"TeamId":1,"SlotIndex":0}]})");
    ASSERT_TRUE(_party->HasTeamBattleSeats());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(_party->TeamBattleHumanSeats().size(), 1u) << "a seat without a user is dropped";

    // Starts at values that no seat in the table has, so the checks show that the call wrote to
    // it.
    Simulation::TeamBattleSeat seat{7, 7};
    EXPECT_TRUE(_party->TryGetTeamBattleBotSeat(1, seat));
    EXPECT_EQ(seat, (Simulation::TeamBattleSeat{1, 0}));
    // Indices below 0 or past the two bot seats are refused, and the output is reset to {0, 0}
    // rather than left with the seat found before.
    EXPECT_FALSE(_party->TryGetTeamBattleBotSeat(-1, seat));
    EXPECT_EQ(seat, (Simulation::TeamBattleSeat{0, 0}));
    EXPECT_FALSE(_party->TryGetTeamBattleBotSeat(2, seat));

    Simulation::RuntimePlayer player;
    Simulation::RuntimeConfig config;
    // One bot more than there are seats, so the last one shows what happens when the table is too
    // short.
    config.Bots.resize(3, Simulation::BotInfo{.TeamId = -1, .TeamSlotIndex = -1});
    _party->ApplyTeamBattleSeats(player, config);
    // The player takes the seat stored under the user \"local\", team 1 and slot 2.
    EXPECT_EQ(player.TeamId, 1);
    EXPECT_EQ(player.TeamSlotIndex, 2);
    EXPECT_EQ(config.Bots[1].TeamId, 1);
    EXPECT_EQ(config.Bots[2].TeamId, -1) << "a bot beyond the seats keeps its team";
}

TEST_F(PartyModes, SeatsThatDoNotParseLeaveNone) {
    // Valid seats come first, so that the next call shows old seats being thrown away when new
    // ones can't be read.
    _party->ApplyTeamBattleSeatsJson(R"({"Humans":[{"UserId":"local","TeamId":1,"SlotIndex":2}]})");
    ASSERT_TRUE(_party->HasTeamBattleSeats());
    _party->ApplyTeamBattleSeatsJson("not json");
    EXPECT_FALSE(_party->HasTeamBattleSeats());
    EXPECT_TRUE(TakeError("[PartyMode] Failed to parse team battle seats"));
}

TEST_F(PartyModes, ATeamBattleShapeComesFromTheDebugOverridesOrTwoTeamsOfThree) {
    Simulation::RuntimeConfig battle;
    battle.GameMode = Simulation::MultiplayerGameMode::TeamBattle;
    // The override is static and outlives the service, so it is set back to -1, which means no
    // override, right after use.
    PartyModeService::DebugOverrideTeamBattleTeamCount = 3;
    _party->ResolveTeamBattleComposition(battle);
    PartyModeService::DebugOverrideTeamBattleTeamCount = -1;
    // The shape was stored when it was resolved, so it stays 3 after the override is gone. The
    // players per team were not overridden and fall back to 3.
    EXPECT_EQ(_party->TeamBattleTeamCount(), 3);
    EXPECT_EQ(_party->TeamBattlePlayersPerTeam(), 3);
    _party->ResolveTeamBattleComposition(Simulation::RuntimeConfig());
    EXPECT_EQ(_party->TeamBattleTeamCount(), 2);

    // A free-for-all has no seats.
    _party->ApplyTeamBattleSeatsJson(R"({"Humans":[],"Bots":[]})");
    _party->RefreshTeamBattleSeats(Simulation::RuntimeConfig());
    EXPECT_FALSE(_party->HasTeamBattleSeats());
    EXPECT_TRUE(_party->HostOwnedSettings.TeamBattleSeatsJson.empty());
}

TEST_F(PartyModes, AHeadCountOfSixUntilTheHostHasSetOne) {
    EXPECT_EQ(_party->MatchPlayers(), 6);
    _party->HostOwnedSettings.TotalPlayers = 10;
    EXPECT_EQ(_party->MatchPlayers(), 10);
    // An empty user id is refused whatever room there is.
    EXPECT_FALSE(_party->HasPartySeatFor(""));
    EXPECT_TRUE(_party->HasPartySeatFor("anyone")) << "an empty party has room";
    EXPECT_FALSE(_party->IsCurrentHost());
    EXPECT_FALSE(_party->IsLobbyLive());
}

TEST_F(PartyModes, EnabledModesComeByPriorityAndTheLastPickedWins) {
    Features().PaintBrawlMode.Config().IsEnabled = true;
    Features().MultiplayerTeamBattleMode.Config().IsEnabled = true;
    std::vector<const GameModeConfig*> modes;
    GameModeUtils::FillEnabledModesByPriority(modes);
    ASSERT_EQ(modes.size(), 2u);
    // Both modes are enabled, and PaintBrawl comes first by priority. The first of this list is
    // the default while no last mode is stored.
    EXPECT_EQ(modes[0]->GameMode, MultiplayerGameMode::PaintBrawl);
    EXPECT_EQ(GameModeUtils::GetDefaultGameMode(), MultiplayerGameMode::PaintBrawl);
    // The stored number 1 stands for TeamBattle and outranks the priority order.
    VandorStorage::SetInt("mp_last_mode", 1);
    EXPECT_EQ(GameModeUtils::GetDefaultGameMode(), MultiplayerGameMode::TeamBattle);
    // The stored choice is still 1, but it counts only while its mode is enabled, so the default
    // goes back to the first by priority.
    Features().MultiplayerTeamBattleMode.Config().IsEnabled = false;
    EXPECT_EQ(GameModeUtils::GetDefaultGameMode(), MultiplayerGameMode::PaintBrawl) << "no longer enabled";
    // 2 belongs to no configured mode; asking for its settings throws rather than returning
    // another mode's.
    EXPECT_THROW(GameModeUtils::GetConfig(static_cast<MultiplayerGameMode>(2)), std::invalid_argument);
    EXPECT_EQ(Features().MultiplayerTeamBattleMode.Config().FriendlyBotHandicap, 1.f);
    EXPECT_NE(Features().MultiplayerTeamBattleMode.Config().MapsJson.find("\"size\":24"), std::string::npos);
}

TEST_F(PartyModes, PartyModeUnlocksBySessionsAndCountriesOrNever) {
    auto& config = Features().VovedAdezid.Config();
    // Too few sessions have been played for 1000, so the configured appearance value 4 is not used
    // and the result is Never.
    config.SessionsToUnlock = 1000;
    config.FirstTimeAppearance = 4;
    EXPECT_EQ(config.GetFirstTimeAppearanceValue(), VovedAdezidConfig::Never);
    config.SessionsToUnlock = 0;
    EXPECT_EQ(config.GetFirstTimeAppearanceValue(), 4);
    // The flag is stored, not part of the configuration. From here on it gives 0 in place of the
    // configured 4.
    VandorStorage::SetBool(VovedAdezidConfig::UnlockedByFriendBeforeFtaKey, true);
    EXPECT_EQ(config.GetFirstTimeAppearanceValue(), 0) << "once a friend unlocked it, it stays so";

    config.CountriesToUnlock = 3;
    config.SessionsToUnlock = 1;
    config.FirstTimeAppearance = 0;
    EXPECT_TRUE(config.IsCountryOnlyLock());
    EXPECT_EQ(config.RemainingCountriesToUnlock(), 3);
    EXPECT_TRUE(config.IsPartyRvLocked());
    // The skip setting alone does not lift the lock.
    config.PartyRvLockFriendSkip = true;
    EXPECT_TRUE(config.IsPartyRvLocked()) << "skipped only with a friend";
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

TEST(PartyModeDebuggers, TeamOverridesStepOverZero) {
    // The first argument is the value asked for and the second the one before it. Going from 1 to
    // 0 lands on -1, and from -1 to 0 on 1. Values other than zero pass unchanged, as with 7 or
    // -2.
    EXPECT_EQ(PartyModeDebugger::SkipZero(0, 1), -1) << "down from 1";
    EXPECT_EQ(PartyModeDebugger::SkipZero(0, -1), 1) << "up from -1";
    EXPECT_EQ(PartyModeDebugger::SkipZero(7, 6), 6);
    EXPECT_EQ(PartyModeDebugger::SkipZero(-2, -1), -1);
    EXPECT_EQ(PartyModeDebugger::SkipZero(3, 2), 3);
}

} // namespace
} // namespace Corvel
