/*
 * Fills the debug menu with cheats that change the main player's or a bot's state through the
 * ordinary player calls. A forced death therefore runs through the same listeners and match end as
 * a real one. Fake kills share one helper, for which a random living bot serves as the victim.
 */
#include "gameplay/match/GameplayController.h"

#include "core/debugger/FieldGroup.h"
#include "engine/math/Random.h"
#include "gameplay/arena/train/IEnemyTrain.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"

namespace Corvel {

namespace {

constexpr int LeastRandomPercent = 5;
constexpr int RandomPercentLimit = 55;

// The train grows only if there is a victim and the killer has a train, but the kill count rises
// either way, so the cheat still works with no bots around.
void CreditFakeKill(Player& killer, const Handle<Player>& victim) {
    if (victim && killer.Train()) {
        killer.Train()->AddEnemy(victim->CreateEnemyTrainData());
    }
    killer.IncreaseKillCount();
}

void DieWithPercent(Player& player, int percent) {
    // Set before the kill, because the match end reads the percentage from the player.
    player.SetZonePercent(static_cast<float>(percent));
    player.KillPlayer(/*fromVictory=*/false);
}

} // namespace

void GameplayController::DrawDebuggerMenu(FieldGroup& group) {
    // Looks the player up when a field is used, not when the menu is drawn, so the fields keep
    // working after a respawn and do nothing without a player. The variadic value lets one wrapper
    // serve buttons, which pass nothing, and number fields, which pass an int.
    const auto onMainPlayer = [this](auto cheat) {
        return [this, cheat](auto... value) {
            if (const Handle<Player> player = MainPlayer()) {
                cheat(*player, value...);
            }
        };
    };

    group.ToggleField("Ignore Revive Requirement", _debugIgnoreReviveRequirement);
    group.ToggleField("Kill Bots Entering Pump Towers", DebugKillBotsEnteringPumpTowers);
    group.NumberField("Die with %", 40, onMainPlayer(&DieWithPercent));
    group.NumberField("Set %", 75, onMainPlayer([](Player& player, int percent) {
                          player.SetZonePercent(static_cast<float>(percent));
                      }));
    group.NumberField("Set kills & die", 5, onMainPlayer([](Player& player, int kills) {
                          player.UpdateKillCount(kills);
                          player.KillPlayer(/*fromVictory=*/false);
                      }));
    group.ButtonField("Die with Random (5-55)%", onMainPlayer([](Player& player) {
                          DieWithPercent(player, Random::Range(LeastRandomPercent, RandomPercentLimit));
                      }));
    group.ButtonField("Die from self-kill", onMainPlayer([](Player& player) {
                          player.Die({.Reason = DeathReason::hit_own_trail, .Killer = player});
                      }));
    group.ButtonField("Add fake kill", [this] { AddFakeKill(); });
    group.ButtonField("Add fake kill to bot", [this] { AddFakeKillToBot(); });
    group.ButtonField("Fill everything", onMainPlayer([](Player& player) { player.DebugFillLevelCompletely(); }));
}

void GameplayController::AddFakeKill() const {
    if (const Handle<Player> player = MainPlayer()) {
        CreditFakeKill(*player, PickRandomLivingBot());
    }
}

// Stays with one bot until it dies, so three presses give the same bot three kills instead of
// spreading them.
void GameplayController::AddFakeKillToBot() {
    if (!_debugFakeKillBot || _debugFakeKillBot->IsDead()) {
        _debugFakeKillBot = PickRandomLivingBot();
    }
    if (_debugFakeKillBot) {
        CreditFakeKill(*_debugFakeKillBot, PickRandomLivingBot());
    }
}

Handle<Player> GameplayController::PickRandomLivingBot() const {
    std::vector<Handle<Player>> bots = _zoneManager->Players();
    std::erase_if(
        bots, [](const auto& player) { return !player || !player->IsAI() || player->IsDead() || !player->OwnZone(); });
    // The empty case is handled first because there would be no index to draw. With three bots the
    // draw has to be 0, 1 or 2.
    return bots.empty() ? nullptr : bots[Random::Range(0, static_cast<int>(bots.size()))];
}

} // namespace Corvel
