#pragma once

#include "online/lockstep/session/Protocol.h"

namespace Corvel::Lockstep {

/// All that it takes to play a session again, and the checksums that show that it came out the same.
struct ReplayRecord {
    SessionConfig Session;
    Bytes RuntimeConfig;
    /// The snapshot that the session started from; empty when it started from the beginning.
    Bytes InitialFrame;
    std::vector<TickInput> Ticks;
    std::vector<Protocol::ChecksumReport> Checksums;

    Bytes Encode() const;
    /// Throws a SimulationError for damaged data.
    static ReplayRecord Decode(ByteView bytes);
};

} // namespace Corvel::Lockstep
