/*
 * Sorts the camera's aspect into a known shape and sets the scaler's match weight by it, on
 * enabling and again at each LayoutChanged while subscribed. Subclasses decide through
 * ChooseCamera whose aspect counts.
 */
#include "ui/layout/CanvasSizeFitter.h"

#include "core/camera/MainCameraController.h"
#include "core/screen/ScreenLayoutService.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

AspectRatio AspectRatioUtility::ToAspectRatio(float value) {
    using enum AspectRatio;
    static constexpr std::pair<AspectRatio, float> Pairs[] = {
        {sixteenNine, 1.77f}, {fourThree, 1.33f},      {threeTwo, 1.5f},      {sixTen, 1.6f},
        {eighteenNine, 2.f},  {iPhoneXL, 2.1f},        {nineSixteen, 0.562f}, {threeFourths, 0.75f},
        {twoThirds, 0.666f},  {tenSixteenths, 0.625f}, {ultrawideP, 0.48f},   {iPhoneXP, 0.465f},
    };
    constexpr float CloseEnough = 0.01f;
    const auto distance = [value](const auto& pair) { return std::abs(value - pair.second); };
    // The first entry within 0.01 wins, so the table's order matters where ranges overlap: 0.472
    // is taken by 0.48 before 0.465 is tried. Failing that, the nearest entry is used: 0.7 becomes
    // twoThirds.
    const auto* close = std::ranges::find_if(Pairs, [&](const auto& pair) { return distance(pair) < CloseEnough; });
    return (close != std::end(Pairs) ? close : std::ranges::min_element(Pairs, {}, distance))->first;
}

void CanvasSizeFitter::ApplyLayout() {
    const auto scaler = Owner().Get<CanvasScaler>();
    const Handle<Camera> camera = ChooseCamera();
    // Without a scaler or a camera the weight stays as it was.
    if (!scaler || !camera) {
        return;
    }
    const AspectRatio aspect = AspectRatioUtility::ToAspectRatio(camera->Aspect());
    // A weight of 1 matches the height and 0 the width: 0.75 gives 1, while 0.562 gives 0.
    scaler->SetMatchWeight(aspect == AspectRatio::threeFourths || aspect == AspectRatio::twoThirds ? 1.f : 0.f);
}

Handle<Camera> CanvasSizeFitter::ChooseCamera() const {
    const auto main = ServiceController::TryGet<MainCameraController>();
    const Handle<Camera> camera = main ? main->GetCamera() : nullptr;
    // The fallback also serves when the controller exists but has no camera yet.
    return camera ? camera : _camera;
}

void CanvasSizeFitter::OnEnable() {
    ApplyLayout();
    if (_screenLayoutService.TryGet()) {
        _screenLayoutService->LayoutChanged.Subscribe(this, &CanvasSizeFitter::ApplyLayout);
    }
}

void CanvasSizeFitter::OnDisable() {
    if (_screenLayoutService.IsValid()) {
        _screenLayoutService->LayoutChanged.UnsubscribeAll(this);
    }
}

} // namespace Corvel
