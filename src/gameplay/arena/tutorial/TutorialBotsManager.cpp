/*
 * Decides whether the tutorial is active, and gives its matches their bot mapping, quick respawns
 * and trail hints. The active flag is worked out from the configuration, the stored completion key
 * and the number of conquered countries, at initialization, at the start of a default-mode match
 * and after a completed country. During a match the local player's percent is watched until it
 * reaches the limit that ends quick respawns. The end of a match may reset the bots, and reaching
 * the country threshold stores the tutorial as completed.
 */
#include "gameplay/arena/tutorial/TutorialBotsManager.h"

#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/Numbers.h"
#include "engine/data/Strings.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/tutorial/TutorialBotsConfig.h"
#include "gameplay/bots/controllers/AbstractBotsController.h"
#include "gameplay/bots/profiles/BotProfileProvider.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/feedback/BlinkingTrailController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/world/WorldDataModel.h"

namespace Corvel {
namespace {

const TutorialBotsConfig& Config() {
    return FeatureManager::Configuration().TutorialBots.Config();
}
int ConqueredCount() {
    return WorldDataModel().TotalCountriesConqueredCount();
}
bool IsCompletedCountriesThresholdReached() {
    return ConqueredCount() >= Config().CompletedCountriesThreshold;
}

void ApplyMapping(BotProfileProvider& provider, const std::string& id) {
    provider.SetCurrentMappings(id, /*isTutorialMapping=*/true);
}
void RemoveMapping(BotProfileProvider& provider, const std::string& id) {
    provider.RemoveMappingById(id);
}
void ResetMapping(BotProfileProvider& provider, const std::string& id) {
    provider.ResetMappingById(id);
}

} // namespace

// Text without ';' is one id as a whole. In a list the first entry with the count wins:
// "0:easy;1:mid" gives "mid" for 1 and nothing for 2. An entry that does not split into exactly
// two pieces is skipped.
std::string TutorialBotsManager::ResolveMappingId(std::string_view configured, int conqueredCount) {
    if (!Strings::Contains(configured, ";")) {
        return std::string(configured);
    }
    for (const std::string& entry : Strings::SplitNonEmpty(configured, ";")) {
        const std::vector<std::string> pieces = Strings::SplitNonEmpty(entry, ":");
        if (pieces.size() == 2 && Numbers::TryParseInt(pieces[0]) == conqueredCount) {
            return pieces[1];
        }
    }
    return {};
}

bool TutorialBotsManager::TryApplyMapping(MappingAction action) {
    // Difficulty tuning then owns the mappings, and returning true without any change lets the
    // caller's tutorial stay active.
    if (DifficultyTuningSystemController::ShouldDtsControlMappings()) {
        return true;
    }
    const std::string id = ResolveMappingId(Config().ProfilesMappingId, ConqueredCount());
    const auto provider = ServiceController::TryGet<BotProfileProvider>();
    if (provider && !id.empty()) {
        action(*provider, id);
    }
    // Tells whether an id was found, not whether the action ran: without a provider it is still
    // true.
    return !id.empty();
}

void TutorialBotsManager::OnServiceInitialize() {
    EventBus::GameStartedAllModes.Subscribe(this, &TutorialBotsManager::OnGameStarted);
    EventBus::GameFinishedAllModes.Subscribe(this, &TutorialBotsManager::OnGameFinished);
    EventBus::CountryComplete.Subscribe(this, &TutorialBotsManager::OnCountryComplete);

    RefreshActiveState();
    if (_isActive) {
        // Having no mapping for the current count switches the tutorial off here.
        _isActive = TryApplyMapping(ApplyMapping);
    } else {
        TryApplyMapping(RemoveMapping);
    }
}

bool TutorialBotsManager::IsTutorialInUsa() const {
    return _isActive && ConqueredCount() == 0;
}
int TutorialBotsManager::GetFixedBotCount() const {
    return Config().FixedBotCount;
}
Vector2 TutorialBotsManager::GetPlayerSpawnPosition() const {
    return {Config().PlayerSpawnX, Config().PlayerSpawnY};
}

bool TutorialBotsManager::ShouldUseQuickRespawn() const {
    return _isActive && Config().EnableQuickRespawn && _isProgressLowerThanQuickRespawnThreshold;
}

void TutorialBotsManager::RefreshActiveState() {
    // With the default threshold of 1, the tutorial can be active at 0 conquered countries and is
    // over at 1. The stored key keeps it over even if the threshold is raised later.
    _isActive = Config().IsEnabled && VandorStorage::GetInt(TutorialCompletedKey) == 0 &&
                !IsCompletedCountriesThresholdReached();
}

void TutorialBotsManager::OnGameStarted(GameMode mode) {
    if (mode != GameMode::Default) {
        return;
    }
    RefreshActiveState();
    if (!_isActive) {
        return;
    }
    _isProgressLowerThanQuickRespawnThreshold = true;
    WatchLocalPlayer();

    const auto blinking = ServiceController::TryGet<BlinkingTrailController>();
    if (Config().BlinkingTrail && blinking && _localPlayer) {
        blinking->EnableForPlayer(*_localPlayer, BlinkType::Time);
    }
    if (Config().RefreshProfileOnReplay) {
        TryApplyMapping(ApplyMapping);
    }
}

void TutorialBotsManager::WatchLocalPlayer() {
    const auto match = ServiceController::TryGet<GameplayController>();
    if (!match) {
        return;
    }
    // A match that ended under the threshold left its watch on, and the player may be the same one again.
    if (_localPlayer) {
        _localPlayer->PercentUpdated.UnsubscribeAll(this);
    }
    _localPlayer = match->MainPlayer();
    if (!_localPlayer) {
        VandorLogger::LogError("Local player is null on game start, cannot track progress.", LogCategory::Tutorial);
        return;
    }
    _localPlayer->PercentUpdated.Subscribe(this, &TutorialBotsManager::OnPlayerPercentUpdated);
}

void TutorialBotsManager::OnPlayerPercentUpdated(const Handle<IPlayer>&, float, float, bool) {
    // At the default limit of 15, exactly 15 percent is enough. The watch then ends, so losing
    // territory afterwards does not bring quick respawns back before the next tutorial match
    // starts.
    if (_localPlayer && _localPlayer->ZonePercent() >= Config().QuickRespawnBeforePercent) {
        DisableQuickRespawn();
        _localPlayer->PercentUpdated.UnsubscribeAll(this);
    }
}

void TutorialBotsManager::ReportPlayerHitOwnTrail(const Handle<PlayerTrailView>& trailView) {
    // CanShowTrailHit comes last because it counts; a hit on another player's trail must not use
    // up a hint.
    if (!_localPlayer || !trailView || trailView != _localPlayer->GetPlayerTrailView() || !CanShowTrailHit()) {
        return;
    }
    if (const auto blinking = ServiceController::TryGet<BlinkingTrailController>()) {
        blinking->ShowTrailAndRedCross(_localPlayer->Owner(), trailView, Config().UseTrailRedSegment);
    }
}

// Not a mere query: outside the quick respawn case, each true uses up one of the counted hints.
// The count runs on across matches.
bool TutorialBotsManager::CanShowTrailHit() {
    if (Config().ShowTrailHitOnQR && ShouldUseQuickRespawn()) {
        return true;
    }
    if (_localPlayerHitTrailCount >= Config().ShowTrailHitByCount) {
        return false;
    }
    ++_localPlayerHitTrailCount;
    return true;
}

void TutorialBotsManager::OnGameFinished(GameMode mode) {
    if (mode != GameMode::Default || !_isActive || !Config().ResetAllBotsOnReplay) {
        return;
    }
    const auto match = ServiceController::TryGet<GameplayController>();
    const auto bots = ServiceController::TryGet<AbstractBotsController>();
    const auto zones = ServiceController::TryGet<ZoneManager>();
    // All three are needed before anything changes, so the reset is either carried through or not
    // begun.
    if (!match || !bots || !zones) {
        return;
    }
    match->SetReadyToSpawnBots(false);
    zones->KillBots(/*countAsKill=*/false);
    // The spawn delay is 0 while spawning, bots and mapping are reset, and gets its old value back
    // at the end. An early return in between would leave it at 0.
    const int spawnDelay = std::exchange(zones->SecondsSpawnDelay, 0);
    zones->ResetPlayersSpawning();
    bots->ResetSpawnedAllBots();
    _isActive = TryApplyMapping(ResetMapping);
    zones->SecondsSpawnDelay = spawnDelay;
}

void TutorialBotsManager::OnCountryComplete(const Handle<CharacterModel>&) {
    if (_isActive) {
        CompleteTutorial();
        // Brings the flag up to date also when the threshold was not reached and CompleteTutorial
        // did nothing.
        RefreshActiveState();
    }
}

void TutorialBotsManager::CompleteTutorial() {
    if (!IsCompletedCountriesThresholdReached()) {
        return;
    }
    VandorStorage::SetInt(TutorialCompletedKey, 1);
    _isActive = false;
    if (!ServiceController::IsRegistered<BotProfileProvider>()) {
        VandorLogger::LogWarning("BotProfileProvider not registered while completing tutorial.", LogCategory::Tutorial);
        return;
    }
    TryApplyMapping(RemoveMapping);
}

} // namespace Corvel
