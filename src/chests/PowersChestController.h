#pragma once

#include "core/services/IService.h"
#include "core/services/ServiceController.h"
#include "economy/EconomyController.h"

namespace Corvel {

/// Fills the chests of character cards.
// TODO(chests): everything; the fallback is the first one for every type
class PowersChestController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    CurrencyAmount GetChestFallbackCurrency(ChestType) const {
        return ServiceController::Get<EconomyController>()->GetTap("co_18");
    }
};

} // namespace Corvel
