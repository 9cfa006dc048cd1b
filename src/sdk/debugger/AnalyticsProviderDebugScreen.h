#pragma once

#include "sdk/debugger/CustomDebugger.h"
#include "sdk/debugger/Screen.h"

#include <string>

namespace Corvel::Sdk::Debugger {

/// The SDK's own page of the debugger: how its start-up went, a test event for each provider, and the latest events.
class AnalyticsProviderDebugScreen final : public CustomDebugger {
public:
    bool ReSetupScreenOnShown() const override { return true; }
    std::string GetTitle() const override { return "Analytics"; }
    int GetOrderIndex() const override { return 100; }
    void SetupScreen(Screen& screen) override;
};

} // namespace Corvel::Sdk::Debugger
