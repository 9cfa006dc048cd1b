/*
 * Follows one track of levels: it parses the track's configuration, resolves the current level,
 * and hands the shape, mapping and mechanics to their services. While activated it listens to the
 * match events. A finished match updates the score and the attempts and resolves again, and a
 * completed level sets the attempts back to zero. Attempts, the new-user latch and the adaptive
 * score are stored under keys of the track, so tracks do not mix. Resolving replaces _resolved as
 * a whole, so values of the level just played must be read before it.
 */
#include "gameplay/bots/tuning/DtsProgressionContext.h"

#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"
#include "gameplay/bots/controllers/DefaultBotsController.h"
#include "gameplay/bots/controllers/DifficultyTuningBotsController.h"
#include "gameplay/bots/profiles/BotProfileProvider.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
#include "gameplay/bots/tuning/arena/DifficultyTuningLevelShapesHelper.h"
#include "gameplay/bots/tuning/arena/DtsCountryShapeRebuildApplier.h"
#include "gameplay/bots/tuning/document/DifficultyTuningConfigParser.h"
#include "gameplay/bots/tuning/resolve/DtsBotAllocationResolver.h"
#include "gameplay/bots/tuning/resolve/DtsGameplayMechanicsResolver.h"
#include "sdk/analytics/AnalyticsHelper.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

constexpr int FullPercent = 100;

std::string KeyOf(std::string_view name, DtsProgressionTrack track) {
    // The world's keys carry no suffix, while other tracks append their name. Changing either form
    // would lose touch with what players have saved.
    return track == DtsProgressionTrack::World ? std::string(name) : fmt::format("{}_{}", name, Enum::Name(track));
}

} // namespace

DtsProgressionContext::DtsProgressionContext(DtsTrackDefinition definition, const DtsDebugOverrides& debugOverrides)
    : _definition(std::move(definition)),
      _debugOverrides(debugOverrides),
      _latch(KeyOf("DTS.NewUserLatch", _definition.Track)),
      _attemptsKey(KeyOf("DTS_CurrentLevelAttempts", _definition.Track)),
      _adaptiveHandler(KeyOf("DTS_Adaptive", _definition.Track)) {
    if (!_definition.LevelSource) {
        throw std::invalid_argument("levelSource");
    }
    // With the feature off nothing is latched, so the decision waits until the track is in use.
    if (_definition.IsFeatureFlagEnabled) {
        _latch.Ensure(AnalyticsHelper::GetGameCount());
    }
}

int DtsProgressionContext::Attempts() const {
    return VandorStorage::GetInt(_attemptsKey);
}

void DtsProgressionContext::SetAttempts(int attempts) const {
    VandorStorage::SetInt(_attemptsKey, attempts);
}

float DtsProgressionContext::EffectiveLevelSize() const {
    const int interval = _resolved.LevelSizePerAttemptInterval;
    // Whole steps only: with an interval of 3, 7 attempts make 2 steps, and a size of 100 with a
    // modifier of -5 becomes 90 before the clamp. An interval of 0 means no steps, and avoids a
    // division by zero.
    const int steps = interval > 0 ? Attempts() / interval : 0;
    return _payload.ClampLevelSize(_resolved.LevelSize +
                                   _resolved.LevelSizePerAttemptModifier * static_cast<float>(steps));
}

int DtsProgressionContext::GetResolvedLifecycleBotCount() const {
    return _resolved.IsBotDensityActive ? _resolved.BotCount : DefaultBotsController::GetDefaultMaxBotCount();
}

float DtsProgressionContext::ConsumeNextBotAreaPercent() {
    if (!_resolved.IsBotSumSizeActive || _botSizeAllocations.empty()) {
        return 0.f;
    }
    // Bots beyond the list repeat its last share: with three shares, the fourth and fifth bot get
    // the third.
    return _botSizeAllocations[std::min(_botSizeSpawnIndex++, _botSizeAllocations.size() - 1)];
}

bool DtsProgressionContext::OwnsGameplayMechanics() const {
    const bool isForThisUser = !_definition.GameplayMechanicsOnlyNewUsers || _latch.IsEligible();
    return isForThisUser && !Strings::IsBlank(_definition.GameplayMechanicsJson);
}

GameplayMechanicsResolvedConfig DtsProgressionContext::ResolveGameplayMechanics() const {
    const bool adapts = _payload.IsAdaptiveDifficultyEnabled();
    // Without adaptive difficulty the current score equals the baseline, so the two show no
    // difference.
    return DtsGameplayMechanicsResolver::Resolve(
        OwnsGameplayMechanics() ? _definition.GameplayMechanicsJson : "",
        {.Level = CurrentLevel(),
         .Attempts = Attempts(),
         .GameCount = AnalyticsHelper::GetGameCount(),
         .CurrentDifficultyScore = adapts ? _adaptiveHandler.DifficultyScore() : _payload.DiffScore,
         .BaselineDifficultyScore = _payload.DiffScore});
}

// Resolving

void DtsProgressionContext::ImportConfigFromJson(std::string_view json) {
    _payload = DifficultyTuningConfigParser::Parse(json);
    // A true answer means that the saved score started over, and the attempts do so with it. Both
    // have to be settled before the level is resolved, which reads them.
    if (_adaptiveHandler.Initialize(_payload)) {
        SetAttempts(0);
    }
    ResolveCurrentLevel();
}

std::string DtsProgressionContext::ExportConfigAsJson() const {
    return DifficultyTuningConfigParser::Export(_payload);
}

