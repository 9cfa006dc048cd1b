/*
 * Flies the icon to a target while it grows and turns upright, drawn above other canvases, and can
 * put it back afterwards. PrepareForChestOpening stores the pose that ResetState restores and then
 * clears.
 */
#include "ui/widgets/ChestIcon.h"

#include "core/camera/UiCameraController.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace Corvel {

namespace {

constexpr int SortingOrder = 200;
constexpr Vector2 OpenSize{400.f, 400.f};

} // namespace

void ChestIcon::PrepareForChestOpening(float duration, Action onComplete) {
    const auto finish = [onComplete] {
        if (onComplete) {
            onComplete();
        }
    };
    // Without the camera service there is no flight: the callback runs at once and no pose is
    // stored.
    const auto camera = ServiceController::TryGet<UiCameraController>();
    if (!camera) {
        finish();
        return;
    }
    Node& node = Owner();
    RectTransform& rect = RectTransform::Of(node);
    // A pose already stored is kept, so a second call in mid-flight does not take a half-grown
    // icon for the original.
    _initial = _initial.value_or(Pose{node.LocalPosition(), rect.SizeDelta(), node.Rotation()});
    LiftOverEverything();

    const Vector2 target = (ZoomInTarget ? *ZoomInTarget : camera->GetCamera()->Owner()).Position2D();
    // Killing an earlier flight also runs that flight's callback, through its OnKill, before the
    // new one starts.
    _animation.Kill();
    _animation = Tween::Sequence()
                     .Append(Tween::SizeDelta(rect, OpenSize, duration).Ease(Ease::InCubic))
                     .Join(Tween::Rotate(node, Quaternion(), duration).Ease(Ease::InCubic))
                     .Join(Tween::Move(node, ToVector3(target, node.Position().z), duration).Ease(Ease::InCubic))
                     .OnUpdate(this, [this] { LiftOverEverything(); })
                     .OnKill(this, finish);
}

void ChestIcon::ResetState() {
    // Killed first, since the flight's update would otherwise add the canvas again.
    _animation.Kill();
    DestroyImmediate(_tempCanvas);
    if (const auto pose = std::exchange(_initial, std::nullopt)) {
        RectTransform::Of(Owner()).SetSizeDelta(pose->Size);
        Owner().SetLocalPosition(pose->LocalPosition);
        Owner().SetRotation(pose->Rotation);
    }
}

void ChestIcon::LiftOverEverything() {
    if (!Owner().Get<Canvas>()) {
        _tempCanvas = Owner().Add<Canvas>();
        _tempCanvas->SetSortingOrder(SortingOrder);
    }
    Owner().Get<Canvas>()->SetOverrideSorting(true);
}

} // namespace Corvel
