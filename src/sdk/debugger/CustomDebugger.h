#pragma once

#include "engine/object/Object.h"

#include <string>

namespace Corvel::Sdk::Debugger {

class Screen;

/// What fills one page of the debugger. Announce it with `DebuggerCanvas::Register`.
class CustomDebugger : public Object {
public:
    /// When true, the page is emptied and set up again as it is shown.
    virtual bool ReSetupScreenOnShown() const { return false; }
    virtual std::string GetTitle() const = 0;
    /// Lower ones come first.
    virtual int GetOrderIndex() const = 0;
    virtual void SetupScreen(Screen& screen) = 0;
};

} // namespace Corvel::Sdk::Debugger
