/*
 * Turns match, chest, skin and bonus game signals into mission progress, and creates the mission
 * kind for an id. CreateV2Mission looks the id up in a fixed table and builds the object;
 * StartMonitoring then subscribes its handlers, which call GainProgress or drive the streak timer
 * of the base class. Kinds limited to one match or to a timed stay subscribe in MonitorSignal or
 * MonitorZones instead, which their base calls from its own StartMonitoring. GainProgress ignores
 * gains below 1 and gains after completion, so handlers pass their numbers on unchecked.
 */
#include "meta/missions/daily/V2MissionKinds.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "skins/SkinController.h"

#include <cmath>
#include <functional>
#include <map>

namespace Corvel {

// Two gains of 0.6 give 0 and then 1: the sum is 1.2, the 1 is returned and 0.2 stays for the next
// call. Zero and negative amounts leave the remainder as it is.
int V2PaintCounter::Add(float percent) {
    if (percent <= 0.f) {
        return 0;
    }
    _pendingPercent += percent;
    const int whole = static_cast<int>(std::trunc(_pendingPercent));
    if (whole > 0) {
        _pendingPercent -= static_cast<float>(whole);
    }
    return whole;
}

void V2MissionCollectPaint::StartMonitoring() {
    Listen(EventBus::PaintGained, this, &V2MissionCollectPaint::OnPaintGained);
}

void V2MissionCollectPaint::OnPaintGained(const Handle<CharacterModel>&, float amount) {
    // A gain too small to fill a point yields 0, which GainProgress drops; the fraction stays in
    // _pending.
    GainProgress(_pending.Add(amount));
}

void V2MissionCollectPaintInOneGame::MonitorSignal() {
    Listen(EventBus::PaintGained, this, &V2MissionCollectPaintInOneGame::OnPaintGained);
}

void V2MissionCollectPaintInOneGame::ResetGameProgress() {
    V2MissionInOneGame::ResetGameProgress();
    // Without this, 0.7 of a point left from one match would count towards the next.
    _pending.Reset();
}

void V2MissionCollectPaintInOneGame::OnPaintGained(const Handle<CharacterModel>&, float amount) {
    GainProgress(_pending.Add(amount));
}

void V2MissionCollectPaintInOneLoop::StartMonitoring() {
    Listen(EventBus::LocalPlayerLoopClosed, this, &V2MissionCollectPaintInOneLoop::OnLoopClosed);
}

void V2MissionCollectPaintInOneLoop::OnLoopClosed(float percent) {
    // All or nothing: with a goal of 15, a loop of 14.9 adds nothing and one of 15 completes the
    // mission. Smaller loops are not added up.
    if (percent >= static_cast<float>(Goal())) {
        GainProgress(Goal());
    }
}

void V2MissionStealPaintFromOpponents::StartMonitoring() {
    Listen(EventBus::PaintStolen, this, &V2MissionStealPaintFromOpponents::OnPaintStolen);
}

void V2MissionStealPaintFromOpponents::OnPaintStolen(const Handle<CharacterModel>&, float amount) {
    GainProgress(_pending.Add(amount));
}

void V2MissionCompleteCountries::StartMonitoring() {
    Listen(EventBus::CountryComplete, this, &V2MissionCompleteCountries::OnCountryComplete);
}

void V2MissionCompleteCountries::OnCountryComplete(const Handle<CharacterModel>&) {
    GainProgress(1);
}

void V2MissionCreateLoops::StartMonitoring() {
    Listen(EventBus::LocalPlayerLoopClosed, this, &V2MissionCreateLoops::OnLoopClosed);
}

void V2MissionCreateLoops::OnLoopClosed(float) {
    GainProgress(1);
}

void V2MissionCreateLoopsInOneGame::MonitorSignal() {
    Listen(EventBus::LocalPlayerLoopClosed, this, &V2MissionCreateLoopsInOneGame::OnLoopClosed);
}

void V2MissionCreateLoopsInOneGame::OnLoopClosed(float) {
    GainProgress(1);
}

void V2MissionKillKing::StartMonitoring() {
    Listen(EventBus::OpponentKilled, this, &V2MissionKillKing::OnOpponentKilled);
}

void V2MissionKillKing::OnOpponentKilled(const Handle<CharacterModel>&, bool opponentWasKing) {
    if (opponentWasKing) {
        GainProgress(1);
    }
}

void V2MissionKills::StartMonitoring() {
    Listen(EventBus::OpponentKilled, this, &V2MissionKills::OnOpponentKilled);
}

// The king flag is ignored, so killing a king counts here as well as in V2MissionKillKing.
void V2MissionKills::OnOpponentKilled(const Handle<CharacterModel>&, bool) {
    GainProgress(1);
}

void V2MissionKillsInOneGame::MonitorSignal() {
    Listen(EventBus::OpponentKilled, this, &V2MissionKillsInOneGame::OnOpponentKilled);
}

void V2MissionKillsInOneGame::OnOpponentKilled(const Handle<CharacterModel>&, bool) {
    GainProgress(1);
}

void V2MissionPlayGames::StartMonitoring() {
    Listen(EventBus::GameStartedAllModes, this, &V2MissionPlayGames::OnGameStarted);
}

// Counted when a match starts, so one that is left early counts too.
void V2MissionPlayGames::OnGameStarted(GameMode) {
    GainProgress(1);
}

void V2MissionReachHighscore::StartMonitoring() {
    Listen(EventBus::BestScoreImproved, this, &V2MissionReachHighscore::OnBestScoreImproved);
}

void V2MissionReachHighscore::OnBestScoreImproved() {
    GainProgress(1);
}

void V2MissionRevive::StartMonitoring() {
    Listen(EventBus::ReviveSuccess, this, &V2MissionRevive::OnReviveSuccess);
}

void V2MissionRevive::OnReviveSuccess(GameMode) {
    GainProgress(1);
}

void V2MissionStayInsideOpponentZone::MonitorZones() {
    Listen(EventBus::PaintEntered, this, &V2MissionStayInsideOpponentZone::OnPaintEntered);
    Listen(EventBus::PaintLeft, this, &V2MissionStayInsideOpponentZone::OnPaintLeft);
}

void V2MissionStayInsideOpponentZone::OnPaintEntered(bool enemyPaint) {
    if (enemyPaint) {
        StartStreak();
    }
}

void V2MissionStayInsideOpponentZone::OnPaintLeft(bool enemyPaint) {
    // The break waits out the grace frames, so moving straight from one opponent's zone into
    // another keeps the timer.
    if (enemyPaint) {
        StopStreak();
    }
}

void V2MissionStayOutsideZone::MonitorZones() {
    Listen(EventBus::PaintEntered, this, &V2MissionStayOutsideZone::OnPaintEntered);
    Listen(EventBus::PaintLeft, this, &V2MissionStayOutsideZone::OnPaintLeft);
}

void V2MissionStayOutsideZone::OnPaintEntered(bool enemyPaint) {
    // False means the player's own paint, the one zone that ends this stay.
    if (!enemyPaint) {
        StopStreak();
    }
}

void V2MissionStayOutsideZone::OnPaintLeft(bool enemyPaint) {
    if (!enemyPaint) {
        StartStreak();
    }
}

void V2MissionTowers::StartMonitoring() {
    Listen(EventBus::TowerUsed, this, &V2MissionTowers::OnTowerUsed);
}

void V2MissionTowers::OnTowerUsed(const Handle<CharacterModel>&) {
    GainProgress(1);
}

void V2MissionTowersInOneGame::MonitorSignal() {
    Listen(EventBus::TowerUsed, this, &V2MissionTowersInOneGame::OnTowerUsed);
}

void V2MissionTowersInOneGame::OnTowerUsed(const Handle<CharacterModel>&) {
    GainProgress(1);
}

void V2MissionChestOpens::StartMonitoring() {
    Listen(EventBus::LegacyChestOpened, this, &V2MissionChestOpens::OnLegacyChestOpened);
    Listen(EventBus::CharacterChestOpened, this, &V2MissionChestOpens::OnCharacterChestOpened);
}

void V2MissionChestOpens::OnLegacyChestOpened() {
    GainProgress(1);
}

// The type and the paid flag play no part: each opened chest adds 1.
void V2MissionChestOpens::OnCharacterChestOpened(ChestType, const std::string&, bool) {
    GainProgress(1);
}

void V2MissionUsePowers::StartMonitoring() {
    Listen(EventBus::PowersActivated, this, &V2MissionUsePowers::OnPowersActivated);
}

void V2MissionUsePowers::OnPowersActivated(const Handle<CharacterModel>&, int powerCount) {
    // One activation can count several times: 3 powers at once add 3.
    GainProgress(powerCount);
}

void V2MissionCharacters::StartMonitoring() {
    Listen(EventBus::UnlockedSkinCountChanged, this, &V2MissionCharacters::SyncCount);
    Listen(EventBus::CharacterLevelChanged, this, &V2MissionCharacters::OnCharacterLevelChanged);
    Listen(EventBus::GameLoaded, this, &V2MissionCharacters::SyncCount);
    // Catches up at once with skins unlocked while nothing was listening; otherwise the count
    // would wait for the next signal.
    SyncCount();
}

void V2MissionCharacters::SyncCount() {
    if (Complete()) {
        return;
    }
    if (const auto skins = ServiceController::TryGet<SkinController>()) {
        // Adds only the difference: with 12 skins and a progress of 9 the gain is 3. Calling again
        // gives 0, and a lower count gives a negative gain; GainProgress drops both, so repeated
        // syncs count nothing twice and progress does not fall.
        GainProgress(skins->GetUnlockedSkinsCount() - Progress());
    }
}

void V2MissionCharacters::OnCharacterLevelChanged(const Handle<CharacterModel>&) {
    SyncCount();
}

void V2MissionBonusGames::StartMonitoring() {
    Listen(EventBus::BonusGameplayStartEnd, this, &V2MissionBonusGames::OnBonusGameplayStartEnd);
}

void V2MissionBonusGames::OnBonusGameplayStartEnd(bool isStarting) {
    // The signal comes at both ends of a bonus game; taking the start alone avoids counting a game
    // twice.
    if (isStarting) {
        GainProgress(1);
    }
}

namespace {

// Gives the kinds a factory of one common signature, so that the table can hold plain function
// pointers.
template <class Kind>
Ref<V2Mission> Make(const std::string& id, int goal) {
    return MakeRef<Kind>(id, goal);
}

using Maker = Ref<V2Mission> (*)(const std::string&, int);

const std::map<std::string, Maker, std::less<>>& Kinds() {
    // Built on the first call and kept for the rest of the run. The keys are mission ids, which
    // need not equal the kind's DescriptionKey(): "cp_chest_opens" shows the text of
    // "open_chests".
    static const std::map<std::string, Maker, std::less<>> kinds{
        {"collect_paint", &Make<V2MissionCollectPaint>},
        {"collect_paint_in_one_game", &Make<V2MissionCollectPaintInOneGame>},
        {"collect_paint_in_one_loop", &Make<V2MissionCollectPaintInOneLoop>},
        {"complete_countries", &Make<V2MissionCompleteCountries>},
        {"create_loops", &Make<V2MissionCreateLoops>},
        {"create_loops_in_one_game", &Make<V2MissionCreateLoopsInOneGame>},
        {"kill_king", &Make<V2MissionKillKing>},
        {"kills", &Make<V2MissionKills>},
        {"kills_in_one_game", &Make<V2MissionKillsInOneGame>},
        {"play_games", &Make<V2MissionPlayGames>},
        {"reach_highscore", &Make<V2MissionReachHighscore>},
        {"revive", &Make<V2MissionRevive>},
        {"stay_inside_opponent_zone", &Make<V2MissionStayInsideOpponentZone>},
        {"stay_outside_zone", &Make<V2MissionStayOutsideZone>},
        {"steal_paint_from_opponents", &Make<V2MissionStealPaintFromOpponents>},
        {"towers", &Make<V2MissionTowers>},
        {"towers_in_one_game", &Make<V2MissionTowersInOneGame>},
        {"cp_chest_opens", &Make<V2MissionChestOpens>},
        {"cp_use_powers", &Make<V2MissionUsePowers>},
        {"characters", &Make<V2MissionCharacters>},
        {"bonus_games", &Make<V2MissionBonusGames>},
    };
    return kinds;
}

} // namespace

Ref<V2Mission> CreateV2Mission(const std::string& id, int goal) {
    const auto& kinds = Kinds();
    if (const auto kind = kinds.find(id); kind != kinds.end()) {
        return kind->second(id, goal);
    }
    VandorLogger::LogError("Unknown mission V2 id \"" + id + "\".", LogCategory::Missions);
    // The caller still gets a mission rather than null. It keeps the unknown id, yet shows the
    // text and icon of kills, since those come from the class.
    return MakeRef<V2MissionKills>(id, goal);
}

} // namespace Corvel
