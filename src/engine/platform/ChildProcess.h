#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

/// Programs that the game starts: the desktop's opener, the user's service manager. Each runs with its arguments as
/// they are given, through no shell, reads nothing of the game's input, and inherits none of its other descriptors.
/// Those include the pipe whose end tells the game's own server to stop: a browser that an opener starts lives on
/// after the game, and must not keep that server running, nor hold the game's files.
class ChildProcess {
public:
    /// The started program's id, or nothing when it could not be started. The first argument names the program, found
    /// on PATH.
    static std::optional<pid_t> Start(std::vector<std::string> arguments);
    /// Whether the program has ended, and then whether it succeeded: nothing while it runs on. One that another part of
    /// the process has reaped already counts as succeeded.
    static std::optional<bool> HasEnded(pid_t child);
    /// Waits for the program's end: whether it succeeded.
    static bool Wait(pid_t child);
};

} // namespace Corvel
