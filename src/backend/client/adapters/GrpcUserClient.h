#pragma once

#include "backend/client/transport/NakamaServer.h"

#include <string>

namespace Corvel::Backend {

/// Tells the modules who is signed in. It makes no call.
class GrpcUserClient final : public NakamaClientBase {
public:
    std::string UserId() const { return IsReady() ? Server().UserId() : ""; }
};

/// The place of the remote configuration's service, which the game does not call.
class GrpcDravelClient final : public NakamaClientBase {};

} // namespace Corvel::Backend
