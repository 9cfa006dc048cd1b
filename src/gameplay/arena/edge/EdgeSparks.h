#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "gameplay/arena/edge/EdgeEffects.h"
#include "gameplay/arena/edge/IceRailSettings.h"

namespace Corvel {

class PlayerBase;

/// The sparks where a player touches the wall, in the look of one tier at a time.
class EdgeSparks final : public Component {
public:
    static Ref<EdgeSparks> Build(Node& parent);

    bool IsEmitting() const { return _isEmitting; }
    int Tier() const { return _tier; }

    /// Forgets the last player's motion.
    void Reset(Vector2 facing);
    /// Moves the sparks to the player's side, and starts them if they are off.
    void Emit(const PlayerBase& player, Vector2 inwardNormal);
    void Stop();
    void SetTier(int tier);

private:
    const EdgeStreamer& Active() const { return _sparksByTier.at(_tier - 1); }
    void UpdateSparkTransform(const PlayerBase& player, Vector2 inwardNormal);

    std::array<EdgeStreamer, IceRailSettings::TierCapacity> _sparksByTier;
    Vector2 _smoothedMotion{0.f, 1.f};
    int _tier = 1;
    bool _isEmitting = false;
};

} // namespace Corvel
