#include "gameplay/hud/InGameGemAnimation.h"

#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"

namespace Corvel {

namespace {

constexpr float FullTurn = 360.f;

} // namespace

void InGameGemAnimation::OnStart() {
    Node& gem = Owner();
    _startAngles = gem.LocalEulerAngles();
    _startDepth = gem.LocalPosition().z;
    _isStarted = true;
    // The arena's up is its back axis, and a height is minus its z. Whole turns that add up, so that no loop ends with
    // a seam.
    Tween::LocalRotate(gem, _startAngles + Vector3(0.f, 0.f, FullTurn), TurnSeconds, RotateMode::Exact)
        .Ease(Ease::Linear)
        .Loops(Tween::Forever, LoopMode::Incremental);
    Tween::LocalMoveZ(gem, _startDepth + BobDepth, TurnSeconds / 2.f)
        .Ease(Ease::Linear)
        .Loops(Tween::Forever, LoopMode::Yoyo);
}

void InGameGemAnimation::OnDestroy() {
    if (!_isStarted) {
        return;
    }
    Node& gem = Owner();
    Tween::KillAll(gem);
    gem.SetLocalEulerAngles(_startAngles);
    Vector3 position = gem.LocalPosition();
    position.z = _startDepth;
    gem.SetLocalPosition(position);
}

} // namespace Corvel
