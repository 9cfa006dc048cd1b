/*
 * Combines three conditions, on the power, the player and the skin, into one answer. Events from
 * the owner and its skin change the flags, while jumps are polled through ApplyPlayerVisible. Each
 * change calls back to the power, which then reads Visible.
 */
#include "powers/speed/OwnerEffectVisibility.h"

#include "gameplay/match/player/IPlayer.h"
#include "skins/view/SkinView.h"

namespace Corvel {

void OwnerEffectVisibility::Bind(IPlayer& owner, Object& subscriber, std::function<void()> onChanged) {
    _owner = &owner;
    _onChanged = std::move(onChanged);
    // The subscriptions capture this, so the object must stay at its address until Unbind.
    owner.Hidden.Subscribe(&subscriber, [this](bool hidden) { SetHiddenByEvent(hidden); });
    const Handle<SkinView> skin = owner.GetSkinView();
    if (!owner.IsLocalPlayer() && skin) {
        skin->OnSkinVisibilityChanged.Subscribe(&subscriber, [this](bool visible) { SetSkinVisible(visible); });
    }
    _playerHiddenByEvent = owner.IsPumping();
    ApplyPlayerVisible();
    // The local player, or an owner without a skin, has no skin subscription and therefore counts
    // as in view from here on.
    _skinIsVisible = owner.IsLocalPlayer() || !skin || skin->IsSkinVisible();
}

void OwnerEffectVisibility::Unbind(IPlayer& owner, const Object& subscriber) const {
    owner.Hidden.UnsubscribeAll(&subscriber);
    if (const Handle<SkinView> skin = owner.GetSkinView()) {
        skin->OnSkinVisibilityChanged.UnsubscribeAll(&subscriber);
    }
}

void OwnerEffectVisibility::SetPowerVisible(bool visible) {
    _powerIsVisible = visible;
    Changed();
}

void OwnerEffectVisibility::SetHiddenByEvent(bool hidden) {
    _playerHiddenByEvent = hidden;
    ApplyPlayerVisible();
}

void OwnerEffectVisibility::SetSkinVisible(bool visible) {
    _skinIsVisible = visible;
    Changed();
}

void OwnerEffectVisibility::ApplyPlayerVisible() {
    // Stays quiet when nothing changed, so calling it every frame triggers one callback at
    // take-off and one at landing.
    const bool visible = !_playerHiddenByEvent && !(_owner && _owner->IsJumping());
    if (visible == _playerIsVisible) {
        return;
    }
    _playerIsVisible = visible;
    Changed();
}

void OwnerEffectVisibility::Changed() const {
    if (_onChanged) {
        _onChanged();
    }
}

} // namespace Corvel
