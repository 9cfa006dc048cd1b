/*
 * Runs the bots of a tuned match in two phases. Before the match, an opening set is spawned, sized
 * and frozen; the local player's first spawn removes the bots that overlap and releases the rest.
 * From then on gaps are filled in small batches, and once the count has been reached, by single
 * replacements with a delay between them. BeginPreSpawn only opens the first phase; the bots
 * themselves come from later TrySpawnBot calls. Both phases share the batch counter and the
 * placement helper, so ResetSpawnedAllBots has to run whenever a fill starts over.
 */
#include "gameplay/bots/controllers/DifficultyTuningBotsController.h"

#include "characters/CharactersManager.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/signals/EventBus.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
#include "gameplay/bots/tuning/arena/CustomShapeData.h"
#include "gameplay/bots/tuning/arena/DtsCountryShapeRebuildApplier.h"
#include "gameplay/match/config/GameplayConfig.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/SpawnPlayerModel.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/RunningMatch.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "meta/levelend/LevelEndController.h"
#include "skins/SkinController.h"

#include <fmt/format.h>

#include <set>

namespace Corvel {
namespace {

using Tuning = DifficultyTuningSystemController;

// Applies only outside the opening set: a batch of 12 goes out as 5, 5 and 2 over three calls.
constexpr int BotsPerFrame = 5;
constexpr int MaxOverlapRetries = 5;

float StartRadius() {
    return FeatureManager::Configuration().Gameplay.Config().ZoneStartRadius;
}

bool IsLegacyPoolMember(const SkinModel& skin) {
    return (skin.IsUsableInSkinShop() && !skin.IsCharacterPowerSkin()) || (skin.IsCube() && skin.IsUsableByOpponents());
}

/// The looks that bots can wear, without the player's own.
int CountBotUsableSkins() {
    const auto skins = ServiceController::TryGet<SkinController>();
    if (!skins) {
        // Without the skin service the pool sets no limit, hence the largest int instead of 0.
        return std::numeric_limits<int>::max();
    }
    // A set, because a character's first view may share its id with a skin counted above.
    std::set<std::string> ids;
    for (const Handle<SkinModel>& skin : skins->Where(IsLegacyPoolMember)) {
        ids.insert(skin->Id());
    }
    if (const auto characters = ServiceController::TryGet<CharactersManager>();
        characters && characters->CanShowPowers()) {
        // The first one stands for playing without a character.
        const std::vector<CharacterConfig>& configs = characters->GetCharactersConfiguration().CharacterConfigs;
        for (std::size_t i = 1; i < configs.size(); ++i) {
            ids.insert(configs[i].FirstViewId());
        }
    }
    ids.erase(skins->GetCurrentSkin()->Id());
    return static_cast<int>(ids.size());
}

bool IsLiving(const Handle<Player>& player) {
    return player && !player->IsDead() && player->PlayerZone();
}

bool StandsInZoneOf(const Player& player, const Player& owner) {
    return owner.PlayerZone()->ContainsPointRaw(player.Position2D());
}

/// A large start zone may reach over the coast and over its neighbours.
void FitZone(Player& bot) {
    Zone& zone = *bot.PlayerZone();
    zone.GenerateZoneMesh(std::vector(zone.ZonePoints()), /*checkOverflow=*/true);
    bot.CutZones();
}

} // namespace

void DifficultyTuningBotsController::OnCountryLevelResolved() {
    // Looking the controller up is what makes the provider choose again.
    const auto bots = ServiceController::TryGet<AbstractBotsController>();
    if (!bots) {
        return;
    }
    // The reset goes to whichever controller is in force, tuned or not; an opening set is begun
    // only by this one, and not while a match is running.
    bots->ResetSpawnedAllBots();
    if (const auto tuned = bots.As<DifficultyTuningBotsController>(); tuned && !tuned->_gameInProgress) {
        tuned->BeginPreSpawn();
    }
}

void DifficultyTuningBotsController::PrepareForContextSwap() {
    // Fetched by its own type as well, since it may still have bots out or a hold on when another
    // controller is in force.
    const auto tuned = ServiceController::TryGet<DifficultyTuningBotsController>();
    const auto inForce = ServiceController::TryGet<AbstractBotsController>();
    if (!tuned || !inForce) {
        return;
    }
    tuned->DropPreSpawn();
    tuned->ReleaseChooseCountryHold();
    inForce->ResetSpawnedAllBots();
    inForce->ReleaseChooseCountryHold();
    // Set last, after the old bots are gone. OnPlaygroundRegenerated reads it and normally leaves
    // the bots alone.
    PlaygroundView::SkipKillBotsAfterNextPlaygroundRegenerate = true;
}

void DifficultyTuningBotsController::Activate() {
    AbstractBotsController::Activate();
    EventBus::GameStartedAllModes.Subscribe(this, [this](GameMode mode) {
        if (mode == GameMode::Default) {
            OnGameStarted();
        }
    });
    EventBus::GameEnded.Subscribe(this, [this](const auto&, int, GameMode mode) {
        if (mode == GameMode::Default) {
            OnGameEnded();
        }
    });
    EventBus::BonusGameplayStartEnd.Subscribe(this, [this](bool isStarting) {
        if (isStarting) {
            _gameInProgress = false;
            DropPreSpawn();
        }
    });
    if (const auto levelEnd = ServiceController::TryGet<LevelEndController>()) {
        levelEnd->Close.Subscribe(this, [this](const LevelEndModel&) { OnLevelEndClose(); });
    }
    if (_zoneManager.TryGet()) {
        _zoneManager->PlayerSpawn.Subscribe(this, &DifficultyTuningBotsController::UnfreezeBots);
    }

    UpdateValues();
    // When the changeover happens during a match there is no opening set, and TrySpawnBot fills
    // the arena in batches instead.
    _gameInProgress = RunningMatch::IsInGame();
    if (!_gameInProgress) {
        BeginPreSpawn();
    }
}

void DifficultyTuningBotsController::Deactivate() {
    // Only the events that the base class does not know are dropped here. Its UnsubscribeAll calls
    // also cover the game start and player spawn handlers added by this class, as both use the
    // same key.
    EventBus::GameEnded.UnsubscribeAll(this);
    EventBus::BonusGameplayStartEnd.UnsubscribeAll(this);
    if (const auto levelEnd = ServiceController::TryGet<LevelEndController>()) {
        levelEnd->Close.UnsubscribeAll(this);
    }
    if (!IsDisposed()) {
        // Bots still frozen are let go, or they would stand still under the next controller.
        ClosePreSpawn();
    }
    AbstractBotsController::Deactivate();
}

void DifficultyTuningBotsController::UpdateValues() {
    _skinPoolCapacity = CountBotUsableSkins();
    VandorDebugger::TryRefresh(this);
}

int DifficultyTuningBotsController::GetMaxBotCount() const {
    const DtsProgressionContext* context = Tuning::ActiveContext();
    // Without a context the cap is 0, so no bots are wanted.
    return context ? context->GetResolvedLifecycleBotCount() : 0;
}

void DifficultyTuningBotsController::ResetSpawnedAllBots() {
    AbstractBotsController::ResetSpawnedAllBots();
    // Besides the pacing, the sequence of bot sizes is rewound, so the next opening set starts
    // with the first size again.
    _runtimeSpawnPending = false;
    _batchRemaining = 0;
    _nextRuntimeSpawnAllowedAt = 0.f;
    if (DtsProgressionContext* context = Tuning::ActiveContext()) {
        context->ResetBotSizeSpawnIndex();
    }
}

void DifficultyTuningBotsController::DrawDebuggerMenu(FieldGroup& group) {
    const auto resolved = [] { return ServiceController::Get<Tuning>()->Resolved(); };
    AbstractBotsController::DrawDebuggerMenu(group);
    group.LabelField("Max Bot Count (Density)", [this] { return GetMaxBotCount(); });
    group.LabelField("Lifecycle Control", [] { return Tuning::ShouldUseDtsBots() ? "DTS" : "Default"; });
    group.LabelField("DTS Skin Pool Cap", [this] { return _skinPoolCapacity; });
    group.LabelField("DTS Bot Count (Clamped)", [this] { return GetClampedDtsLifecycleBotCount(); });
    group.LabelField("Bot Density", [resolved] { return fmt::format("{:.4f} /m²", resolved().BotDensity); });
    group.LabelField("Bot Sum Size", [resolved] { return fmt::format("{:.1f}%", resolved().BotSumSizePercent); });
}

// The round of a match

void DifficultyTuningBotsController::OnGameStarted() {
    _gameInProgress = true;
    // Arms UnfreezeBots for the next spawn of the local player.
    _releasesOnLocalSpawn = true;
    UpdateValues();
    _nextRuntimeSpawnAllowedAt = 0.f;
    _runtimeSpawnPending = false;
    // With an opening set in place, the reset waits until UnfreezeBots has released it. Done here,
    // it would rewind the sizes and open a new batch while the set is still hidden.
    if (!_hidingNewBots) {
        ResetSpawnedAllBots();
    }
}

void DifficultyTuningBotsController::OnGameEnded() {
    _gameInProgress = false;
    _releasesOnLocalSpawn = false;
    // The request on its way is called off below, so the flag is cleared by hand and does not wait
    // for a callback.
    _runtimeSpawnPending = false;
    _nextRuntimeSpawnAllowedAt = 0.f;
    ClosePreSpawn();
    if (_zoneManager.TryGet()) {
        _zoneManager->ResetPlayersSpawning();
    }
}

void DifficultyTuningBotsController::OnLevelEndClose() {
    DtsProgressionContext* context = Tuning::ActiveContext();
    if (!context) {
        return;
    }
    // Resolved first, because the comparison needs the new level. Retrying level 7 brings a new
    // set only if the payload asks for one per attempt; moving on to level 8 always passes the
    // test.
    context->ResolveCurrentLevel();
    if (context->Payload().SpawnAlgorithmResetPerAttempt || context->CurrentLevel() != _lastPreSpawnLevel) {
        BeginPreSpawn();
    }
}

void DifficultyTuningBotsController::OnPlaygroundRegenerated() {
    AbstractBotsController::OnPlaygroundRegenerated();
    // A reference, so that clearing it below changes the shared flag itself.
    bool& keepsBots = PlaygroundView::SkipKillBotsAfterNextPlaygroundRegenerate;
    if (_gameInProgress || (keepsBots && !DtsCountryShapeRebuildApplier::PendingReconcileAfterPerAttemptShrink())) {
        return;
    }
    // An opening set that was laid out for the last arena might stand in the sea of this one.
    keepsBots = false;
    // Dropping also forgets the level and the hidden state. If both were kept, BeginPreSpawn would
    // take the set for current and return without doing anything.
    DropPreSpawn();
    BeginPreSpawn();
}

// The opening set

void DifficultyTuningBotsController::BeginPreSpawn() {
    const DtsProgressionContext* context = Tuning::ActiveContext();
    // A set already being hidden for this level is left as it is, which makes repeated calls
    // harmless.
    if (!context || HoldSpawnUntilNextMatch() || (_hidingNewBots && context->CurrentLevel() == _lastPreSpawnLevel)) {
        return;
    }
    // Has to come before the level and the hiding flag are stored, since it clears both.
    DropPreSpawn();
    UpdateValues();
    _placement.ClearAllBounds();
    _lastPreSpawnLevel = context->CurrentLevel();
    _hidingNewBots = true;
}

void DifficultyTuningBotsController::ClosePreSpawn() {
    // Cleared before the loop, so a bot whose callback arrives later is not frozen any more.
    _hidingNewBots = false;
    // The list is emptied as it is taken, so a second call finds nothing to release.
    for (const Handle<Player>& bot : std::exchange(_hiddenBots, {})) {
        if (!IsLiving(bot)) {
            continue;
        }
        // Passes the same key as Freeze, to lift the lock that was set there.
        bot->SetMovementEnabled(true, this);
        if (const auto& brain = bot->GetGameplayAIController(); brain && brain->IsActive()) {
            brain->SetEnabled(true);
        }
    }
}

void DifficultyTuningBotsController::DropPreSpawn() {
    // Bots are unlocked before they are removed, so that living ones do not go back to the pool
    // with this controller's lock on.
    ClosePreSpawn();
    _lastPreSpawnLevel.reset();
    RemoveAllBots();
    ResetSpawnedAllBots();
}

void DifficultyTuningBotsController::Freeze(const Handle<Player>& bot) {
    // Spawn callbacks come here in both phases; outside the opening set the call does nothing.
    if (!_hidingNewBots || !IsLiving(bot)) {
        return;
    }
    bot->SetMovementEnabled(false, this);
    if (const auto& brain = bot->GetGameplayAIController()) {
        brain->SetEnabled(false);
    }
    _hiddenBots.push_back(bot);
}

void DifficultyTuningBotsController::UnfreezeBots(const Handle<Player>& localPlayer) {
    // Only the first life of a match releases the opening set; a respawn comes among bots that are playing.
    if (!_releasesOnLocalSpawn || !IsLiving(localPlayer) || !localPlayer->IsLocalPlayer()) {
        return;
    }
    _releasesOnLocalSpawn = false;
    // Must run before ClosePreSpawn, which empties the list it walks. The reset at the end makes
    // TrySpawnBot fill the gaps left by removed bots as a new batch, without the replacement
    // delay.
    SuppressOverlappingBots(*localPlayer);
    localPlayer->CutZones();
    ClosePreSpawn();
    ResetSpawnedAllBots();
}

void DifficultyTuningBotsController::SuppressOverlappingBots(const Player& localPlayer) const {
    std::vector<Handle<Player>> kept;
    for (const Handle<Player>& bot : _hiddenBots) {
        // A shell that went back to the pool and came out again is listed twice.
        if (!IsLiving(bot) || std::ranges::find(kept, bot) != kept.end()) {
            continue;
        }
        const auto covers = [&](const Handle<Player>& other) { return StandsInZoneOf(*bot, *other); };
        // Against the player both directions are tested. Among bots, a later one goes if it stands
        // in the zone of one already kept, so the order of spawning decides who stays.
        if (StandsInZoneOf(*bot, localPlayer) || StandsInZoneOf(localPlayer, *bot) ||
            std::ranges::any_of(kept, covers)) {
            bot->Die({.PlayDestroyFx = false, .CountKill = false, .IsTakingTerritory = false});
        } else {
            kept.push_back(bot);
        }
    }
}

// Spawning

void DifficultyTuningBotsController::TrySpawnBot() {
    if (HoldSpawnUntilNextMatch() || (!_gameInProgress && !_hidingNewBots) || !_zoneManager.TryGet() ||
        !Tuning::ActiveContext()) {
        return;
    }
    // Taken anew on each call, but a batch under way keeps its own remainder, so bots that were
    // requested and have not arrived are not ordered twice.
    const int missing = GetClampedDtsLifecycleBotCount() - _zoneManager->GetNbPlayers();
    if (missing < 1) {
        _batchRemaining = 0;
        _spawnedAllBots = true;
        return;
    }
    // From here on the opening fill is over, and a gap is closed by one replacement at a time.
    if (_spawnedAllBots) {
        SpawnReplacement();
        return;
    }
    if (_batchRemaining < 1) {
        _batchRemaining = missing;
        // Begun once per batch and not once per call, so bots spread over several calls belong to
        // the same placement round.
        _placement.BeginBatch();
    }
    // Bots of the opening set are all requested in one call.
    const int count = _hidingNewBots ? _batchRemaining : std::min(BotsPerFrame, _batchRemaining);
    _batchRemaining -= count;
    // Set once everything has been requested, not once it has arrived.
    _spawnedAllBots = _batchRemaining == 0;
    for (int i = 0; i < count; ++i) {
        SpawnOpeningBot();
    }
}

void DifficultyTuningBotsController::SpawnOpeningBot() {
    SpawnPlayerModel request = BuildRequest();
    // Sizes are drawn only for the opening set. A percentage of 0 leaves the bot with the ordinary
    // start zone.
    const float percent = _hidingNewBots ? Tuning::ActiveContext()->ConsumeNextBotAreaPercent() : 0.f;
    if (percent > 0.f) {
        ApplyBotSumSize(request, percent);
    }
    // The percentage is captured by value, since the bot may arrive after this call has returned.
    // Freeze checks the phase again at that moment.
    request.SpawnCallback = WhileAlive(this, [this, percent](const Handle<Player>& bot) {
        if (percent > 0.f && IsLiving(bot)) {
            FitZone(*bot);
        }
        Freeze(bot);
    });
    _zoneManager->SpawnPlayer(request);
}

void DifficultyTuningBotsController::SpawnReplacement() {
    if (_runtimeSpawnPending || Time::UnscaledNow() < _nextRuntimeSpawnAllowedAt) {
        return;
    }
    // Set before the request goes out, so that a callback running inside SpawnPlayer can clear it.
    // Set afterwards, it would stay on and block further replacements.
    _runtimeSpawnPending = true;
    _placement.BeginBatch();
    SpawnPlayerModel request = BuildRequest();
    request.UseSpawnDelay = true;
    request.SpawnDelaySecondsOverride = Tuning::GetReplacementDelaySeconds(_useSpawnAlgorithmFailedDelay);
    request.SpawnCallback = WhileAlive(this, [this](const Handle<Player>& bot) {
        OnReplacementEnded(/*hasFailed=*/false);
        Freeze(bot);
    });
    request.SpawnFailedCallback = WhileAlive(this, [this] { OnReplacementEnded(/*hasFailed=*/true); });
    _zoneManager->SpawnPlayer(request);
}

void DifficultyTuningBotsController::OnReplacementEnded(bool hasFailed) {
    _runtimeSpawnPending = false;
    _useSpawnAlgorithmFailedDelay = hasFailed;
    // The next request has to wait from the moment this one ended, and a failure selects its own
    // delay. Unscaled time keeps the wait independent of the game's time scale.
    _nextRuntimeSpawnAllowedAt =
        Time::UnscaledNow() + static_cast<float>(Tuning::GetReplacementDelaySeconds(hasFailed));
}

SpawnPlayerModel DifficultyTuningBotsController::BuildRequest() {
    SpawnPlayerModel request{
        .IsBot = true, .UseSpawnDelay = false, .UseSpawnChance = false, .UseDtsLifecycleSpawnSearch = true};
    // Relies on the check in TrySpawnBot that a context is active.
    const DtsResolvedLevel& level = Tuning::ActiveContext()->Resolved();
    // With positions not tuned, no place is forced and the zone manager searches for one.
    if (!level.IsSpawnPosActive) {
        return request;
    }
    const PlaygroundView& arena = *_playgroundView;
    DifficultyTuningSpawnPositionHelper::BotRequest place{
        .ArenaRect = arena.WallRect(),
        .PlayerCell = level.SpawnPos,
        .Bias = level.BotSpawnBias,
        .GetValidPosition = [&arena] { return arena.GetAvailablePosition(StartRadius()); },
        .IsInsideMap = [&arena](Vector2 point) { return arena.IsPositionInside(point); }};
    if (const Handle<Player>& player = _zoneManager->MainPlayer()) {
        place.PlayerPosition = player->Position2D();
        // A cell of 0 or less means none was configured, so it is derived from where the player
        // stands. Without a player the value goes through unchanged.
        if (place.PlayerCell <= 0) {
            place.PlayerCell =
                DifficultyTuningSpawnPositionHelper::GetCellFromPosition(place.ArenaRect, player->Position2D());
        }
    }
    request.ForceSpawnPosition = _placement.GetBotSpawnPosition(place);
    return request;
}

void DifficultyTuningBotsController::ApplyBotSumSize(SpawnPlayerModel& request, float percent) {
    const float targetArea = _playgroundView->GetArea(percent);
    // The radius of a circle with the target area: about 314 gives 10. Only the fallback at the
    // end uses it.
    const float radius = std::sqrt(targetArea / Math::Pi);
    const Handle<Player>& player = _zoneManager->MainPlayer();
    // The first try keeps the position chosen by BuildRequest, if there is one; each later try
    // asks the arena for another.
    for (int attempt = 0; attempt < MaxOverlapRetries; ++attempt) {
        const std::optional<Vector2> center = attempt == 0 && request.ForceSpawnPosition
                                                  ? request.ForceSpawnPosition
                                                  : _playgroundView->GetAvailablePosition(StartRadius());
        std::vector<Vector2> points =
            center ? CustomShapeData::IrregularShapes().GetShapePointsForTargetArea(*center, targetArea)
                   : std::vector<Vector2>{};
        // Compares bounding rectangles, so a shape may be turned down although its outline does
        // not touch the player's zone.
        const bool reachesPlayer =
            IsLiving(player) && Rect::Around(points).Overlaps(player->PlayerZone()->ZoneBounds().ToRect());
        if (!points.empty() && !reachesPlayer && !_placement.IsZoneOverlapping(points)) {
            // Only an accepted shape is registered, so rejected tries do not take up room for
            // later bots.
            _placement.RegisterBotZoneBounds(points);
            request.ForceSpawnPosition = center;
            request.ForceZonePoints = std::move(points);
            return;
        }
    }
    // After five failed tries only the size is kept: the position is left open and the start zone
    // is scaled, by 2 for a radius of 10 and a start radius of 5. A start radius of 0 gives 1,
    // which avoids the division.
    request.ForceSpawnPosition.reset();
    request.StartZoneSizeMultiplier = StartRadius() > 0.f ? radius / StartRadius() : 1.f;
}

} // namespace Corvel
