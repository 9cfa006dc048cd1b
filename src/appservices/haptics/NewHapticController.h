#pragma once

#include "appservices/haptics/AbstractHapticController.h"
#include "appservices/haptics/HapticGroupModel.h"

#include <map>
#include <vector>

namespace Corvel {

class AppLifecycleService;

/// A group appears once, in one of the two lists.
struct HapticControllerSettings {
    float HapticOutputLevel = 0.75f;
    /// The spacing of the pulses of `PlayDuration`, as a share of the whole.
    float FillInterval = 0.1f;
    std::vector<HapticGroupModel> OneShotGroupModels;
    std::vector<HapticGroupModel> ContinuousGroupModels;
    CORVEL_FIELDS(HapticOutputLevel, FillInterval, OneShotGroupModels, ContinuousGroupModels)
};

/// Plays one-shot groups as they come and, between them, the held continuous group of the highest priority.
class NewHapticController final : public AbstractHapticController {
public:
    /// With the groups of assets/config/haptics.json.
    NewHapticController();
    explicit NewHapticController(HapticControllerSettings settings);

    void Activate() override;
    void Dispose() override;

private:
    struct GroupState {
        HapticGroupModel* model = nullptr;
        bool isContinuous = false;
        int holds = 0;
    };

    void PlayInternal(HapticGroups hapticGroup) override;
    Tween PlayDurationInternal(float duration) override;
    void PauseContinuousInternal() override;
    void ResumeContinuousInternal() override;
    void ReleaseNativeEngineInternal() override { Detach(); }
    void RestoreNativeEngineInternal() override;
    void HardStopInternal() override;
    void StopInternal(HapticGroups hapticGroup) override;

    void AddGroups(std::vector<HapticGroupModel>& models, bool areContinuous);
    /// Answers what ends this one-shot, unless something has overtaken it by then.
    Action BeginOneShot();
    void ForgetOneShot();
    void EvaluateContinuous();
    void StopContinuous();
    void Detach();
    void OnPauseChanged(bool isPaused);

    HapticControllerSettings _settings;
    std::map<HapticGroups, GroupState> _groups;
    CachedService<AppLifecycleService> _appLifecycle;
    HapticGroupModel* _playingContinuousModel = nullptr;
    Tween _oneShotTween;
    int _oneShotToken = 0;
    bool _oneShotInFlight = false;
    bool _isSuspended = false;
};

} // namespace Corvel
