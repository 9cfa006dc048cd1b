#pragma once

#include "backend/client/transport/CallInvoker.h"

#include <absl/base/internal/sysinfo.h>

#include <string>

namespace Corvel::Backend {

/// Opens gRPC channels. Its source is the one file of the game that knows the library.
class GrpcChannelFactory {
public:
    /// The address has a scheme; every channel is encrypted, and trusts the server by the fingerprint that the game
    /// knows for its address, or by the one that it shows first. Nothing is contacted before the first call.
    static Ref<Channel> CreateChannel(const std::string& serverUrl);

    /// What the library needs of the process before its first channel, which `CreateChannel` sees to; for a program
    /// that opens gRPC channels of its own too.
    static void PrepareProcess() {
        // The first time that one of abseil's mutexes waits, abseil reads the processor's frequency from a file that
        // many machines lack, which leaves errno at ENOENT; gRPC reads the errno of a connect under way only after
        // taking such a mutex. A connect that waited there failed at once as "No such file or directory", and its
        // channel refused every call for its reconnection delay. Read once here, it is never read again.
        static const double frequency = absl::base_internal::NominalCPUFrequency();
        (void)frequency;
    }
};

} // namespace Corvel::Backend
