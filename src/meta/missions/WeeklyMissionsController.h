#pragma once

#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "meta/missions/MissionInstanceModel.h"

namespace Corvel {

/// The week's missions.
// TODO(meta/missions): everything but what the match calls
class WeeklyMissionsController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    Event<Handle<MissionInstanceModel>> OnMissionComplete;

    static bool IsEnabledAndFtaReached() { return false; }
};

} // namespace Corvel
