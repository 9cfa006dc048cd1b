#pragma once

#include "backend/client/transport/CallInvoker.h"

#include <string>

namespace Corvel::Backend {

/// Opens gRPC channels. Its source is the one file of the game that knows the library.
class GrpcChannelFactory {
public:
    /// The address has a scheme, and anything but "http://" is encrypted. Nothing is contacted before the first call.
    static Ref<Channel> CreateChannel(const std::string& serverUrl);
};

} // namespace Corvel::Backend
