#pragma once

#include "gameplay/bots/controllers/AbstractBotsController.h"
#include "gameplay/bots/tuning/arena/DifficultyTuningSpawnPositionHelper.h"

#include <optional>

namespace Corvel {

class PlaygroundView;
struct SpawnPlayerModel;

/// The bots of a tuned level. The opening set is spawned behind the menus, with zones of the level's sizes, and stands
/// frozen until the local player is there. In the match, lost bots are replaced one at a time.
class DifficultyTuningBotsController final : public AbstractBotsController {
public:
    /// After the arena was built for another level or track.
    static void OnCountryLevelResolved();
    /// Before that, when it is another track: drops the opening set.
    static void PrepareForContextSwap();

    void DrawDebuggerMenu(FieldGroup& group) override;
    void Activate() override;
    void Deactivate() override;
    void TrySpawnBot() override;
    void UpdateValues() override;
    void ResetSpawnedAllBots() override;

    /// No more than there are skins for.
    int GetClampedDtsLifecycleBotCount() const { return std::min(GetMaxBotCount(), _skinPoolCapacity); }

private:
    std::string Title() const override { return "Difficulty Tuning Bots"; }
    int GetMaxBotCount() const override;
    void OnPlaygroundRegenerated() override;

    void OnGameStarted();
    void OnGameEnded();
    void OnLevelEndClose();

    void BeginPreSpawn();
    void ClosePreSpawn();
    void DropPreSpawn();
    void Freeze(const Handle<Player>& bot);
    void UnfreezeBots(const Handle<Player>& localPlayer);
    void SuppressOverlappingBots(const Player& localPlayer) const;

    void SpawnOpeningBot();
    void SpawnReplacement();
    void OnReplacementEnded(bool hasFailed);
    SpawnPlayerModel BuildRequest();
    void ApplyBotSumSize(SpawnPlayerModel& request, float percent);

    CachedService<PlaygroundView> _playgroundView;
    DifficultyTuningSpawnPositionHelper _placement;
    std::vector<Handle<Player>> _hiddenBots;
    std::optional<int> _lastPreSpawnLevel;
    /// Of the opening set.
    int _batchRemaining = 0;
    int _skinPoolCapacity = 0;
    /// In real time.
    float _nextRuntimeSpawnAllowedAt = 0.f;
    bool _gameInProgress = false;
    /// The opening set is being spawned, or is waiting.
    bool _hidingNewBots = false;
    bool _runtimeSpawnPending = false;
    /// From the match's start to the local player's first spawn.
    bool _releasesOnLocalSpawn = false;
};

} // namespace Corvel
