/*
 * Holds one multiplier on the owner's forward and turning speed between activation and
 * deactivation, and shows a trail effect meanwhile. The multiplier depends only on the power being
 * active; the effect also depends on _visibility, which calls SetSprinterVFXActive whenever its
 * answer may have changed.
 */
#include "powers/speed/SprinterPower.h"

#include "engine/data/Numbers.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "powers/speed/PowerTemplate.h"

namespace Corvel {

std::string SprinterPowerSettings::UpgradableParameterValue() const {
    return Numbers::Format(Multiplier, "0.##");
}

bool SprinterPower::IsEffectShown() const {
    return _sprinterVFX && _sprinterVFX->ActiveSelf();
}

void SprinterPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const Handle<IPlayer> owner = Owner();
    if (!owner) {
        return;
    }
    if (const SprinterPowerViewConfig* view = ViewConfig()) {
        if (Node* effect = InstantiatePowerTemplate(view->sprinterVFXPrefab, owner->Transform())) {
            _sprinterVFX = *effect;
        }
    }
    _visibility.Bind(*owner, *this, [this] { SetSprinterVFXActive(); });
    // The template is built active and the power is not yet on, so this first call hides the
    // effect until activation.
    SetSprinterVFXActive();
}

void SprinterPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    const Handle<IPlayer> owner = Owner();
    if (isActive && owner) {
        _multi.Add(*owner, Settings().Multiplier, Settings().Multiplier, SmoothDuration);
    } else if (!isActive) {
        // Called even when the owner is gone, so that the held id is logged and forgotten.
        _multi.Remove(owner ? owner.Get() : nullptr, SmoothDuration, "SprinterPower");
    }
    _visibility.SetPowerVisible(isActive);
}

void SprinterPower::OnPowerUpdated(float deltaTime) {
    TypedPowerBase::OnPowerUpdated(deltaTime);
    // Jumps raise no event here, so they are noticed by asking each frame.
    _visibility.ApplyPlayerVisible();
}

void SprinterPower::SetSprinterVFXActive() const {
    if (_sprinterVFX) {
        _sprinterVFX->SetActive(_visibility.Visible());
    }
}

void SprinterPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    const Handle<IPlayer> owner = Owner();
    // Does nothing if deactivation has already removed the multiplier; otherwise this is the last
    // chance to take it off.
    _multi.Remove(owner ? owner.Get() : nullptr, SmoothDuration, "SprinterPower");
    if (_sprinterVFX) {
        Destroy(*_sprinterVFX);
    }
    if (owner) {
        _visibility.Unbind(*owner, *this);
    }
}

} // namespace Corvel
