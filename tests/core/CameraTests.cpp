/*
 * Checks the camera, its backgrounds, the screen layout service and the two scene lights through
 * rendered pixels and live engine state. The fixture builds the services under an inactive scene
 * node, keeps the scale and layout services and handles to the camera and lights, then activates
 * the node. Tests change a service or fire an event, let frames run and read back the result.
 */
#include "app/scenes/ServiceHost.h"
#include "core/camera/MainCameraController.h"
#include "core/camera/RenderScaleService.h"
#include "core/camera/UiCameraController.h"
#include "core/screen/ScreenLayoutService.h"
#include "core/signals/EventBus.h"
#include "engine/render/Light.h"
#include "engine/render/Screen.h"
#include "support/Gallery.h"
#include "utils/lighting/LightViews.h"

namespace Corvel {

namespace {

class CameraTest : public Gallery {
protected:
    CameraTest() {
        View().SetEnabled(false);
        // Created inactive so that nothing attached below wakes before the whole set is in place;
        // the last line of the constructor switches it on.
        Node& root = Stage().CreateChild("Scene", /*active=*/false);
        ServiceHost services(root, ServiceControllerIds::SceneMain, ServiceLayers::Scene);
        services.Assign(_scale);
        services.Assign(_layout);
        _camera = services.Build<MainCameraController>().GetCamera();
        services.Build<UiCameraController>();
        // The root is still inactive here, so the search has to include inactive nodes to find the
        // light.
        _home = services.Build<HomeLightView>().Owner().GetInChildren<Light>(Search::IncludeInactive);
        _gameplay = services.Build<GameplayLightView>().Owner().GetInChildren<Light>(Search::IncludeInactive);
        root.SetActive(true);
    }

    Ref<RenderScaleService> _scale = MakeRef<RenderScaleService>();
    Ref<ScreenLayoutService> _layout = MakeRef<ScreenLayoutService>();
    Handle<Camera> _camera;
    Handle<Light> _home;
    Handle<Light> _gameplay;
};

TEST_F(CameraTest, ScaledWorldLooksLikeTheFullOne) {
    _scale->SetScale(0.5f);
    Shoot("sea-full");
    EXPECT_FALSE(_camera->TargetTexture()) << "not before the first match";
    const Color32 top = PixelAt(0.f, 4.f);
    // Top and bottom must differ, or the later match against the top colour would also pass on a
    // flat picture.
    EXPECT_FALSE(Matches(PixelAt(0.f, -4.f), top));

    // The scale of 0.5 set above has no effect on the camera's target until this event fires.
    // Raising the scale to 1.2 later drops the texture without a further event.
    EventBus::FireGameStartedAllModes(GameMode::Default);
    Shoot("sea-scaled");
    EXPECT_EQ(_camera->TargetTexture()->Width(), 351);
    EXPECT_TRUE(Matches(PixelAt(0.f, 4.f), top));
    EXPECT_FALSE(_scale->AcquireScaledRT(View()));

    _scale->SetScale(1.2f);
    EXPECT_FALSE(_camera->TargetTexture());
}

TEST_F(CameraTest, WaterBackgroundDraws) {
    _camera->Owner().Find("Background/Gradient")->SetActive(false);
    _camera->Owner().Find("Background/Water")->SetActive(true);
    Shoot("sea-water");
    EXPECT_GT(PixelAt(0.f, 4.f).g, PixelAt(0.f, -4.f).g);
}

TEST_F(CameraTest, ResizeIsAnnouncedOnceAFrameLater) {
    int changes = 0;
    _layout->LayoutChanged.Subscribe([&changes] { ++changes; });
    Screen::SetSize(600, 1200);
    RunFrames();
    EXPECT_EQ(changes, 0);
    // The first frame passes in silence, and the next three together bring a single notice.
    RunFrames(3);
    EXPECT_EQ(changes, 1);
}

TEST_F(CameraTest, AnInstantSwitchOfLightsEndsARunningFade) {
    const auto lights = MakeRef<LightController>();
    lights->SetLight(LightIds::Gameplay);
    RunSeconds(0.1f);
    EXPECT_NEAR(_home->Intensity() + _gameplay->Intensity(), 1.f, 0.01f);
    lights->SetLight(LightIds::Home, /*instantly=*/true);
    // The wait gives a fade that was still running time to move the intensities away from their
    // end values.
    RunSeconds(0.3f);
    EXPECT_EQ(_home->Intensity(), 1.f);
    EXPECT_TRUE(_home->IsActiveAndEnabled());
    EXPECT_FALSE(_gameplay->IsActiveAndEnabled());
}

} // namespace

} // namespace Corvel
