#pragma once

/// The game as a whole, for whoever runs the loop: the window or the driver.
namespace Corvel::Game {

/// Loads the first scene. Engine::Shutdown ends the game, after which it can be started again.
void Start();

} // namespace Corvel::Game
