#pragma once

#include "sdk/debugger/CustomDebugger.h"

#include <string>

namespace Corvel {

/// The game's page of the debugger: a search box over the blocks of every section.
class DebuggerMenu final : public Sdk::Debugger::CustomDebugger {
public:
    std::string GetTitle() const override { return "Vandor Debugger"; }
    int GetOrderIndex() const override { return -99; }
    /// After a soft restart there is a new host, which has yet to meet this page.
    bool ReSetupScreenOnShown() const override;
    void SetupScreen(Sdk::Debugger::Screen& screen) override;

    void Redraw();
    bool IsShown() const;

private:
    void OnSearchTextChanged(const std::string& searchText);

    Handle<Sdk::Debugger::Screen> _screen;
    std::string _searchText;
};

} // namespace Corvel
