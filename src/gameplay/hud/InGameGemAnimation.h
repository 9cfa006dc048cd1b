#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"

namespace Corvel {

/// Keeps a gem in the arena turning and bobbing.
class InGameGemAnimation final : public Component {
    static constexpr float TurnSeconds = 6.f;
    static constexpr float BobDepth = 0.3f;

    void OnStart() override {
        Tween::LocalRotate(Owner(), Owner().LocalEulerAngles() + Vector3(0.f, 360.f, 0.f), TurnSeconds,
                           RotateMode::Exact)
            .Ease(Ease::Linear)
            .Loops(Tween::Forever);
        Tween::LocalMoveY(Owner(), -BobDepth, TurnSeconds / 2.f)
            .Relative()
            .Ease(Ease::Linear)
            .Loops(Tween::Forever, LoopMode::Yoyo);
    }
};

} // namespace Corvel
