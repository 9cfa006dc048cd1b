#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

/// The segments that a power draws along behind its player.
// TODO(powers): everything but what tunnels call
class Tail final : public Component {
public:
    bool IsRunning() const { return false; }
    void HideFast(float /*stepSeconds*/) {}
    void RevealAfterHide() {}
};

} // namespace Corvel
