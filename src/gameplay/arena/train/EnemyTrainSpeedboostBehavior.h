#pragma once

#include "core/services/CachedService.h"
#include "engine/tween/Tween.h"
#include "gameplay/arena/train/IEnemyTrain.h"
#include "gameplay/arena/train/SwipeDetector.h"

#include <optional>

namespace Corvel {

class AbstractHapticController;
class Player;

/// Lets the local player spend a car of its train on a burst of speed: by a flick of the pointer, Space, or a pad's A.
/// Its times are real time.
class EnemyTrainSpeedboostBehavior final : public Object {
public:
    explicit EnemyTrainSpeedboostBehavior(Player& owner);

    /// Cars that can pay stay in front of those that are used.
    static int GetNewCarInsertIndex(const IEnemyTrain::CarList& cars);

    /// Every frame, since a physics step could miss a release.
    void CaptureRelease();
    /// Every physics step.
    void Tick(bool isBlocked);

    bool IsBoosting(float gracePeriod) const;
    /// The cars that have left the train. Each takes one kill's worth of speed with it.
    int ConsumedBoosts() const { return _consumedBoosts; }
    void ClearSamples() { _swipe.ClearSamples(); }
    void Dispose();

private:
    struct Release {
        float Time = 0.f;
        /// None for a key.
        std::optional<Vector2> Position;
    };

    void OnBonusGameplayStartEnd(bool isStarting);
    bool AsksForBoost(const Release& release);
    void Commit(float time);
    void EndBoost();

    /// These answer whether a car paid.
    bool TryExpendCar();
    bool TryConsumeCar();
    void ConsumeCar(const Handle<EnemyTrainCar>& car);
    void RemoveConsumedCar(const Handle<EnemyTrainCar>& car);
    void QueueChainPulses(int usedIndex);
    void PlayStretch();

    Handle<Player> _owner;
    CachedService<AbstractHapticController> _hapticController;
    SwipeDetector _swipe;
    std::optional<Release> _pendingRelease;
    Tween _stretchSequence;
    int _multiplierId = -1;
    float _lastCommitTime = -Math::Infinity;
    float _boostExpireTime = -Math::Infinity;
    int _consumedBoosts = 0;
    bool _isBonusGameOngoing = false;
};

} // namespace Corvel
