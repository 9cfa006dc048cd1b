#pragma once

#include "core/async/AsyncLifetime.h"

namespace Corvel {

/// A plain object whose waits end when it is disposed.
class AsyncClass : public Object, public AsyncLifetime {};

/// A plain service whose waits end when its controller drops it.
class AsyncService : public AsyncClass, public IService {};

} // namespace Corvel
