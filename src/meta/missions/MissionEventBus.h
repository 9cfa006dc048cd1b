#pragma once

#include "engine/object/Event.h"
#include "engine/object/Object.h"

namespace Corvel {

class MissionDayModel;
class MissionInstanceModel;
class MissionsListItemView;

/// The signals of one week of missions: completed, claimed, a day tapped, a replacement confirmed. Each week's state
/// has its own bus, which is not saved with it.
class MissionEventBus final : public Object {
public:
    Event<Handle<MissionInstanceModel>> MissionCompleted;
    Event<Handle<MissionInstanceModel>> MissionClaim;
    Event<Handle<MissionDayModel>> DayClick;
    Event<Handle<MissionsListItemView>> MissionReplace;

    void FireMissionCompleted(const Handle<MissionInstanceModel>& mission) const { MissionCompleted.Raise(mission); }
    void FireMissionClaim(const Handle<MissionInstanceModel>& mission) const { MissionClaim.Raise(mission); }
    void FireDayClick(const Handle<MissionDayModel>& day) const { DayClick.Raise(day); }
    void FireMissionReplace(const Handle<MissionsListItemView>& item) const { MissionReplace.Raise(item); }
};

} // namespace Corvel
