#pragma once

#include <string_view>

namespace Corvel::Server {

/// The process's open files, which every connection costs one of. Each listener keeps a reserve of them free, so that
/// a flood of connections is refused at the door instead of starving what serves the connections already taken: the
/// database's files, the library's own, the other listener's.
namespace Descriptors {

/// Raises the soft limit of open files to the hard one, which the system lets any process take; the limit now.
int RaiseLimit();

/// The soft limit.
int Limit();

/// How many of them stay free below the limit for all but new connections.
int Reserve();

/// Whether a connection just accepted may stay, with its descriptor open: false when that leaves less than the
/// reserve free. Cheap enough for every accept: it counts the open files now and then, and each accept between; it
/// refuses only on a count of them, so that a flood of short connections never refuses for the files they once held.
bool HaveRoom();

/// A connection that `HaveRoom` let stay has closed its descriptor. A listener that says so keeps the estimate close
/// between counts, so that its churn costs no count; one that does not is seen at the next count.
void Closed();

/// Says in the log that the listener refuses connections, and why: once, and again only after a quiet minute.
void SayRefused(std::string_view listener, std::string_view why);

} // namespace Descriptors
} // namespace Corvel::Server
