#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

class IPlayer;

/// The weekly battle of red against blue.
// TODO(meta/events): everything but what the home screen calls; be an IHomeEventButtonOwner
class TeamBattleController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool CheckAndShow() { return false; }
    void UpdateEventButton() {}
    /// Empty while no battle runs.
    Handle<IPlayer> LocalPlayer() const { return nullptr; }
};

} // namespace Corvel
