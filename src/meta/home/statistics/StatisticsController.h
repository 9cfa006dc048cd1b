#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Keeps the player's records.
// TODO(meta/home): everything but what the match calls
class StatisticsController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void SetBestScore(float /*percent*/) {}
    float BestScore() const { return 0.f; }
};

} // namespace Corvel
