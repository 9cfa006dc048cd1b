/*
 * Makes the scale tweens that bring a tower in and take it away, and tests whether a point lies in
 * the camera's view. Both tweens pass through the same swollen scale, and z stays at 1 throughout.
 */
#include "gameplay/arena/pump/PumpTowerV6Presentation.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "gameplay/territory/geometry/MainCameraVisibilityUtils.h"

namespace Corvel::PumpTowerV6Presentation {
namespace {

constexpr Vector3 SwollenScale{1.3f, 1.3f, 1.f};
constexpr float SnapSeconds = 0.033f;
constexpr float SwellSeconds = 0.2f;

// The kill has to come before the new sequence is made, or it would take that one too.
Tween Restarted(Node& target) {
    Tween::KillAll(target);
    return Tween::Sequence().Target(target).Link(target);
}

Tween ScaleTo(Node& target, Vector3 scale, float seconds) {
    return Tween::Scale(target, scale, seconds).Ease(Ease::InOutSine);
}

} // namespace

bool IsInCameraView(Vector3 worldPosition) {
    constexpr float Margin = 0.1f;
    const Handle<Camera> camera = MainCameraVisibilityUtils::GetGameplayCamera();
    // The margin widens the view to -0.1..1.1 on both axes: x = 1.05 still counts, x = 1.2 does
    // not.
    return camera &&
           Rect{0.f, 0.f, 1.f, 1.f}.Expanded(Margin).Contains(ToVector2(camera->WorldToViewportPoint(worldPosition)));
}

Tween CreateSpawnTween(Node& target) {
    // The puff of smoke comes first.
    constexpr float HiddenSeconds = 0.183f;
    // Set at once, because the sequence opens with a wait that leaves the scale alone.
    target.SetLocalScale(HiddenScale);
    return Restarted(target)
        .AppendInterval(HiddenSeconds)
        .Append(ScaleTo(target, SwollenScale, SnapSeconds))
        .Append(ScaleTo(target, Vector3(1.f), SwellSeconds));
}

Tween CreateDespawnTween(Node& target) {
    // The tower lasts until its puff has faded.
    constexpr float HiddenSeconds = 1.5334f;
    return Restarted(target)
        .Append(ScaleTo(target, SwollenScale, SwellSeconds))
        .Append(ScaleTo(target, HiddenScale, SnapSeconds))
        .AppendInterval(HiddenSeconds);
}

} // namespace Corvel::PumpTowerV6Presentation
