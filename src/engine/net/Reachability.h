#pragma once

#include <string_view>

namespace Corvel {

/// Whether the network can be used. The game follows the desktop's network monitor and the answers of its own
/// server: a server on this very machine is reachable without a network, and one that stops answering counts as
/// unreachable until it answers again. Test equipment, which follows neither, counts as online; tests and the debug
/// menu take it offline.
class Reachability {
public:
    static bool IsOnline();
    /// Whether the machine has a network, or needs none for a server on this very machine, whether or not the server
    /// answers: what plays without the server goes on when it alone has gone.
    static bool HasNetwork();
    /// Both answers, until the engine's shutdown.
    static void SetOnline(bool isOnline);

    /// From now on the answer follows the desktop and the server, or no longer does. For the process, across
    /// restarts of the game.
    static void FollowDesktop(bool isFollowing = true);
    /// The server's address, such as http://127.0.0.1:7350.
    static void SetServiceAddress(std::string_view url);
    /// Any answer of the server, an error included, shows it can be reached.
    static void ReportServiceAnswered();
    /// The server could not be reached at all.
    static void ReportServiceUnreachable();
};

} // namespace Corvel
