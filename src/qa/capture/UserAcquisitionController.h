#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// The tool for capturing videos of the game: it zooms the match's camera, changes the local player's speed, makes
/// the player invincible and hides the match's interface while a video is recorded. Its controls are a section of the
/// debug menu.
class UserAcquisitionController final : public Object, public IService, public IDebuggable {
public:
    static constexpr float UsualCameraPercent = 100.f;

    void OnServiceInitialize() override;

    /// The camera's size in percent of the one the match computes, or 100 without the tool. 200 halves the size, which
    /// brings the camera closer; 0 leaves it as the match computes it.
    static float CameraSizeMultiplier();
    /// The local player's base-speed multiplier, or 1 without the tool.
    static float PlayerSpeedMultiplier();

    void SetCameraMultiplier(float percent);
    /// Only while the offline match is there.
    void SetPlayerSpeed(float multiplier);
    void SetInvincibility(bool invincible);
    void UAHideGamePlayUI(bool hide);

    void DrawDebuggerMenu(FieldGroup& group) override;

private:
    float _cameraSizeMultiplier = UsualCameraPercent;
    float _playerSpeedMultiplier = 1.f;
    bool _isInvincible = false;
    bool _isInterfaceHidden = false;
};

} // namespace Corvel
