#pragma once

#include "engine/async/Task.h"

#include <functional>
#include <map>
#include <string>

namespace Corvel::Sdk {

using QxParams = std::map<std::string, std::string>;

/// Gathers the facts by which servers sort this player into segments: the SDK's own, then those of each generator.
class QxParamsBridge {
public:
    /// Generators last until the engine's shutdown. A later value replaces an earlier one; a failure is logged and
    /// skipped.
    static void AddGenerator(std::function<QxParams()> generator);
    static void AddAsyncGenerator(std::function<Task<QxParams>()> generator);

    /// Without the asynchronous generators.
    static QxParams GetQxParams();
    static Task<QxParams> GetQxParamsAsync();
};

} // namespace Corvel::Sdk
