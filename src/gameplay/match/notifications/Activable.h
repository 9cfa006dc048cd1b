#pragma once

#include "core/async/AsyncBehaviour.h"

namespace Corvel {

/// A widget of the match's screen that its owner switches on and off.
class Activable : public AsyncBehaviour {
public:
    virtual void Activate() {}
    virtual void Deactivate() {}
};

} // namespace Corvel
