#pragma once

#include <string>

namespace Corvel {

/// The calling thread's stack, for messages that must say where a misuse came from.
namespace CallStack {

/// One frame a line, innermost first, below the caller of this function and `skippedFrames` more. Names are
/// demangled where the binary exports them; otherwise a frame is its module and offset.
std::string Describe(int skippedFrames = 0);

} // namespace CallStack

} // namespace Corvel
