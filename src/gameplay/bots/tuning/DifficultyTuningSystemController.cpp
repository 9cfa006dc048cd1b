/*
 * Registers the tracks of levels, switches between their contexts and answers, for the running
 * match, which parts of the tuning apply. The contexts belong to the map, and _active only points
 * into it. On start the world track is registered and, if it applies to this player, activated;
 * otherwise the controller itself listens to the match events and keeps the world's mechanics up
 * to date. Whichever context resolves a level calls back into ApplyGameplayMechanics, which picks
 * whose plan the arena gets.
 */
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"

#include "cloudsave/DataSavingController.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/data/Enum.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/mechanics/GameplayMechanicsController.h"
#include "gameplay/arena/mechanics/plan/GameplayMechanicsResolvedConfig.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemConfig.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/RunningMatch.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/world/WorldDataModel.h"
#include "sdk/analytics/PlaygroundShapeCrashlytics.h"
#include "sdk/analytics/TrackingHelper.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

using enum DtsProgressionTrack;

constexpr int RuntimeDelaySeconds = 5;
constexpr int RetryDelaySeconds = 1;

int WorldLevel() {
    // Levels count from 1: with four countries conquered the player is on level 5.
    return WorldDataModel::Instance().TotalCountriesConqueredCount() + 1;
}

float LocalPlayerFillPercent() {
    const auto roster = ServiceController::TryGet<ZoneManager>();
    // Without a roster or a main player the share is 0, so the delay is chosen as at the start of
    // a match.
    return roster && roster->MainPlayer() ? roster->MainPlayer()->ZonePercent() : 0.f;
}

/// Null also in a mode that is not tuned.
const DtsProgressionContext* ApplicableContext() {
    const DtsProgressionContext* context = DifficultyTuningSystemController::ActiveContext();
    return context && context->IsActive() && RunningMatch::Mode() == GameMode::Default ? context : nullptr;
}

void Warn(const std::string& message) {
    VandorLogger::LogWarning(message, LogCategory::DifficultyTuning);
}

} // namespace

DtsProgressionContext* DifficultyTuningSystemController::ActiveContext() {
    const auto tuning = ServiceController::TryGet<DifficultyTuningSystemController>();
    return tuning ? tuning->_active : nullptr;
}

bool DifficultyTuningSystemController::ShouldUseDtsBots() {
    const DtsProgressionContext* context = ApplicableContext();
    return context && context->Resolved().IsAnyBotParameterActive();
}

bool DifficultyTuningSystemController::ShouldUseDtsLevelSize() {
    const DtsProgressionContext* context = ApplicableContext();
    return context && context->Resolved().IsLevelSizeActive;
}

bool DifficultyTuningSystemController::ShouldDtsControlMappings() {
    const DtsProgressionContext* context = ApplicableContext();
    return context && context->Resolved().IsMappingActive;
}

int DifficultyTuningSystemController::GetReplacementDelaySeconds(bool afterFailure) {
    const DtsProgressionContext* context = ActiveContext();
    if (!context || !context->IsSpawnAlgorithmEnabled()) {
        return afterFailure ? RetryDelaySeconds : RuntimeDelaySeconds;
    }
    const DifficultyTuningPayload& payload = context->Payload();
    // The configured interval can lengthen the retry but not bring it below a second: 0 gives 1,
    // and 3 gives 3.
    return afterFailure ? std::max(payload.SpawnAlgorithmFailedIntervalSeconds, RetryDelaySeconds)
                        : payload.SpawnIntervalSeconds(LocalPlayerFillPercent());
}

void DifficultyTuningSystemController::OnServiceInitialize() {
    if (const auto cloudSave = ServiceController::TryGet<DataSavingController>()) {
        // Subscribed before the feature check below, so that a merge is remembered on this device
        // even while the tuning is switched off.
        cloudSave->OnAccountMerge.Subscribe(this, &DifficultyTuningSystemController::OnAccountMerge);
    } else {
        Warn("DTS could not subscribe to DataSavingController.OnAccountMerge: DataSavingController not registered when "
             "DTS initialized. Cross-device account merge will not invalidate the new-user latch. Verify installer "
             "ordering.");
    }
    if (!FeatureManager::Configuration().DifficultyTuningSystem.IsEnabled()) {
        return;
    }
    // It has to be registered before the check, which answers false for a track it cannot find.
    RegisterWorldTrack();
    if (IsTrackContextActive(World)) {
        SetActiveTrack(World);
    } else {
        FollowWorldMechanicsStandalone();
    }
}

void DifficultyTuningSystemController::Dispose() {
    // _active points into _contexts, so it is taken out and deactivated before the map is cleared.
    // Deactivating also ends the context's event subscriptions.
    if (DtsProgressionContext* active = std::exchange(_active, nullptr)) {
        active->OnDeactivated();
    }
    _contexts.clear();
}

void DifficultyTuningSystemController::OnAccountMerge(AccountConflictChoice choice) {
    if (choice != AccountConflictChoice::SwitchToIncomingAccount) {
        // With the other choices the player stays on the present account, and its new-user
        // decision stands.
        return;
    }
    // The mark covers tracks that are registered later, whose latches read it when they are set
    // up. The loop covers those that exist already.
    DtsNewUserLatch::MarkInstallMerged();
    for (const auto& [track, context] : _contexts) {
        context->NewUserLatch().InvalidateForAccountMerge();
    }
}

// Tracks

