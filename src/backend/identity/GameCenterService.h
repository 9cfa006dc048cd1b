#pragma once

#include "core/async/AsyncService.h"

namespace Corvel {

/// Would sign the player in to the platform's games account at start. No desktop has one, so it never does: it only
/// asks whether the first week holds that sign-in back, which decides nothing here.
class GameCenterService final : public AsyncService {
public:
    void OnServiceInitialize() override;

    /// How a platform that has one reports its sign-in.
    static void OnGameCenterAuthenticated(bool isAuthenticated);
};

} // namespace Corvel
