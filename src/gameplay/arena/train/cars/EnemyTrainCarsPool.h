#pragma once

#include "gameplay/arena/train/cars/EnemyTrainCar.h"
#include "utils/pooling/ObjectPool.h"

namespace Corvel {

/// The cars of all trains: plain ones under the default variant, and animated ones under their own.
class EnemyTrainCarsPool final : public PoolablePool<EnemyTrainCar> {
public:
    static constexpr std::string_view AnimatedVariant = "BotTrainAnimations";

    static std::vector<VariantPoolConfig> Variants();
};

} // namespace Corvel
