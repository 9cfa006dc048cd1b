#pragma once

#include "core/async/AsyncLifetime.h"
#include "core/async/VandorBehaviour.h"

namespace Corvel {

/// A component that is disposed, and whose waits end, when it is destroyed.
class AsyncBehaviour : public VandorBehaviour, public AsyncLifetime {
private:
    void OnRelease() final { Dispose(); }
};

} // namespace Corvel
