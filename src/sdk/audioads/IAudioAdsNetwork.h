#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Event.h"

#include <string>

namespace Corvel::Sdk {

enum class AudioAdState {
    Disabled,
    ShowingAd,
    PositionConfigMissing,
    LoadingAd,
    TooEarly,
    Ready,
    Misconfigured,
    SilentOrBelowVolumeThreshold
};

/// Where the mark of a playing audio ad sits.
class IAudioAdPositionBehaviour {
public:
    virtual bool IsActiveAndEnabled() const = 0;
    virtual Vector2 GetPercentPosition() const = 0;

protected:
    ~IAudioAdPositionBehaviour() = default;
};

/// An outside service that plays short sound ads during a match. None exists for a desktop.
class IAudioAdsNetwork : public Object {
public:
    Event<> UserSkipTriggered;
    Event<> AudioAdFailed;
    Event<> AudioAdShown;
    Event<> AudioAdClosed;

    /// In lower case.
    virtual std::string Name() const = 0;
    virtual void Initialize(bool consent, bool isCcpaApplicable) = 0;
    virtual void OnApplicationPause(bool paused) = 0;
    virtual AudioAdState GetState() const = 0;
    virtual bool ShowAudioAd(const IAudioAdPositionBehaviour& position) = 0;
    virtual void CloseAudioAd() = 0;
    virtual bool IsShowingAd() const = 0;
    virtual void OnFullscreenAdShow() = 0;
    virtual double GetLoadedCpm() const = 0;
};

} // namespace Corvel::Sdk
