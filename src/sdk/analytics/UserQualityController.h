#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Sorts the player into tiers by how much they play and watch.
// TODO(sdk/analytics): everything but what the match calls
class UserQualityController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void IncreaseAdImpressions() {}
};

} // namespace Corvel
