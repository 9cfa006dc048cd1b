#pragma once

#include "core/services/IService.h"
#include "engine/async/Task.h"
#include "engine/object/Object.h"

#include <optional>
#include <string>

namespace Corvel {

class Sprite;

/// A step of the XP road, as it is shown.
struct XPRoadStanding {
    Ref<Sprite> RankIcon;
    std::string StepName;
};

/// The player's way along the XP road.
// TODO(meta/missions): everything but what the profile calls
class XPRoadController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    /// Loads the road if need be. The current step, or else the first; nothing when the road has none.
    Task<std::optional<XPRoadStanding>> LoadStanding(CancellationToken) { co_return std::nullopt; }
};

} // namespace Corvel
