#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "utils/pooling/IPool.h"

namespace Corvel {

class Mesh;

/// A coin or a star of experience that pops out of a player, spins, and shrinks away.
class CoinFX final : public Component, public IPoolable {
public:
    static constexpr float AnimationDuration = 0.6f;

    static Ref<CoinFX> BuildCoin(Node& parent);
    static Ref<CoinFX> BuildXp(Node& parent);

    /// It is also thrown up to `tossRange` aside.
    void Animate(Vector3 position, int layer, Vector3 scale, float tossRange);
    void CleanUp() override { _animation.Kill(); }

private:
    static Ref<CoinFX> Build(Node& parent, const Ref<Mesh>& mesh);

    Handle<Node> _scaleRoot;
    Handle<Node> _coin;
    Tween _animation;
};

} // namespace Corvel
