#pragma once

namespace Corvel {

/// Brings the offline game back when home is asked for without its scene.
class HomeSceneRecovery {
public:
    static bool NeedsRecovery();
    /// Loading that scene opens home again.
    static void Request();
};

} // namespace Corvel
