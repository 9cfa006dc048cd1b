/*
 * Ties a callback to its owner when built, and runs it under Log::Guard from a local shared copy
 * that outlasts reassignment.
 */
#include "engine/tween/OwnedCall.h"

#include "engine/runtime/Log.h"

#include <utility>

namespace Corvel {

OwnedCall::OwnedCall(const Object* owner, Action call) {
    if (call) {
        _call = std::make_shared<Action>(owner ? Action(WhileAlive(owner, std::move(call))) : std::move(call));
    }
}

void OwnedCall::operator()() const {
    if (const auto call = _call) {
        Log::Guard(*call);
    }
}

} // namespace Corvel
