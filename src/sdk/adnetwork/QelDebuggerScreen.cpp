/*
 * Builds the debugger's page for the ad network. Each toggle both saves its switch and passes it
 * to the library, so a change works at once and again at the next start.
 */
#include "sdk/adnetwork/QelDebuggerScreen.h"

#include "engine/platform/Clipboard.h"
#include "sdk/adnetwork/QelSdk.h"
#include "sdk/debugger/Screen.h"

namespace Corvel::Sdk::Qel {

void QelDebuggerScreen::SetupScreen(Debugger::Screen& screen) {
    screen.Label("Status");
    // Read while the page is built; the page is set up again whenever it is shown, which keeps the
    // answer current.
    screen.Label("Qel Initialized", QelSdk::IsSdkInitialized() ? "Yes" : "No");
    screen.Label("Debug Settings");
    screen.Toggle("Enable Test Ads", QelPreferences::IsTestAdsEnabled(), [](bool isOn) {
        QelPreferences::SetTestAdsEnabled(isOn);
        QelSdk::SetTestAdsEnabled(isOn);
    });
    screen.Toggle("Enable Debug Mode", QelPreferences::IsDebugModeEnabled(), [](bool isOn) {
        QelPreferences::SetDebugModeEnabled(isOn);
        QelSdk::SetDebugModeEnabled(isOn);
    });
    screen.Button("Copy SDK Info", [] {
        // Without a report the clipboard keeps what it had.
        if (const auto report = QelSdk::LogSdkStateSnapshot()) {
            Clipboard::SetText(*report);
        }
    });
}

} // namespace Corvel::Sdk::Qel
