#pragma once

#include "engine/object/Event.h"

#include <string>
#include <vector>

namespace Corvel::Backend {

/// Why the game's server turned it away, so that the game plays offline.
enum class ServerTroubleKind {
    /// The server that comes with the game did not start.
    DidNotStart,
    /// Its data is damaged: it did not start on it, or answered that it is.
    DamagedData,
    /// It shows another certificate than the one that the game knows it by.
    UnknownCertificate,
    /// Its data was written by a newer server, which a newer release of the game came with: it did not start on it.
    NewerData,
    /// The disk that holds its data is full: it did not start, and the data is as it was.
    FullDisk,
    /// A server that the player chose, a friend's, has not answered once in this run.
    NoAnswer,
};

struct ServerTroubleReport {
    ServerTroubleKind Kind;
    /// "host:port" of the server, when the game reached one.
    std::string Target;
};

/// Each kind of trouble once in a run, however often the calls that meet it are tried again. Main thread.
class ServerTrouble {
public:
    /// True at the first report of its kind.
    static bool Report(ServerTroubleKind kind, std::string target = {});

    /// Raised at the first report of each kind.
    static Event<ServerTroubleReport>& Reported();
    /// What was reported and not yet taken, in order: each report is told to the player once.
    static std::vector<ServerTroubleReport> TakeUntold();
    /// Everything reported in this run, in order, told or not.
    static const std::vector<ServerTroubleReport>& SoFar();
};

} // namespace Corvel::Backend
