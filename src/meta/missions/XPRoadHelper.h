#pragma once

namespace Corvel {

/// Questions about the XP road.
// TODO(meta/missions): everything but what the player calls
class XPRoadHelper {
public:
    static bool IsXPRoadEnabled() { return false; }
};

} // namespace Corvel
