#pragma once

#include "backend/client/transport/RpcError.h"
#include "engine/object/Object.h"

#include <exception>
#include <string_view>

namespace Corvel::Backend {

class GrpcAccountClient;
class NakamaServer;

/// What the identity flows share around their calls.
namespace IdentityCalls {

/// Until the game has signed in to a server, the adapter is not ready: a call through it would never reach one, and
/// this throws what a call to an unreachable server does, an `RpcError` with the status Unavailable.
Ref<GrpcAccountClient> GetAccountClient(const NakamaServer& server);

/// The error of a call that could not go out because the game is not connected to a server.
RpcError NotConnected(std::string_view detail);

/// For a handler of failures: a call that the server's side cancelled goes on as any other cancellation does.
void PassOnCancellation(const std::exception_ptr& thrown);

} // namespace IdentityCalls

} // namespace Corvel::Backend
