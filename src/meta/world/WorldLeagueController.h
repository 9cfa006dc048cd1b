#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// The league of crowns.
// TODO(meta/world): everything but what territory calls
class WorldLeagueController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    static bool UserEnrolled() { return false; }
    int CurrentLevelShapeIndex() const { return 0; }
};

} // namespace Corvel
