#pragma once

#include <string>

namespace Corvel {

/// Hands a text to the player's other programs. A desktop has no share sheet, so the text goes onto the clipboard,
/// where any program can take it.
class ShareSheet {
public:
    /// Answers once the text is handed over.
    static void Share(const std::string& title, const std::string& subject, const std::string& text);
    /// The last text shared, for tests.
    static const std::string& LastShared();
};

} // namespace Corvel