void DtsProgressionContext::ResolveCurrentLevel(bool rerollRandomShape) {
    const int level = CurrentLevel();
    const bool isSameLevel = std::exchange(_lastResolvedLevel, level) == level;
    // Kept before _resolved is replaced below.
    const int previousShape = _resolved.ShapeIndex;

    _resolved = DtsLevelResolver::Resolve(level, _payload, _adaptiveHandler.BotSumSizeModifier());
    // A random shape stays the same while the player is on one level, unless a reroll is asked
    // for. A negative index means that there was no shape to keep.
    if (_payload.LevelShapeRandomIndex && isSameLevel && !rerollRandomShape && previousShape >= 0) {
        _resolved.ShapeIndex = previousShape;
    }
    // The overrides come after the kept shape, so they have the last word on it, and before the
    // clamp, so that the level size stays within its limits.
    _resolved.Apply(_debugOverrides);
    _resolved.LevelSize = _payload.ClampLevelSize(_resolved.LevelSize);
    // A mapping set by the level itself wins over the one that the score suggests.
    if (_resolved.MappingId.empty() && _payload.IsAdaptiveDifficultyEnabled()) {
        _resolved.MappingId = _adaptiveHandler.CurrentMapping();
    }
    AllocateBots();
    if (const auto tuning = ServiceController::TryGet<DifficultyTuningSystemController>()) {
        tuning->ApplyGameplayMechanics(*this);
    }
}

void DtsProgressionContext::AllocateBots() {
    // The count comes first, because the distribution below reads it when bot density is active.
    _resolved.BotCount = DtsBotAllocationResolver::ResolveBotCount(Surface(), _resolved.BotDensity);
    _botSizeAllocations = DtsBotAllocationResolver::Distribute(
        _resolved.BotSumSizePercent, GetResolvedLifecycleBotCount(), _payload.BotSumSizeDistributionRatio);
    ResetBotSizeSpawnIndex();
}

void DtsProgressionContext::ApplyShape() const {
    const bool hasShape = _resolved.IsLevelShapeActive && _resolved.ShapeIndex >= 0;
    // An empty override has to be passed too, or the shape of the previous level would stay.
    DifficultyTuningLevelShapesHelper::SetShapeIndexOverride(hasShape ? std::optional(_resolved.ShapeIndex)
                                                                      : std::nullopt);
}

void DtsProgressionContext::ApplyMapping() const {
    const auto profiles = ServiceController::TryGet<BotProfileProvider>();
    if (profiles && _resolved.IsMappingActive && !_resolved.MappingId.empty()) {
        // It goes through the provider's rules: during a tutorial the mapping waits, and one that
        // is current already keeps its turns.
        profiles->SetCurrentMappings(_resolved.MappingId);
    }
}

void DtsProgressionContext::Refresh() {
    ResolveCurrentLevel();
    ApplyShape();
    ApplyMapping();
}

// Following the matches

void DtsProgressionContext::OnActivated() {
    // The flag is set only for an active context, so one that does not apply yet can still be
    // activated later. A second call returns here and does not subscribe twice.
    if (!IsActive() || std::exchange(_isActivated, true)) {
        return;
    }
    ImportConfigFromJson(_definition.ConfigJson);
    ApplyShape();
    ApplyMapping();
    EventBus::GameStartedAllModes.Subscribe(this, &DtsProgressionContext::OnGameStarted);
    EventBus::GameEnded.Subscribe(this, [this](const auto&, int paintPercent, GameMode mode) {
        if (mode == GameMode::Default) {
            OnGameEnded(paintPercent);
        }
    });
    EventBus::CountryComplete.Subscribe(this, [this](const auto&) { OnLevelComplete(); });
}

void DtsProgressionContext::OnDeactivated() {
    if (!std::exchange(_isActivated, false)) {
        return;
    }
    EventBus::GameStartedAllModes.UnsubscribeAll(this);
    EventBus::GameEnded.UnsubscribeAll(this);
    EventBus::CountryComplete.UnsubscribeAll(this);
    DifficultyTuningLevelShapesHelper::SetShapeIndexOverride(std::nullopt);
}

void DtsProgressionContext::OnGameStarted(GameMode mode) {
    if (mode == GameMode::Default) {
        DtsCountryShapeRebuildApplier::ReconcileIfPending();
        Refresh();
    }
}

void DtsProgressionContext::OnGameEnded(int paintPercent) {
    const bool won = paintPercent >= FullPercent;
    if (_payload.IsAdaptiveDifficultyEnabled()) {
        // The bonus for a win belongs to the level just played, so it is read before the level is
        // resolved again.
        _adaptiveHandler.RecordResult(static_cast<float>(paintPercent), won, won ? _resolved.DiffScoreAdd : 0.f);
    }
    // Counted after wins as well; OnLevelComplete sets it back to zero. The new count comes before
    // resolving, so that the next attempt is planned with it.
    SetAttempts(Attempts() + 1);
    ResolveCurrentLevel(_definition.RegenerateShapePerAttempt);
    ApplyMapping();
    if (!won && _resolved.IsPerAttemptLevelSizeWorkflowActive) {
        DtsCountryShapeRebuildApplier::RebuildOnFailedAttempt();
    }
}

void DtsProgressionContext::OnLevelComplete() {
    // Remembered before Refresh, so that the arena is also rebuilt when a level that changed it is
    // followed by one that does not.
    const bool changedArena = _resolved.ChangesArena();
    SetAttempts(0);
    Refresh();
    if (changedArena || _resolved.ChangesArena()) {
        DtsCountryShapeRebuildApplier::RebuildOnCountryCompleteTransition();
    }
    DifficultyTuningBotsController::OnCountryLevelResolved();
}

} // namespace Corvel
