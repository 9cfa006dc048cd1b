#pragma once

#include "engine/object/Object.h"

#include <functional>

namespace Corvel {

class IPlayer;

/// Whether a power's effect on its owner may show: the power is on, the owner is neither hidden (in a pump tower, or
/// dead) nor jumping, and a bot's skin is in the camera's view. It tells its power when the answer changes.
class OwnerEffectVisibility {
public:
    /// Listens to the owner for `subscriber`, which outlives the subscriptions or calls `Unbind`.
    void Bind(IPlayer& owner, Object& subscriber, std::function<void()> onChanged);
    void Unbind(IPlayer& owner, const Object& subscriber) const;

    bool Visible() const { return _powerIsVisible && _playerIsVisible && _skinIsVisible; }

    void SetPowerVisible(bool visible);
    void SetHiddenByEvent(bool hidden);
    void SetSkinVisible(bool visible);
    /// Every frame while the power is on: notices jumps.
    void ApplyPlayerVisible();

private:
    void Changed() const;

    const IPlayer* _owner = nullptr;
    std::function<void()> _onChanged;
    bool _powerIsVisible = false;
    bool _playerIsVisible = false;
    bool _playerHiddenByEvent = false;
    bool _skinIsVisible = true;
};

} // namespace Corvel
