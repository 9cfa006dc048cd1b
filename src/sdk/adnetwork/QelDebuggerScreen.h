#pragma once

#include "sdk/debugger/CustomDebugger.h"

namespace Corvel::Sdk::Qel {

/// The ad network's page of the debugger.
class QelDebuggerScreen final : public Debugger::CustomDebugger {
public:
    bool ReSetupScreenOnShown() const override { return true; }
    std::string GetTitle() const override { return "Qel Debugger"; }
    int GetOrderIndex() const override { return 0; }
    void SetupScreen(Debugger::Screen& screen) override;
};

} // namespace Corvel::Sdk::Qel
