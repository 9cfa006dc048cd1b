#pragma once

#include "backend/client/records/ResolverRegistry.h"
#include "engine/async/Task.h"

#include <string>

namespace Corvel::Backend {

enum class UpdateCheckAction { Force, Recommend, None };
enum class UpdateCheckResolution { Proceed, Block };

struct UpdateCheckResponse {
    std::string UpdateUrl;
    UpdateCheckAction Action = UpdateCheckAction::Force;
};

/// Shows the game's update wall. Whatever implements it is also an Object.
class IUpdateCheckResolver {
public:
    /// The answer counts only for a recommended update.
    virtual Task<UpdateCheckResolution> Resolve(UpdateCheckResponse response, CancellationToken token) = 0;
    /// Takes down the wall of a forced update that the server has lifted since the start that kept its answer.
    virtual void Lift() = 0;

protected:
    ~IUpdateCheckResolver() = default;
};

using UpdateCheckResolverRegistry = ResolverRegistry<IUpdateCheckResolver>;

} // namespace Corvel::Backend
