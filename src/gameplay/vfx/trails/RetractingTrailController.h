#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

class Player;

/// Draws a victim's trail back into its killer.
// TODO(gameplay/vfx): everything but what the player calls
class RetractingTrailController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool TryStartRetract(Player& /*dyingPlayer*/, const Handle<Player>& /*killer*/) { return false; }
};

} // namespace Corvel
