#pragma once

#include "engine/object/Object.h"
#include "meta/missions/MissionDayModel.h"
#include "meta/missions/MissionEventBus.h"

namespace Corvel {

/// The saved week of missions. Each state has its own bus.
// TODO(meta/missions): the week's days, the current day and the saved form
class MissionsStateModel final : public Object {
public:
    MissionsStateModel() : _bus(MakeRef<MissionEventBus>()) {}

    Handle<MissionDayModel> GetCurrentDay() const { return nullptr; }
    Handle<MissionEventBus> Bus() const { return _bus; }

private:
    Ref<MissionEventBus> _bus;
};

} // namespace Corvel
