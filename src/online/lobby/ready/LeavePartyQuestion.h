#pragma once

#include "engine/async/Cancellation.h"
#include "engine/object/Object.h"

namespace Corvel {

/// Asks a player whose friends are still in the party's room whether to leave them, and leaves only on that answer;
/// alone, the player leaves at once. Escape, like Enter, stays: only a deliberate press of "Leave" leaves.
void AskBeforeLeavingTheParty(const Object& asker, CancellationToken token, Action leave);

} // namespace Corvel
