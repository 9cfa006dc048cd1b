#pragma once

#include "core/services/IService.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"

namespace Corvel {

class PlayerTrailView;

/// Makes a new player's first match a gentle one.
// TODO(gameplay/arena): everything but what the match calls
class TutorialBotsManager final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool IsActive() const { return false; }
    int GetFixedBotCount() const { return 0; }
    bool ShouldUseQuickRespawn() const { return false; }
    void ReportPlayerHitOwnTrail(const Handle<PlayerTrailView>&) {}
    bool IsTutorialInUsa() const { return false; }
    Vector2 GetPlayerSpawnPosition() const { return {}; }
};

} // namespace Corvel
