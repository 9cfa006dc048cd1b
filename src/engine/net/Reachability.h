#pragma once

namespace Corvel {

/// Whether the network can be used. A server may run on this very machine, so a desktop always counts as online;
/// tests and the debug menu take it offline.
class Reachability {
public:
    static bool IsOnline();
    /// Lasts until the engine's shutdown.
    static void SetOnline(bool isOnline);
};

} // namespace Corvel
