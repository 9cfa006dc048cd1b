#pragma once

namespace Corvel {

/// Stops drawing the chapter's scene while something opaque covers it.
// TODO(meta/chapters): everything
class ChaptersOpaqueUiSuspend {
public:
    static void Suspend() {}
    static void Resume() {}
};

} // namespace Corvel
