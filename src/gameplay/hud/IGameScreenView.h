#pragma once

#include "engine/scene/Node.h"

namespace Corvel {

/// A screen over a match, of whichever mode.
class IGameScreenView {
public:
    /// Where the countdown to a break stands.
    virtual Handle<Node> BreaktimeClock() const = 0;

protected:
    ~IGameScreenView() = default;
};

} // namespace Corvel
