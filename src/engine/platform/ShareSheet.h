#pragma once

#include <string>

namespace Corvel {

/// Hands a text to the player's other programs as a desktop can: onto the clipboard, where any program takes it, or
/// into a new mail of the player's mail program, through the desktop's opener.
class ShareSheet {
public:
    enum class Target { Clipboard, Mail };

    /// False when nothing took the text: there is no desktop to open a mail on. A mail carries the subject; the title
    /// names the sharing program where a desktop asks for one.
    static bool Share(const std::string& title, const std::string& subject, const std::string& text,
                      Target target = Target::Clipboard);
    /// The last text shared, for tests.
    static const std::string& LastShared();
    /// How many texts were shared in this run.
    static int SharedCount();
};

} // namespace Corvel
