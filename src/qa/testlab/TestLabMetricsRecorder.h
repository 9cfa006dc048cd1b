#pragma once

#include "core/services/CachedService.h"
#include "core/signals/GameMode.h"
#include "engine/scene/Component.h"
#include "qa/testlab/TestLabMetricsSession.h"

#include <string_view>

namespace Corvel {

class AutoRunController;

/// Measures how smoothly the game runs, one phase at a time ("menu" or "gameplay"), and writes each phase's frames and
/// figures as TESTLAB_PERF lines. There is at most one, kept across scenes while its switch is on. A gameplay phase
/// starts by itself with each match that automated play plays.
class TestLabMetricsRecorder final : public Component {
public:
    static constexpr std::string_view RecorderActiveKey = "Corvel.Performance.TestLabRecorder";
    static constexpr int LeastFramesForSummary = 10;

    static bool IsActive();
    static void SetActive(bool isActive);

    static void Create();
    static void Destroy();
    static void EnsureCreated();
    static bool Exists();
    static Handle<TestLabMetricsRecorder> Instance();

    static void StartMenuRecording();
    static void StopMenuRecording();
    static void FlushActiveRecording();

    void StartRecording(std::string context);
    void StopRecordingAndReport();
    const TestLabMetricsSession& Session() const { return _session; }

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnLateUpdate() override;

    void OnGameStarted(GameMode mode);
    void OnGameFinished(GameMode mode);

    TestLabMetricsSession _session;
    CachedService<AutoRunController> _autoRunController;
    std::string _graphicsApi;
    bool _skipNextFrame = false;
};

} // namespace Corvel
