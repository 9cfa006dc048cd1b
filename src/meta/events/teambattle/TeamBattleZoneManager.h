#pragma once

#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

namespace Corvel {

class IPlayer;

/// The players of the offline team battle.
// TODO(meta/events/teambattle): everything but what edge riding calls; its players carry a TeamBattleTrain
class TeamBattleZoneManager final : public Component, public IService {
public:
    Event<Handle<IPlayer>> PlayerSpawn;

    void OnServiceInitialize() override {}
};

} // namespace Corvel