void DifficultyTuningSystemController::RegisterWorldTrack() {
    const DifficultyTuningSystemConfig& config = FeatureManager::Configuration().DifficultyTuningSystem.Config();
    RegisterTrack({.Track = World,
                   .IsFeatureFlagEnabled = true,
                   .IsNewUserOnly = config.NewUserOnly,
                   .LevelSource = WorldLevel,
                   .ConfigJson = config.ConfigJson.Text,
                   .GameplayMechanicsJson = config.GameplayMechanicsJson.Text,
                   .GameplayMechanicsOnlyNewUsers = config.GameplayMechanicsOnlyNewUsers});
}

void DifficultyTuningSystemController::RegisterTrack(DtsTrackDefinition definition) {
    // Read now, because the definition is moved from at the end.
    const DtsProgressionTrack track = definition.Track;
    // The first registration wins. Replacing a context could leave _active pointing at a destroyed
    // one.
    if (FindTrack(track)) {
        Warn(fmt::format("[DTS] RegisterTrack('{}'): already registered — ignoring.", Enum::Name(track)));
        return;
    }
    _contexts.emplace(track, MakeRef<DtsProgressionContext>(std::move(definition), DebugOverrides));
}

DtsProgressionContext* DifficultyTuningSystemController::FindTrack(DtsProgressionTrack track) const {
    const auto found = _contexts.find(track);
    return found == _contexts.end() ? nullptr : &*found->second;
}

bool DifficultyTuningSystemController::IsTrackContextActive(DtsProgressionTrack track) const {
    const DtsProgressionContext* context = FindTrack(track);
    return context && context->IsActive();
}

void DifficultyTuningSystemController::SetActiveTrack(DtsProgressionTrack track) {
    DtsProgressionContext* next = FindTrack(track);
    if (!next) {
        Warn(fmt::format("[DTS] SetActiveTrack('{}'): track not registered — no-op.", Enum::Name(track)));
        return;
    }
    // Choosing the active track again neither resolves its level anew nor raises the event.
    if (next == _active) {
        return;
    }
    const std::string previous = _active ? Enum::Name(_active->Definition().Track) : "none";
    if (_active) {
        // The old track has to go first: its deactivation clears the shape override, and would
        // otherwise wipe out the one that the new track sets on activation.
        _active->OnDeactivated();
    }
    _active = next;
    next->OnActivated();
    TrackingHelper::CrashlyticsLog(PlaygroundShapeCrashlytics::FormatDtsTrackSwap(previous, Enum::Name(track)));
    // Raised last, so that listeners find the new track active and its activation done.
    ActiveTrackChanged.Raise(track);
}

void DifficultyTuningSystemController::NotifyLevelCompleted(DtsProgressionTrack track) const {
    // A completion reported for a track that is not the active one is ignored, and its attempts
    // stay as they are.
    if (IsActive() && ActiveTrack() == track) {
        _active->OnLevelComplete();
    }
}

std::optional<DtsProgressionTrack> DifficultyTuningSystemController::ActiveTrack() const {
    return _active ? std::optional(_active->Definition().Track) : std::nullopt;
}

int DifficultyTuningSystemController::CurrentLevel() const {
    return _active ? _active->CurrentLevel() : WorldLevel();
}

const DtsResolvedLevel& DifficultyTuningSystemController::Resolved() const {
    // Static because a reference to it is returned.
    static const DtsResolvedLevel Neutral;
    return _active ? _active->Resolved() : Neutral;
}

// Mechanics

void DifficultyTuningSystemController::ApplyGameplayMechanics(const DtsProgressionContext& context) const {
    const DtsProgressionContext* world = FindTrack(World);
    // A track without mechanics of its own for this player borrows the world's. The plan then
    // follows the planner's level and attempts: with the world on level 12 and the track on level
    // 3, it is made for level 12. Without a world track the context plans for itself, from an
    // empty document.
    const DtsProgressionContext& planner = context.OwnsGameplayMechanics() || !world ? context : *world;
    if (const auto mechanics = ServiceController::TryGet<GameplayMechanicsController>()) {
        mechanics->ApplyResolvedConfig(planner.ResolveGameplayMechanics());
    }
}

/// A player whom the world's tuning leaves out may still get its mechanics.
void DifficultyTuningSystemController::FollowWorldMechanicsStandalone() {
    EventBus::GameStartedAllModes.Subscribe(this, [this](GameMode mode) {
        if (mode == GameMode::Default) {
            ApplyWorldMechanicsStandalone(std::nullopt);
        }
    });
    // The world's context is not activated here and so does not listen itself, which leaves the
    // counting of attempts to this handler.
    EventBus::GameEnded.Subscribe(this, [this](const auto&, int, GameMode mode) {
        if (const DtsProgressionContext* world = FindTrack(World); world && mode == GameMode::Default) {
            ApplyWorldMechanicsStandalone(world->Attempts() + 1);
        }
    });
    EventBus::CountryComplete.Subscribe(this, [this](const auto&) { ApplyWorldMechanicsStandalone(0); });
    ApplyWorldMechanicsStandalone(std::nullopt);
}

void DifficultyTuningSystemController::ApplyWorldMechanicsStandalone(std::optional<int> attempts) const {
    const DtsProgressionContext* world = FindTrack(World);
    // These subscriptions outlast a later SetActiveTrack. From then on the active context plans on
    // its own, and without this check the world's plan would be laid over it at the next event.
    if (_active || !world) {
        return;
    }
    // No value means that the count stays as it is, as at the start of a match. The count is
    // written before the plan is made, because the plan reads it back from storage.
    if (attempts && world->OwnsGameplayMechanics()) {
        world->SetAttempts(*attempts);
    }
    ApplyGameplayMechanics(*world);
}

} // namespace Corvel
