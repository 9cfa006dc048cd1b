#pragma once

#include "backend/client/transport/CallInvoker.h"

#include <string>

namespace Corvel::Backend {

/// Opens gRPC channels. Its source is the one file of the game that knows the library.
class GrpcChannelFactory {
public:
    /// The address has a scheme; every channel is encrypted, and trusts the server by the fingerprint that the game
    /// knows for its address, or by the one that it shows first. Nothing is contacted before the first call.
    static Ref<Channel> CreateChannel(const std::string& serverUrl);
};

} // namespace Corvel::Backend
