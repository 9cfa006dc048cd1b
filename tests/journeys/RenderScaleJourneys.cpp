/*
 * Starts one match for each quality tier and checks the render scale in force against the size and
 * target of the world's camera. At full scale no texture may exist; below it, the world goes into
 * a smaller texture while the interface's camera keeps drawing to the screen.
 */
#include "core/camera/MainCameraController.h"
#include "core/camera/RenderScaleBlitPresenter.h"
#include "core/camera/RenderScaleService.h"
#include "core/camera/UiCameraController.h"
#include "core/services/ServiceController.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "gameplay/match/GameplayController.h"
#include "journeys/MatchJourney.h"

namespace Corvel {
namespace {

class RenderScaleJourney : public MatchJourney {};

/// The world's camera of the match: the one that draws into the scaled texture when there is one.
Handle<Camera> WorldCamera() {
    return ServiceController::Get<MainCameraController>()->GetCamera();
}

TEST_F(RenderScaleJourney, ALowerTierDrawsTheWorldSmallerAndTheInterfaceAtFullSize) {
    const struct {
        const char* tier;
        float scale;
    } cases[] = {{"High", 1.f}, {"Mid", 0.85f}, {"Low", 0.7f}};
    // The tier is set before the match starts, and each pass stops its own match, so the next tier
    // begins with a new one.
    for (const auto& [tier, scale] : cases) {
        SCOPED_TRACE(tier);
        SetTier(tier);
        StartMatch();
        _game->Wait(1.f);
        const auto service = ServiceController::Get<RenderScaleService>();
        EXPECT_FLOAT_EQ(service->CurrentScale(), scale);
        const Ref<RenderTexture>& texture = service->ScaledRenderTexture();
        const auto ui = ServiceController::Get<UiCameraController>();
        // Compares the table's literal, not a measured value, so exact equality holds for High
        // alone.
        if (scale == 1.f) {
            EXPECT_FALSE(texture);
            EXPECT_FALSE(WorldCamera()->TargetTexture());
            // The continue skips the Stop at the loop's end.
            Stop();
            continue;
        }
        // A null texture ends the whole test here, before the size checks dereference it.
        ASSERT_TRUE(texture);
        // Rounded, not cut: a width of 540 at 0.85 gives 459, even if the float product falls just
        // below.
        EXPECT_EQ(texture->Width(), Math::RoundToInt(Screen::Size().x * scale));
        EXPECT_EQ(texture->Height(), Math::RoundToInt(Screen::Size().y * scale));
        EXPECT_EQ(WorldCamera()->TargetTexture(), texture);
        // The interface's camera draws to the screen, over the world stretched back to the screen's size.
        EXPECT_FALSE(ui->GetCamera()->TargetTexture());
        const auto presenter = ui->Owner().Get<RenderScaleBlitPresenter>();
        ASSERT_TRUE(presenter);
        EXPECT_TRUE(presenter->IsReady());
        Look(tier);
        Stop();
    }
}

} // namespace
} // namespace Corvel
