#pragma once

namespace Corvel::Time {

/// In seconds. A longer frame slows the game down, in place of piling up fixed steps.
float LongestFrame();
void SetLongestFrame(float seconds);

} // namespace Corvel::Time
