#pragma once

#include "server/core/Database.h"
#include "server/core/Options.h"
#include "server/core/Settings.h"
#include "server/core/Standing.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvel::Server {

class PresenceBoard;

/// What all calls share.
struct Resources {
    const Options& Host;
    const Settings& Config;
    Database& Db;
    PresenceBoard& Presence;
    /// What the server has seen of who asks, which the bounds that a crowd can fill ask.
    Standing& Standings;
};

/// One call in progress: its caller, its time, and the transaction that makes it all or nothing.
class Call : public Resources {
public:
    /// A call that reads may become a writer at its first write (see `Database::Stale`).
    explicit Call(const Resources& resources, Intent intent = Intent::Write);

    /// Keeps what was written so far, even if the call is then refused.
    void KeepWrites();

    /// Keeps what was written so far and lets other calls write while `work` runs; then goes on as a writer. Rows read
    /// before it may be stale.
    template <class Work>
    auto Unlocked(Work work) {
        _transaction.Commit();
        auto result = work();
        _transaction.Resume();
        return result;
    }

    /// Keeps what was written so far and goes on as a reader that sees it, beside the writers that come after: for a
    /// call whose writes are done and whose reading is not. Only on a shared database, where every statement waits for
    /// the network.
    void ReadOn();

    void Commit() { _transaction.Commit(); }

private:
    Transaction _transaction;

public:
    /// Unix seconds, read once the call has the database.
    const int64_t Now;
    /// Empty unless the method requires a session.
    std::string UserId;
    /// The standing of `UserId`, as it was checked when its session was: what every bound that the call meets reads,
    /// so that an account whose level the standing's memory had no room for is still taken at its level.
    Standing::Level Level = Standing::Level::None;
    std::string_view Peer;
};

} // namespace Corvel::Server
