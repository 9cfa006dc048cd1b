#pragma once

#include "engine/object/Object.h"

#include <string>

namespace Corvel {

/// The mission that unlocks a rare skin.
// TODO(meta/missions): everything but what the match's screen calls
class RareSkinMission final : public Object {
public:
    std::string Description() const { return {}; }
};

} // namespace Corvel
