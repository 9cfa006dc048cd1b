#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Decides what the shop's tab draws attention to.
// TODO(characters/shop): everything but what the home screen calls
class ShopNotificationManager final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void SetOutfitDealHighlight(bool /*isHighlighted*/) {}
};

} // namespace Corvel
