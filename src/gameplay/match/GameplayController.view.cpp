/*
 * Covers what the player sees of a match: camera requests are passed on to CameraZoom, while the
 * stick, the minimap and the match screen are switched here. Screen and minimap may be absent, and
 * are then skipped.
 */
#include "gameplay/match/GameplayController.h"

#include "core/camera/MainCameraController.h"
#include "engine/canvas/Canvas.h"
#include "engine/math/Random.h"
#include "gameplay/hud/GameScreenView.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/match/control/CameraZoom.h"
#include "gameplay/match/player/Player.h"
#include "ui/framework/UIController.h"

#include <cmath>

namespace Corvel {

namespace {

// Keeps the sign: with a least of 3, -1 becomes -3 and 5 stays 5. Zero stays zero, having no
// direction to be pushed in.
float AtLeast(float offset, float least) {
    return offset != 0.f && std::abs(offset) < least ? std::copysign(least, offset) : offset;
}

} // namespace

Handle<Camera> GameplayController::GetCamera() {
    return ServiceController::Get<MainCameraController>()->GetCamera();
}

void GameplayController::AdaptCamera() {
    _zoom->AdaptCamera();
}

void GameplayController::EnhanceVision(std::optional<float> visionEnhancement, float transitionDuration) {
    _zoom->EnhanceVision(visionEnhancement, transitionDuration);
}

void GameplayController::SetMechanicCameraZoom(float multiplier, float duration, Ease ease, float delay) {
    _zoom->SetMechanicCameraZoom(multiplier, duration, ease, delay);
}

void GameplayController::SetCameraMultiplier(float) {
    AdaptCamera();
}

void GameplayController::UAHideGamePlayUI(bool hide) {
    // Stored even when no match screen is open, because ShowDeathNotice reads it later.
    _isUAHideGamePlayUI = hide;
    if (const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<GameScreenView>()) {
        screen->UAHideGamePlayUI(hide);
    }
}

Vector2 GameplayController::GetRandomDropPosition(float minDistance, float maxDistance) const {
    const Handle<Player> player = MainPlayer();
    if (!player) {
        return {};
    }
    // Only the direction is random. With distances 3 and 10, a direction of (0.6, -0.8) gives (6,
    // -8), while one of (0.1, 0.99) gives (1, 9.9), whose x is then raised to 3.
    const Vector2 offset = Normalized(Random::InsideUnitCircle()) * maxDistance;
    return player->Position2D() + Vector2{AtLeast(offset.x, minDistance), AtLeast(offset.y, minDistance)};
}

void GameplayController::SetJoystickEnabled(bool isEnabled) const {
    _gameplayJoystick->SetEnabled(isEnabled);
}

void GameplayController::SetMinimapEnabled(bool isEnabled) {
    if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
        isEnabled ? minimap->Enable() : minimap->Disable();
    }
}

} // namespace Corvel
