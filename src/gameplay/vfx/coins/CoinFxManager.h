#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/math/Vector.h"

#include <string>
#include <string_view>

namespace Corvel {

class CoinFxPool;
class CoreGameplaySfxController;

/// Pops a short run of coins or stars out of a player who has gained some: one for every two, and ten at most.
class CoinFxManager final : public AsyncBehaviour, public IService {
public:
    static constexpr std::string_view CoinVariant = "Default";
    static constexpr std::string_view XpVariant = "XP";

    void OnServiceInitialize() override {}

    void DropCoins(Node& source, int amount, int layer, Vector3 scale, float tossRange);
    void DropXp(Node& source, int amount, int layer, Vector3 scale, std::string pickupSound);

private:
    struct Drop {
        std::string_view Variant;
        int Layer = 0;
        Vector3 Scale{1.f};
        float TossRange = 0.f;
    };

    Task<> DropItems(Handle<Node> source, int amount, Drop drop, std::string sound);
    Task<> DropItem(Vector3 position, Drop drop);

    CachedService<CoinFxPool> _coinFxPool;
    CachedService<CoreGameplaySfxController> _coreGameplaySfx;
};

} // namespace Corvel
