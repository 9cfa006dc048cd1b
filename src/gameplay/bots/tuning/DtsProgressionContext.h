#pragma once

#include "core/signals/GameMode.h"
#include "engine/object/Object.h"
#include "gameplay/bots/tuning/DifficultyTuningAdaptiveHandler.h"
#include "gameplay/bots/tuning/DtsNewUserLatch.h"
#include "gameplay/bots/tuning/resolve/DtsLevelResolver.h"

#include <functional>

namespace Corvel {

struct GameplayMechanicsResolvedConfig;

enum class DtsProgressionTrack { World, WorldLeague, Chapters };

/// What a feature tells difficulty tuning of its road of levels.
struct DtsTrackDefinition {
    DtsProgressionTrack Track = DtsProgressionTrack::World;
    bool IsFeatureFlagEnabled = false;
    bool IsNewUserOnly = false;
    /// The level that is played next, from 1.
    std::function<int()> LevelSource;
    std::string ConfigJson;
    /// Without one, the track has the world map's mechanics.
    std::string GameplayMechanicsJson;
    bool GameplayMechanicsOnlyNewUsers = false;
    /// A random shape is drawn again after each match.
    bool RegenerateShapePerAttempt = true;
};

/// One track's state, and the tuning of its current level. While it is activated it follows the matches, and has the
/// arena, the bots' mapping and the mechanics brought into line.
class DtsProgressionContext final : public Object {
public:
    /// The overrides must outlive it.
    DtsProgressionContext(DtsTrackDefinition definition, const DtsDebugOverrides& debugOverrides);

    const DtsTrackDefinition& Definition() const { return _definition; }
    /// The track's tuning applies to this player.
    bool IsActive() const {
        return _definition.IsFeatureFlagEnabled && (!_definition.IsNewUserOnly || _latch.IsEligible());
    }
    DtsNewUserLatch& NewUserLatch() { return _latch; }
    bool IsNewUserEligible() const { return _latch.IsEligible(); }

    int CurrentLevel() const { return _definition.LevelSource(); }
    /// The matches that were played at this level.
    int Attempts() const;
    void SetAttempts(int attempts) const;
    const DifficultyTuningPayload& Payload() const { return _payload; }
    const DtsResolvedLevel& Resolved() const { return _resolved; }
    DifficultyTuningAdaptiveHandler& AdaptiveHandler() { return _adaptiveHandler; }

    /// With what the attempts have added to it.
    float EffectiveLevelSize() const;
    /// The measure of an arena's size in the document. 1250 is a country as it is drawn.
    float Surface() const { return _payload.BaseSurface * EffectiveLevelSize(); }

    bool DtsControlsBotLifecycle() const { return IsActive() && _resolved.IsAnyBotParameterActive(); }
    bool IsSpawnAlgorithmEnabled() const { return IsActive() && _payload.SpawnAlgorithmEnabled; }
    int GetResolvedLifecycleBotCount() const;
    /// The percent of the arena that the next bot starts with; 0 for an ordinary start.
    float ConsumeNextBotAreaPercent();
    void ResetBotSizeSpawnIndex() { _botSizeSpawnIndex = 0; }

    /// Whether the track has a plan of mechanics for this player.
    bool OwnsGameplayMechanics() const;
    GameplayMechanicsResolvedConfig ResolveGameplayMechanics() const;

    void OnActivated();
    void OnDeactivated();
    /// The level source gives the next level already.
    void OnLevelComplete();
    void ResolveCurrentLevel(bool rerollRandomShape = false);

    std::string ExportConfigAsJson() const;
    void ImportConfigFromJson(std::string_view json);

private:
    void OnGameStarted(GameMode mode);
    void OnGameEnded(int paintPercent);
    void AllocateBots();
    void ApplyShape() const;
    void ApplyMapping() const;
    void Refresh();

    DtsTrackDefinition _definition;
    const DtsDebugOverrides& _debugOverrides;
    DtsNewUserLatch _latch;
    std::string _attemptsKey;
    DifficultyTuningAdaptiveHandler _adaptiveHandler;
    DifficultyTuningPayload _payload;
    DtsResolvedLevel _resolved;
    std::vector<float> _botSizeAllocations;
    std::size_t _botSizeSpawnIndex = 0;
    int _lastResolvedLevel = -1;
    bool _isActivated = false;
};

} // namespace Corvel
