#pragma once

#include <string>

namespace Corvel {

/// What draws the game: the graphics interface and the chip behind it, as the driver names them. Both are empty
/// until a surface is made.
class GraphicsInfo {
public:
    /// Such as "OpenGL ES 3.2".
    static const std::string& ApiName();
    /// Such as "llvmpipe (LLVM 15.0.6, 256 bits)".
    static const std::string& DeviceName();

    /// Reads both from the current context.
    static void Capture();
};

} // namespace Corvel
