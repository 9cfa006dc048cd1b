#pragma once

#include "online/lockstep/core/ByteStream.h"

#include <optional>

namespace Corvel::Lockstep {

/// The kit reads no clock: whoever drives it says how much time has passed.
using Microseconds = std::int64_t;
inline constexpr Microseconds OneSecond = 1'000'000;

/// One end of a link between a client and the relay. Packets arrive whole, but may be lost, repeated or reordered.
class Transport {
public:
    virtual ~Transport() = default;

    virtual void Send(ByteView packet) = 0;
    /// The next packet that has arrived. Never waits.
    virtual std::optional<Bytes> Receive() = 0;
    virtual bool IsConnected() const = 0;
};

} // namespace Corvel::Lockstep
