#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Camera;
class ScreenLayoutService;

/// The usual shapes of screens.
enum class AspectRatio {
    none,
    sixteenNine,
    fourThree,
    threeTwo,
    sixTen,
    eighteenNine,
    nineSixteen,
    threeFourths,
    twoThirds,
    iPhoneXL,
    tenSixteenths,
    ultrawideP,
    iPhoneXP
};

class AspectRatioUtility {
public:
    /// The nearest to a width over a height.
    static AspectRatio ToAspectRatio(float value);
};

/// Has the scaler on its node match the height of a squat screen, and the width of any other.
class CanvasSizeFitter : public Component {
public:
    /// `camera` serves while there is no main camera.
    explicit CanvasSizeFitter(Handle<Camera> camera = {}) : _camera(std::move(camera)) {}

    void ApplyLayout();

protected:
    virtual Handle<Camera> ChooseCamera() const;

    Handle<Camera> _camera;

private:
    void OnEnable() override;
    void OnDisable() override;

    CachedService<ScreenLayoutService> _screenLayoutService;
};

/// The same by its own camera alone.
class CanvasScalingSizeFitterCameraReferenced final : public CanvasSizeFitter {
public:
    using CanvasSizeFitter::CanvasSizeFitter;

private:
    Handle<Camera> ChooseCamera() const override { return _camera; }
};

} // namespace Corvel
