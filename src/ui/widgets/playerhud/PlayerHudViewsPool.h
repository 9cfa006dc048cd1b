#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// The name tags.
// TODO(ui/widgets): everything but what the player calls
class PlayerHudViewsPool final : public Object, public IService {
public:
    void OnServiceInitialize() override {}
};

} // namespace Corvel
