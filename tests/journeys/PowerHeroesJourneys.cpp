#include "characters/CharacterController.h"
#include "characters/CharactersManager.h"
#include "characters/model/CharactersDataModel.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/Json.h"
#include "engine/object/ObjectCensus.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Log.h"
#include "features/ReviveArgs.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "journeys/MatchJourney.h"
#include "journeys/soak/SoakedGame.h"
#include "powers/core/PowerBase.h"
#include "powers/core/PowersController.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace Corvel {
namespace {

/// Every configured power type, dealt round the shipped heroes in turn.
constexpr int PowerTypes[] = {12, 14, 28, 8, 29, 19, 30, 7, 9, 11, 21, 16, 17, 18, 20, 24};

/// Fourteen in the match, the heroes all carrying powers, and `variant` (when given) laid over it.
Json PowerHeroesMatch(std::string_view variant) {
    Json characters = Json::Parse(Files::Read(Paths::Asset("config/characters.json")));
    std::size_t next = 0;
    for (Json& hero : characters.Find("CharacterConfigs")->MutableItems()) {
        hero.Set("pt", Json::MakeArray({Json(PowerTypes[next++ % std::size(PowerTypes)])}));
    }
    Json record;
    record.Set("CharactersConfigJson", Json(characters.Dump()));
    Json overlay = Json::Parse(R"({"LimitBotsConfig": {"LimitBots_Min": 14, "LimitBots_Max": 14},
        "Corvel.DifficultyTuningSystem.Config.DifficultyTuningSystemConfig": {"IsEnabled": false},
        "Corvel.TutorialBots.TutorialBotsConfig": {"IsEnabled": false}})");
    overlay.Set("Corvel.CharacterPowers.Config.CharacterPowersConfig", std::move(record));
    if (!variant.empty()) {
        overlay.Merge(Json::Parse(Files::Read(Paths::Asset(fmt::format("config/variants/{}.json", variant)))));
    }
    return overlay;
}

/// The power types that anyone carries, and those active now.
void NoteTypes(std::set<int>& carried, std::set<int>& types) {
    for (const Handle<Player>& player : ServiceController::Get<ZoneManager>()->Players()) {
        const Handle<CharacterController> host = player ? player->GetCharacterController() : nullptr;
        const Handle<PowersController> powers = host ? host->PowerController() : nullptr;
        for (const Ref<PowerBase>& power : powers ? powers->ActivePowers() : std::vector<Ref<PowerBase>>{}) {
            carried.insert(static_cast<int>(power->Type()));
            if (powers->IsActive()) {
                types.insert(static_cast<int>(power->Type()));
            }
        }
    }
}

class PowerHeroesJourney : public MatchJourney, public testing::WithParamInterface<const char*> {};

// Fourteen heroes, every power type among them, fired by the bots and by the player through a long match: no fault
// is logged on either collision path.
TEST_P(PowerHeroesJourney, FourteenHeroesFireEveryKindOfPowerWithoutAFault) {
    Configure(PowerHeroesMatch(GetParam()).Dump());
    Boot(5);
    CharactersDataModel::MarkPowersDiscovered();
    ServiceController::Get<CharactersManager>()->SelectCharacter("squiddo_char");
    VandorStorage::SetInt("cp_tuto_screen", 1);
    Match().Play();
    ASSERT_TRUE(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }));
    std::set<int> typesCarried;
    std::set<int> typesFired;
    std::size_t mostPlayers = 0;
    // The player is revived whenever it falls, so that the match runs on.
    float played = 0.f;
    for (int step = 0; step < 240; ++step) {
        _game->Steer(static_cast<float>((step * 47) % 360));
        // A dash or a wave is over within a few frames: look often.
        for (int look = 0; look < 10 && Roster().MainPlayer(); ++look) {
            _game->Wait(0.05f);
            NoteTypes(typesCarried, typesFired);
        }
        const Handle<Player> local = Roster().MainPlayer();
        if (!local) {
            // Some deaths end the match all the same.
            break;
        }
        // Everyone's gauge is filled often, and the player fires at once, so that every power comes round.
        if (step % 10 == 0) {
            for (const Handle<Player>& player : Roster().Players()) {
                const Handle<CharacterController> host = player ? player->GetCharacterController() : nullptr;
                if (host && host->PowerController() && !host->PowerController()->IsActive()) {
                    host->PowerController()->ChargePowersInstantly();
                }
            }
        }
        if (const Handle<CharacterController> host = local->GetCharacterController();
            host && host->PowerController() && host->PowerController()->IsCharged() && !local->IsDead()) {
            host->PowerController()->Activate(true);
        }
        if (local->IsDead() && Match().IsWaitingForRevive()) {
            Match().OnReviveCallback({.Success = true});
        }
        played += 0.5f;
        mostPlayers = std::max(mostPlayers, Roster().Players().size());
        if (step == 120) {
            Look("midway");
        }
    }
    fmt::print("played {} s\n", played);
    EXPECT_GE(played, 30.f);
    fmt::print("players: {}, power types carried: {}, seen active: {}\n", mostPlayers, fmt::join(typesCarried, ", "),
               fmt::join(typesFired, ", "));
    EXPECT_EQ(mostPlayers, 14u);
    EXPECT_GE(typesCarried.size(), 12u);
    EXPECT_GE(typesFired.size(), 6u);
    Stop();
}

// Match after match of power heroes: every power, and every controller of them, belongs to a player still about.
TEST(PowerHeroesOverManyMatches, LeaveNoPowerBehindThePlayersThatCarriedIt) {
    constexpr int Matches = 10;
    const ObjectCensus census;
    SoakedGame game({.seed = 11}, PowerHeroesMatch(""));
    ASSERT_TRUE(game.Load());
    CharactersDataModel::MarkPowersDiscovered();
    for (int match = 1; match <= Matches; ++match) {
        ASSERT_TRUE(game.StartMatch()) << game.Whereabouts();
        game.Paint(10.f);
        ASSERT_TRUE(game.GoHome()) << game.Whereabouts();
        game.Game().Wait(1.f);
        int hosts = 0;
        for (const Handle<Player>& player : ServiceController::Get<ZoneManager>()->Players()) {
            const Handle<CharacterController> host = player ? player->GetCharacterController() : nullptr;
            hosts += host && host->PowerController() ? 1 : 0;
        }
        int powers = 0;
        for (const auto& [type, count] : census.CountByType()) {
            powers += type.ends_with("Power") ? count : 0;
        }
        const std::map<std::string, int> counts = census.CountByType();
        const auto count = [&](const char* type) { return counts.contains(type) ? counts.at(type) : 0; };
        EXPECT_EQ(count("PowersController"), hosts) << "after match " << match;
        EXPECT_LE(powers, hosts) << "after match " << match;
        EXPECT_LE(count("ShockFieldView"), count("ShockFieldPower")) << "after match " << match;
        EXPECT_LE(count("Tail"), count("RockTailPower")) << "after match " << match;
        EXPECT_LE(count("MiniMapRadarPowerView"), count("MiniMapRadarPower")) << "after match " << match;
        if (match == Matches) {
            fmt::print("after {} matches: {} players with powers, {} powers\n", Matches, hosts, powers);
        }
    }
    game.Game().Quit();
    EXPECT_EQ(game.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(CollisionPaths, PowerHeroesJourney, testing::Values("", "custom-collision"),
                         [](const auto& info) { return std::string_view(info.param).empty() ? "Engine" : "Custom"; });

} // namespace
} // namespace Corvel
