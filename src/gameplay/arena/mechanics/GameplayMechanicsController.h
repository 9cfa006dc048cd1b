#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"
#include "gameplay/arena/mechanics/plan/GameplayMechanicsResolvedConfig.h"

namespace Corvel {

class Player;
class Spawnee;

/// Places the pads, ramps and tunnels of a match.
// TODO(gameplay/arena): everything but what the match calls
class GameplayMechanicsController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void ApplyResolvedConfig(std::optional<GameplayMechanicsResolvedConfig> /*resolved*/) {}
    static void RestoreSkinPose(Player&) {}
    static bool HasPumpOverride() { return false; }
    static bool CheckGameplayMechanicOverrides(Spawnee&) { return false; }
    bool HasActiveMechanics() const { return false; }
};

} // namespace Corvel
