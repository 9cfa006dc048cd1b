#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// The measures of the arena's border.
// TODO(gameplay/arena): everything but what the player calls
class GameplayBordersController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    float PlayerWallColliderRadius() const { return 1.47f; }
};

} // namespace Corvel
