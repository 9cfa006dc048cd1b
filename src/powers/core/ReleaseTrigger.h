#pragma once

#include "powers/core/IPowersTrigger.h"

namespace Corvel {

class IPlayer;

/// Fires when the finger leaves the screen.
class ReleaseTrigger final : public Object, public IPowersTrigger {
public:
    PowersTriggerType TriggerType() const override { return PowersTriggerType::Release; }
    void Initialize(CharacterController& character) override;
    bool IsActivated() override;
    void Dispose() override;

private:
    void OnGamePausedResumed(bool isPaused);

    Handle<IPlayer> _player;
    /// The touch that closes a pause must not fire.
    bool _inputHold = false;
};

} // namespace Corvel
