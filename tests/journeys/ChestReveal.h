#pragma once

namespace Corvel {

class Driver;

/// Opens the skin chest that stands over the screen and leaves its reveal by its Continue button, as a player
/// would. Fails the test when no such chest shows within a few seconds.
void LeaveSkinReveal(Driver& game);

} // namespace Corvel
