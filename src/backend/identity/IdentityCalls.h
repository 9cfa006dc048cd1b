#pragma once

#include "engine/object/Object.h"

#include <exception>

namespace Corvel::Backend {

class GrpcAccountClient;
class NakamaServer;

/// What the identity flows share around their calls.
namespace IdentityCalls {

// It throws `std::logic_error` until the server has readied the adapter.
Ref<GrpcAccountClient> GetAccountClient(const NakamaServer& server);

/// For a handler of failures: a call that the server's side cancelled goes on as any other cancellation does.
void PassOnCancellation(const std::exception_ptr& thrown);

} // namespace IdentityCalls

} // namespace Corvel::Backend
