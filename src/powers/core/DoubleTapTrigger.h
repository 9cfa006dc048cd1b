#pragma once

#include "engine/input/Key.h"
#include "powers/core/IPowersTrigger.h"

namespace Corvel {

class IPlayer;

/// Fires on the second of two quick taps, or on the power's key (a pad's X).
class DoubleTapTrigger final : public Object, public IPowersTrigger {
public:
    static constexpr float DoubleTapSeconds = 0.5f;
    static constexpr Key PowerKey = Key::E;

    PowersTriggerType TriggerType() const override { return PowersTriggerType::DoubleTap; }
    void Initialize(CharacterController& character) override;
    bool IsActivated() override;

private:
    Handle<IPlayer> _player;
    /// Unscaled seconds of the arming tap.
    float _chargeLastTapTime = 0.f;
};

} // namespace Corvel
