#pragma once

namespace Corvel {

class FieldGroup;

/// A section of the debug menu.
class IDebuggable {
public:
    virtual void DrawDebuggerMenu(FieldGroup& group) = 0;

protected:
    ~IDebuggable() = default;
};

} // namespace Corvel
