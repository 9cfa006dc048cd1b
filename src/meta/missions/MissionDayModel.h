#pragma once

#include "engine/object/Object.h"
#include "meta/missions/MissionInstanceModel.h"

#include <vector>

namespace Corvel {

/// One day of the week's missions.
// TODO(meta/missions): the day's state, prize and saved form
class MissionDayModel final : public Object {
public:
    std::vector<Ref<MissionInstanceModel>> Missions;
};

} // namespace Corvel
