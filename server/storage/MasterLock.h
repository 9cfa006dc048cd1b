#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvel::Server {

class Call;

/// Which installation may write the caller's synced objects, and which one is synchronising to become that one.
struct MasterLock {
    /// A synchronisation past its deadline reads as none.
    static MasterLock Load(Call& call);

    void BeginSync(Call& call, std::string_view installationId);
    /// Ends the synchronisation, and makes its installation the master.
    void CompleteSync(Call& call);

    std::string Master;
    std::string Syncing;
    int64_t Deadline = 0;
};

} // namespace Corvel::Server
