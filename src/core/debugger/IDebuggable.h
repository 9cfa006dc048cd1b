#pragma once

namespace Corvel {

class FieldGroup;

/// A section of the debug menu. Whatever implements it is also an Object. See docs/foundation.md.
class IDebuggable {
public:
    /// Appends the section's fields. Their callbacks may capture `this`: none runs once the section is destroyed.
    virtual void DrawDebuggerMenu(FieldGroup& group) = 0;

protected:
    ~IDebuggable() = default;
};

} // namespace Corvel
