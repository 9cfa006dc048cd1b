#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/object/Event.h"

namespace Corvel {

/// Debug switches for the local player. All but the forced respawn are kept from launch to launch.
class PlayerDebugger final : public Object, public IService, public IDebuggable {
public:
    /// Whether it is invincible, and whether without its shield.
    Event<bool, bool> OnPlayerInvincibilityChanged;

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    bool PlayerInvincible() const { return _playerInvincible; }
    bool PlayerInvincibleSilent() const { return _playerInvincibleSilent; }
    bool ForceNewRespawn() const { return _forceNewRespawn; }
    bool IgnoreAllowOwnTrailHit() const { return _ignoreAllowOwnTrailHit; }

    /// For this launch only.
    void SetDebugInvincibility(bool debugInvincible, bool silent);

private:
    bool _playerInvincible = false;
    bool _playerInvincibleSilent = false;
    bool _forceNewRespawn = false;
    bool _ignoreAllowOwnTrailHit = false;
};

} // namespace Corvel
