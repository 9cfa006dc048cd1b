/*
 * Starts the web view's warm-up one frame after waking, and mirrors the pause state into the crash
 * reports.
 */
#include "core/lifecycle/AndroidWebViewCrashFixer.h"

#include "engine/data/Strings.h"
#include "engine/platform/SystemUi.h"
#include "engine/scene/Scenes.h"
#include "sdk/QuorvinTallix.h"

namespace Corvel {

void AndroidWebViewCrashFixer::OnWake() {
    Scenes::KeepAcrossScenes(Owner());
    WarmUpAsync(LifetimeToken()).Forget();
}

void AndroidWebViewCrashFixer::OnApplicationPause(bool paused) {
    const std::string state = Strings::FromBool(paused);
    Sdk::QuorvinTallix::SetCrashReportingCustomData("IsAppPaused", state);
    Sdk::QuorvinTallix::LogCrashReportingMessage("Set app pause " + state);
}

Task<> AndroidWebViewCrashFixer::WarmUpAsync(CancellationToken token) {
    // The wait carries the component's lifetime token, so that its end can cancel the warm-up
    // before it begins.
    co_await NextFrame(std::move(token));
    SystemUi::WarmUpWebView();
}

} // namespace Corvel
