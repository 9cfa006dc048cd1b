#pragma once

#include "engine/object/Object.h"
#include "sdk/tracking/performance/FrameCounter.h"

#include <map>
#include <string>

namespace Corvel::Sdk {

/// Measures the frames between a start and a stop with the same key, and reports them with the machine's state.
class CustomPerformanceTrackingManager {
public:
    void StartTracking(const std::string& key);
    void StopTracking(const std::string& key);

private:
    std::map<std::string, Ref<FrameCounter>> _activeFrameCounters;
};

/// The same from the start of one scene to that of the next.
class SceneBasedPerformanceTrackingManager {
public:
    void StartSceneTracking(std::string sceneName);
    void StopSceneTracking();

private:
    Ref<FrameCounter> _frameCounter;
    std::string _currentSceneName;
};

} // namespace Corvel::Sdk
