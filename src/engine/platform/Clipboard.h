#pragma once

#include <string>

namespace Corvel {

/// The desktop's text clipboard. Without a display it lasts only for this process.
class Clipboard {
public:
    static std::string Text();
    static void SetText(const std::string& text);
};

} // namespace Corvel
