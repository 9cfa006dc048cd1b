#pragma once

#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "meta/missions/MissionInstanceModel.h"
#include "meta/missions/MissionsStateModel.h"

namespace Corvel {

/// The week's missions.
// TODO(meta/missions): everything but what the match and the progress controller call
class WeeklyMissionsController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    Event<Handle<MissionInstanceModel>> OnMissionComplete;

    static bool IsEnabledAndFtaReached() { return false; }

    bool IsEnabled() const { return false; }
    bool IsModelLoaded() const { return false; }
    bool CanTrackMissions() const { return false; }
    Handle<MissionsStateModel> State() const { return nullptr; }
    void MarkStateDirty() {}
};

} // namespace Corvel
