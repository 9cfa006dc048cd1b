#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// The timed round after a won match.
// TODO(meta/bonus): everything but what the match calls
class BonusGameController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    static bool IsEnabled() { return false; }
    static bool HideMinimap() { return false; }
    bool IsBonusGameOngoing() const { return false; }
    void StartBonusGame(const Action& finalCallback, int /*lastCompletedPercent*/) { finalCallback(); }
};

} // namespace Corvel
