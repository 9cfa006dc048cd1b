#pragma once

#include "core/services/IService.h"
#include "core/signals/GameMode.h"
#include "engine/object/Object.h"
#include "features/ReviveArgs.h"

namespace Corvel {

class WorldV3PlayerModel;

/// Brings the player back for free during the tutorial.
// TODO(gameplay/arena): everything but what the match calls
class QuickRespawnController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void Show(const std::function<void(const ReviveArgs&)>& onRespawn, GameMode,
              const Handle<WorldV3PlayerModel>& /*killedBy*/, bool /*useAdFlow*/) {
        onRespawn({});
    }
    void ResetCount() {}
};

} // namespace Corvel
