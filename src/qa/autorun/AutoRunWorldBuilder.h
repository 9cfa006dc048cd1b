#pragma once

/// Swaps the country for the round arena of an automated run, and back.
namespace Corvel::AutoRunWorldBuilder {

void BuildWorld(float playgroundRadius);
/// False while there is no camera to draw it with.
bool TryRefreshMinimap();
void RestoreWorld();

} // namespace Corvel::AutoRunWorldBuilder
