#pragma once

#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"

namespace Corvel {

class WorldController;
class WorldV3CountryModel;
struct LevelEndModel;

/// Turns the result of a match into progress on the world map, and leads from the level end to home or the map.
/// All that a match earned is saved in the frame in which it ends; the screens only show it.
class WorldFlowController final : public AsyncService {
public:
    void OnServiceInitialize() override;

    void OnGameStart() const;
    /// On the first visit of a run, picks up where the last was quit. True when that opens the map.
    bool OnMainMenuOpened();

private:
    void OnMatchFinished(int completedPercentage);
    LevelEndModel DescribeMatch(int score) const;
    void AddProgress(LevelEndModel& model, int score) const;
    void AddCrowns(LevelEndModel& model, int score) const;
    void OnCountryConquered(const Handle<WorldV3CountryModel>& country);
    void OnLevelEndClosed(const LevelEndModel& model);
    /// False when the player has nothing to do there.
    bool TryOpenMap();

    CachedService<WorldController> _world;
    bool _hasVisitedHome = false;
    /// A conquest that the map has not shown yet.
    bool _isCelebrationDue = false;
};

} // namespace Corvel
