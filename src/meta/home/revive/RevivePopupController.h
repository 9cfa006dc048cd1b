#pragma once

#include "core/services/IService.h"
#include "core/signals/GameMode.h"
#include "engine/object/Object.h"
#include "features/ReviveArgs.h"

namespace Corvel {

class WorldV3PlayerModel;

/// Offers the player a way back into the match.
// TODO(meta/home): everything but what the match calls
class RevivePopupController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}
    static int ReviveCount() { return 0; }

    CurrencyValue GetCost(int /*reviveCount*/, float /*paintPercent*/) const { return {Currency::RV, 1}; }
    void Show(int /*reviveCounter*/, std::function<void(const ReviveArgs&)> /*onRevive*/, const Action& onDecline,
              GameMode, float /*paintPercent*/, const Handle<WorldV3PlayerModel>& /*killedBy*/) {
        onDecline();
    }
};

} // namespace Corvel
