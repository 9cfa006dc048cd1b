/*
 * Builds the analytics page from top to bottom: start-up status, a block for each of two
 * providers, then the event log. The time row rewrites itself on each update, and the provider
 * rows follow the event logger's state changes. The other labels show what was read during set-up,
 * which is repeated whenever the page is shown.
 */
#include "sdk/debugger/AnalyticsProviderDebugScreen.h"

#include "core/time/TrustedTime.h"
#include "engine/data/DateTime.h"
#include "engine/data/Enum.h"
#include "engine/object/Object.h"
#include "engine/scene/Component.h"
#include "sdk/QuorvinTallix.h"
#include "sdk/core/diagnostics/QuorvinLog.h"
#include "sdk/core/utils/Extensions.h"
#include "sdk/debugger/DebugWidgets.h"
#include "sdk/debugger/DebuggerCanvas.h"
#include "sdk/remoteconfig/DravelManager.h"
#include "sdk/tracking/AnalyticsEventLogger.h"
#include "sdk/tracking/AnalyticsSessionManager.h"
#include "sdk/tracking/AnalyticsUserIdHelper.h"
#include "sdk/tracking/EventProperties.h"

#include <vector>

namespace Corvel::Sdk::Debugger {
namespace {

constexpr std::size_t EventsListed = 30;
constexpr std::size_t MessageBytesShown = 60;

/// Keeps a row showing the trusted time.
class DebugVisualizer final : public Component {
public:
    explicit DebugVisualizer(DebugTextPair& row) : _row(row) {}

private:
    void OnUpdate() override {
        _row->SetValue(DateTime::FromUnixSeconds(TrustedTime::Timestamp()).ToString("yyyy-MM-dd HH:mm:ss"));
    }

    Handle<DebugTextPair> _row;
};

void AddStatus(Screen& screen) {
    DebugTextPair& time = screen.Label("Trusted time", "-");
    // The component sits on the row's own node, so the two go together when the page is emptied.
    time.Owner().Add<DebugVisualizer>(time);
    screen.Label("User", AnalyticsUserIdHelper::GetUserId());
    screen.Label("Session", std::to_string(AnalyticsSessionManager::Instance().GetSessionInfo().count));
    screen.Label("Configuration", Extensions::TruncateToBytes(DravelManager::LastInitMessage(), MessageBytesShown));
    // Switching this off sets the level to Error, whatever it was before.
    screen.Toggle("Log everything", QuorvinLog::IsDebugLogsEnabled(),
                  [](bool isOn) { QuorvinLog::SetLogLevel(isOn ? QuorvinLogLevel::Log : QuorvinLogLevel::Error); });
    screen.Button("Privacy settings", [] {
        DebuggerCanvas::Instance().Close();
        QuorvinTallix::ShowGDPRSettings();
    });
}

void AddProvider(Screen& screen, AnalyticsProvider provider) {
    const std::string name = Enum::Name(provider);
    DebugTextPair& state = screen.Label(name, "No event yet");
    // The handler holds a plain reference to the row, which must outlive it; the row itself is
    // passed as the subscriber.
    AnalyticsEventLogger::GetInstance().OnAnalyticsEventStateChanged.Subscribe(
        &state, [&state, name](const DebugAnalyticsLog& entry) {
            // The event covers all providers, so entries are told apart by name. WrapperName must
            // equal the enum's name, or the row stays at "No event yet".
            if (entry.WrapperName == name) {
                state.SetValue(Enum::Name(entry.StateEnum));
            }
        });
    screen.Button("Test " + name, [&screen, provider] {
        // Recording goes on before the test event is sent, so that the event falls within it. The
        // refresh then makes the "Record events" toggle show the change that was made behind its
        // back.
        AnalyticsEventLogger::GetInstance().SetAnalyticsEventRecording(true);
        screen.RefreshWidgets();
        QuorvinTallix::TrackCustomEvent("debugger_test", {}, {}, {provider});
    });
}

void AddEventLog(Screen& screen) {
    AnalyticsEventLogger& logger = AnalyticsEventLogger::GetInstance();
    screen.Toggle(
        "Record events", logger.IsRecordingEvents(), [&logger](bool isOn) { logger.SetAnalyticsEventRecording(isOn); },
        [&logger] { return logger.IsRecordingEvents(); });
    screen.Toggle("Record from the launch", AnalyticsEventLogger::IsRecordingAtStartup(),
                  AnalyticsEventLogger::SetRecordingAtStartup);
    screen.OpenFoldout("Latest events", /*opened=*/true);
    const std::vector<DebugAnalyticsLog> entries = logger.GetLocalAnalyticsLog();
    // Goes from the back of the log and stops after 30: of 45 entries it lists the 45th down to
    // the 16th. Later events appear when the page is next set up.
    for (const DebugAnalyticsLog& entry : entries | std::views::reverse | std::views::take(EventsListed)) {
        screen.Label(entry.EventName, Enum::Name(entry.StateEnum));
    }
    screen.CloseFoldout();
}

} // namespace

void AnalyticsProviderDebugScreen::SetupScreen(Screen& screen) {
    AddStatus(screen);
    AddProvider(screen, AnalyticsProvider::QuorvinAnalytics);
    AddProvider(screen, AnalyticsProvider::FirebaseAnalytics);
    AddEventLog(screen);
}

} // namespace Corvel::Sdk::Debugger
