#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

#include <string_view>

namespace Corvel {

class IGameModeController;

/// Recognises a launch by an automated device lab and then plays a fixed, unattended session: it stages the scenario's
/// configuration, switches automated play and the metrics recorder on, and once home is up it measures the menu and
/// an automated match three times over, then restores the preferences and closes the game. The lab reads the results
/// from the log, which a lab run also copies to TestLab/testlab.log in the save folder.
class FirebaseTestLabBridge {
public:
    static constexpr std::string_view TestLoopAction = "com.google.intent.action.TEST_LOOP";
    static constexpr int MenuRecordingMs = 20000;
    static constexpr float GameplaySeconds = 50.f;
    static constexpr int Repeats = 3;
    static constexpr int GameplayPollMs = 250;
    static constexpr int SettleMs = 500;
    static constexpr int BetweenRepeatsMs = 3000;
    static constexpr int BeforeFinishMs = 2000;

    /// Before the first scene loads.
    static void Initialize();

    static bool IsTestLabRun();
    /// At least 1 in a lab run, else -1.
    static int ScenarioNumber();

    /// Whether the launch asks for the lab's game loop, with its scenario, or -1.
    static bool DetectTestLoopIntent(int& scenarioNumber);

private:
    static void OnGameModeLoaded(const Handle<IGameModeController>& controller);
    static Task<> RunSession(CancellationToken token);
    static void FinishActivity();
};

} // namespace Corvel
