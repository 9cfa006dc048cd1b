#include "engine/net/Reachability.h"

#include "engine/runtime/Engine.h"

#include <atomic>

namespace Corvel {
namespace {

std::atomic<bool> isReachable = true;

} // namespace

bool Reachability::IsOnline() {
    return isReachable;
}

void Reachability::SetOnline(bool isOnline) {
    isReachable = isOnline;
    Engine::AtShutdown([] { isReachable = true; });
}

} // namespace Corvel
