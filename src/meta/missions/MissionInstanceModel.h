#pragma once

#include "engine/object/Object.h"
#include "engine/render/Sprite.h"
#include "meta/missions/MissionProgressController.h"

#include <string>

namespace Corvel {

class MissionEventBus;

/// What one of the week's missions counts, and how long its buffered progress lasts.
struct WeeklyMissionModel {
    MissionMetrics Metric = MissionMetrics::PaintCollect;
    MissionScopes Scope = MissionScopes::Default;
    int Target = 1;
};

/// One of the week's missions, with its progress and the progress buffered for its scope.
// TODO(meta/missions): the weekly mission's texts, icon, prize and saved form
class MissionInstanceModel final : public Object {
public:
    MissionInstanceModel() = default;
    MissionInstanceModel(WeeklyMissionModel mission, Handle<MissionEventBus> bus)
        : _mission(mission), _bus(std::move(bus)) {}

    const WeeklyMissionModel& Mission() const { return _mission; }
    int Progress() const { return _progress; }
    int BufferedProgress() const { return _bufferedProgress; }
    bool IsCompleted() const { return _progress >= _mission.Target; }

    /// Scopes that keep nothing move the amount into the progress at once. Reaching the target within one scope
    /// completes the mission and tells the bus.
    void AddBufferedProgress(int amount);
    /// True when the scope matched and something was dropped. Ending a game also ends its loops.
    bool ClearScopeBuffer(MissionScopes scope);

    std::string GetDescription() const { return {}; }
    Ref<Sprite> Icon() const { return nullptr; }

private:
    WeeklyMissionModel _mission;
    Handle<MissionEventBus> _bus;
    int _progress = 0;
    int _bufferedProgress = 0;
};

} // namespace Corvel
