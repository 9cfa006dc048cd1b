#pragma once

namespace Corvel {

/// Stops drawing the chapter's scene and the chapter overlay while an opaque screen covers them, and draws them again
/// once it has gone.
class ChaptersOpaqueUiSuspend {
public:
    static void Suspend();
    static void Resume();
};

} // namespace Corvel
