#pragma once

#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "core/signals/GameMode.h"
#include "gameplay/arena/train/IEnemyTrain.h"

#include <memory>
#include <optional>
#include <unordered_set>

namespace Corvel {

class GameManager;
enum class DeathReason;

/// Hands a victim's train to its killer. The cars slide out of the victim's own car, one after another.
class StealBotTrainController final : public AsyncService {
public:
    void OnServiceInitialize() override;

    bool IsActive() const;
    bool IsStealing(const Handle<IEnemyTrain>& train) const { return _trainsWithActiveSteal.contains(train); }

private:
    struct PendingSteal {
        Handle<IPlayer> Killer;
        Handle<IEnemyTrain> KillerTrain;
        std::vector<EnemyTrainData> StolenBots;
    };

    /// What the slides of one steal share.
    struct StealSequenceState {
        Handle<IEnemyTrain> Train;
        Handle<EnemyTrainCar> VictimCar;
        /// Until then a car's place may still move back, so no slide ends.
        bool AllDispatched = false;
    };

    using Sequence = std::shared_ptr<StealSequenceState>;

    void OnDispose() override;
    void OnKillAchieved(const Handle<IPlayer>& killer, const Handle<IPlayer>& victim, DeathReason reason);
    void OnGameFinished(GameMode mode);

    static bool IsAlive(const PendingSteal& steal);
    static int RoomIn(const PendingSteal& steal);

    Task<> TransferAsync(PendingSteal steal, CancellationToken token);
    void Dispatch(const EnemyTrainData& data, const Sequence& sequence);
    Task<> SlideAsync(Handle<EnemyTrainCar> car, Sequence sequence, CancellationToken token);
    static Task<> FollowChain(Handle<EnemyTrainCar> car, Sequence sequence, CancellationToken token);

    CachedService<GameManager> _gameManager;
    std::unordered_set<Handle<IEnemyTrain>> _trainsWithActiveSteal;
    /// Held back while the local player, its victim, may still be revived.
    std::optional<PendingSteal> _pendingLocalPlayerSteal;
};

} // namespace Corvel
