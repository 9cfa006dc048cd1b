/*
 * Runs the bonus round's grid of prizes from start to end. TryRun makes the record of decided
 * points and the materializer, settles how many prizes count towards the end, and starts the loop
 * that decides points about the player. Collected prizes come back through HandleItemCollected,
 * which clears the point, passes the event on and counts down. UpdateCulling and the wave methods
 * do nothing before a successful TryRun or after Dispose.
 */
#include "meta/bonus/spawning/TriGridSpawnStrategy.h"

#include "core/async/VandorTask.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/spawning/Spawnable.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "meta/bonus/BonusGameController.h"
#include "meta/bonus/IBonusGameDataModel.h"
#include "meta/bonus/spawning/BonusGamePool.h"
#include "meta/bonus/spawning/TriGridMaterializer.h"
#include "meta/bonus/spawning/TriGridVirtualSpawn.h"

namespace Corvel {

TriGridSpawnStrategy::TriGridSpawnStrategy(std::function<BonusGamePrizeType()> pickPrizeType, Ref<BonusGamePool> pool,
                                           float spacing, float edgeOffset, float despawnMargin, int matchCount,
                                           const IBonusGameDataModel& dataModel)
    : _pickPrizeTypeFunc(std::move(pickPrizeType)),
      _pool(std::move(pool)),
      _spacing(spacing),
      _edgeOffset(edgeOffset),
      _despawnMargin(despawnMargin),
      _matchCount(matchCount),
      _dataModel(dataModel) {}

// Defaulted here, where the virtual spawn's type is complete, since the unique_ptr to it cannot
// delete an incomplete type.
TriGridSpawnStrategy::~TriGridSpawnStrategy() = default;

Vector2 TriGridSpawnStrategy::PlayerPosition() const {
    return _playerTransform ? Vector2(_playerTransform->Position()) : Vector2(0.f);
}

bool TriGridSpawnStrategy::TryRun(CancellationToken token) {
    const auto zones = _zoneManager.TryGet();
    const auto playground = _playground.TryGet();
    if (!zones || !zones->MainPlayer() || !playground || _spacing <= 0.f) {
        return false;
    }
    _playerTransform = zones->MainPlayer()->Owner();
    const TriangularGrid grid(playground->WallRect(), _spacing);
    // The validator holds a handle and a copy of the offset, not this object; once the arena's
    // view is gone it refuses each point.
    const Handle<PlaygroundView> arena = playground;
    const float edgeOffset = _edgeOffset;
    _virtualSpawn = std::make_unique<TriGridVirtualSpawn>(
        grid, [arena, edgeOffset](Vector2 point) { return arena && arena->IsPositionValidFast(point, edgeOffset); },
        _pickPrizeTypeFunc);
    _materializer = MakeRef<TriGridMaterializer>(_pool, grid, _spacing);
    _materializer->OnItemCollected.Subscribe(this, &TriGridSpawnStrategy::HandleItemCollected);
    _materializer->OnItemUpgraded.Subscribe(this, &TriGridSpawnStrategy::HandleItemUpgraded);
    _materializer->OnItemUpgradeCleared.Subscribe(this, &TriGridSpawnStrategy::HandleItemUpgradeCleared);

    // A round that offers one video for more time ends with its clock, however much is left to take.
    _countPickups = _dataModel.GetRvCountPerBonusGame(_matchCount) != 1;
    if (_countPickups) {
        CountAllPickups();
    }
    for (const PreExcludedArea& area : _preExcludedAreas) {
        // Subtracts from the total counted above, so it must come after it. A point that an
        // earlier area took is not counted again: with 100 valid points and two areas of 6 that
        // share 2, 90 are left.
        const int taken = _virtualSpawn->MarkCircleUnavailable(area.Center, area.Radius, _countPickups);
        _remainingPickupsCount -= _countPickups ? taken : 0;
    }
    // The square about the player's first position is taken out for good, before the loop can give
    // it prizes.
    const int atStart = _virtualSpawn->MarkCircleAreaUnavailable(PlayerPosition(), NearHalfWidth, NearHalfHeight,
                                                                 ExclusionHalfSide, _countPickups);
    _remainingPickupsCount -= _countPickups ? atStart : 0;
    RunLoop(std::move(token)).Forget();
    return true;
}

Task<> TriGridSpawnStrategy::RunLoop(CancellationToken token) {
    // Fills the near rectangle first; the first frame that places no prize there hands over to the
    // wider square below.
    while (_virtualSpawn &&
           _virtualSpawn->SpawnInRect(PlayerPosition(), NearHalfWidth, NearHalfHeight, ExclusionHalfSide) > 0) {
        co_await VandorTask::NextFrame(token);
    }
    while (!token.IsCancelled() && _virtualSpawn) {
        _virtualSpawn->SpawnInSquare(PlayerPosition(), TrackingHalfSide, ExclusionHalfSide);
        co_await VandorTask::NextFrame(token);
    }
}

// Asks the validator about each point without touching the cells, so spawning still finds them
// undecided. Both bounds are inclusive: with MaxRows 2 and MaxCols 3 it tests 12 points.
void TriGridSpawnStrategy::CountAllPickups() {
    const TriangularGrid& grid = _virtualSpawn->Grid();
    _remainingPickupsCount = 0;
    for (int row = 0; row <= grid.MaxRows(); ++row) {
        for (int col = 0; col <= grid.MaxCols(); ++col) {
            _remainingPickupsCount += _virtualSpawn->IsValid(grid.ComputePosition(row, col)) ? 1 : 0;
        }
    }
}

// Has an effect only after TryRun, which decides whether to count and sets the total afresh.
void TriGridSpawnStrategy::RegisterExternalPickups(int count) {
    if (_countPickups && count > 0) {
        _remainingPickupsCount += count;
    }
}

// Tells the controller on the step from 1 to 0 alone; at zero a further pickup changes nothing.
void TriGridSpawnStrategy::DecrementRemainingPickups() {
    if (!_countPickups || _remainingPickupsCount <= 0) {
        return;
    }
    if (--_remainingPickupsCount == 0) {
        if (const auto controller = _controller.TryGet()) {
            controller->HandleLastCollectiblePickedUp();
        }
    }
}

// The point is cleared first, so that listeners no longer find the prize in the grid; the
// countdown comes last, since it may end the round.
void TriGridSpawnStrategy::HandleItemCollected(const Handle<Spawnable>& instance, GridKey key) {
    if (_virtualSpawn) {
        _virtualSpawn->RemoveSpawn(key);
    }
    OnItemCollected.Raise(instance);
    DecrementRemainingPickups();
}

void TriGridSpawnStrategy::UpdateCulling() {
    if (_materializer && _virtualSpawn) {
        _materializer->UpdateCulling(PlayerPosition(), EffectiveTrackingHalfSide, _despawnMargin, *_virtualSpawn);
    }
}

int TriGridSpawnStrategy::MaterializedCount() const {
    return _materializer ? _materializer->MaterializedCount() : 0;
}

// Drops the subscriptions first, so no event of the materializer reaches this object while it
// shuts down. The virtual spawn is emptied but kept, so a pointer from VirtualSpawn() stays valid
// as long as this object lives.
void TriGridSpawnStrategy::Dispose() {
    if (_materializer) {
        _materializer->OnItemCollected.Unsubscribe(this, &TriGridSpawnStrategy::HandleItemCollected);
        _materializer->OnItemUpgraded.Unsubscribe(this, &TriGridSpawnStrategy::HandleItemUpgraded);
        _materializer->OnItemUpgradeCleared.Unsubscribe(this, &TriGridSpawnStrategy::HandleItemUpgradeCleared);
        _materializer->Dispose();
        _materializer.Reset();
    }
    if (_virtualSpawn) {
        _virtualSpawn->Dispose();
    }
    OnItemCollected.Clear();
    OnItemUpgraded.Clear();
    OnItemUpgradeCleared.Clear();
}

} // namespace Corvel

namespace Corvel {

void TriGridSpawnStrategy::BeginTierWave(BonusGamePrizeType (*resolver)(BonusGamePrizeType), Vector2 origin) {
    if (_materializer) {
        _materializer->BeginTierWave(resolver, origin);
    }
}

void TriGridSpawnStrategy::SetTierWaveRadius(float radius) {
    if (_materializer) {
        _materializer->SetTierWaveRadius(radius);
    }
}

void TriGridSpawnStrategy::EndTierWave() {
    if (_materializer) {
        _materializer->EndTierWave();
    }
}

} // namespace Corvel
