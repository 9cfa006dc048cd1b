#pragma once

#include "appservices/haptics/HapticGroups.h"
#include "core/async/AsyncWatcher.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class SettingsController;

/// What the game calls to vibrate. Look this type up: `HapticProvider` answers with the controller in use.
class AbstractHapticController : public Object, public IService, public IDisposable {
public:
    void OnServiceInitialize() override {}
    void Dispose() override;
    /// Called when the controller becomes the one in use.
    virtual void Activate() {}

    bool IsVibrationActive() const;
    void SetEnabled(bool isEnabled);

    /// A continuous group is held until it has been stopped as often as it was played. Of the plays that are put off
    /// by `deferFrame` frames, only the latest happens.
    void Play(HapticGroups hapticGroup, LegacyHapticGroups legacyHapticGroup = LegacyHapticGroups::None,
              int deferFrame = 0);
    /// Plays it through the controller in use; nothing before start-up and in tools, where there is none.
    static void TryPlay(HapticGroups hapticGroup, LegacyHapticGroups legacyHapticGroup = LegacyHapticGroups::None);
    /// About ten pulses, whatever the duration. Kill the tween to end them early.
    Tween PlayDuration(float duration);
    void Stop(HapticGroups hapticGroup) { StopInternal(hapticGroup); }
    /// Lets go of every held group.
    void Stop() { HardStopInternal(); }

    void PauseContinuous() { PauseContinuousInternal(); }
    void ResumeContinuous() { ResumeContinuousInternal(); }
    /// Around an advertisement.
    void ReleaseNativeEngine() { ReleaseNativeEngineInternal(); }
    void RestoreNativeEngine() { RestoreNativeEngineInternal(); }

protected:
    virtual void PlayInternal(HapticGroups hapticGroup) = 0;
    virtual Tween PlayDurationInternal(float duration) = 0;
    virtual void PauseContinuousInternal() {}
    virtual void ResumeContinuousInternal() {}
    virtual void ReleaseNativeEngineInternal() {}
    virtual void RestoreNativeEngineInternal() {}
    virtual void HardStopInternal() {}
    virtual void StopInternal(HapticGroups /*hapticGroup*/) {}

private:
    Task<> PlayDeferredAsync(HapticGroups hapticGroup, int frames);

    CachedService<SettingsController> _settingsController;
    AsyncWatcher _deferWatcher;
};

} // namespace Corvel
