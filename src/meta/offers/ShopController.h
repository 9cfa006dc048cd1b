#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// The shop.
// TODO(meta/offers): everything but what the player calls
class ShopController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool HasSpentMoney() const { return false; }
};

} // namespace Corvel
