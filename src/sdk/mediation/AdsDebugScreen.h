#pragma once

#include "sdk/debugger/CustomDebugger.h"

namespace Corvel::Sdk {

/// The debugger's page of ads: their states and their pacing.
class AdsDebugScreen final : public Debugger::CustomDebugger {
public:
    bool ReSetupScreenOnShown() const override { return true; }
    std::string GetTitle() const override { return "Ads"; }
    int GetOrderIndex() const override { return 90; }
    void SetupScreen(Debugger::Screen& screen) override;
};

} // namespace Corvel::Sdk
