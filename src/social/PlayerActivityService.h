#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <string>

namespace Corvel {

struct PlayerActivityStatus {
    static PlayerActivityStatus CreateOnline() { return {}; }
    static PlayerActivityStatus CreatePlaying(const std::string& /*roomId*/, const std::string& /*mode*/) { return {}; }
};

/// Tells friends what the player is doing.
// TODO(social): everything but what the match calls
class PlayerActivityService final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void SetStatus(const PlayerActivityStatus&) {}
};

} // namespace Corvel
