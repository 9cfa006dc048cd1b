#pragma once

namespace Corvel {

class FieldGroup;
class VandorField;

/// The three sections that the debug menu has of its own. A field whose service is not loaded yet does nothing.
class BuiltInDebugSections {
public:
    static void DrawGeneral(FieldGroup& group);
    static void DrawCurrencies(FieldGroup& group);
    /// Answers the label of the running clock.
    static VandorField& DrawTime(FieldGroup& group);
};

} // namespace Corvel
