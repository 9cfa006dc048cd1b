/*
 * Runs an instant power as a field that opens round the owner and calls Disrupt for players it
 * meets. The field is created once at initialization, reopened by each activation and destroyed
 * with the power. Disrupt works only on the player it is given and keeps no state between calls.
 */
#include "powers/electric/DisruptorPower.h"

#include "characters/CharacterController.h"
#include "core/services/ServiceController.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"
#include "powers/core/IPowersCharger.h"
#include "powers/core/PowersController.h"
#include "powers/fields/PowerFieldView.h"
#include "powers/speed/PowerTemplate.h"

namespace Corvel {

std::string DisruptorPowerSettings::UpgradableParameterValue() const {
    return OneDecimal(Radius);
}

void DisruptorPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const Handle<IPlayer> owner = Owner();
    // Without a view config the defaults of DisruptorPowerViewConfig apply, so the field can still
    // be made.
    const DisruptorPowerViewConfig view = ViewConfig() ? *ViewConfig() : DisruptorPowerViewConfig{};
    _powerField = owner ? PowerFieldView::Instantiate(view.DisruptorViewPrefab, ContainerEnum::PooledItems)
                        : Handle<PowerFieldView>{};
    if (_powerField) {
        // Disrupt is static, so the callback holds no pointer to this power. No exit callback is
        // given: the effect is applied on contact and nothing is undone afterwards.
        _powerField->Setup(owner, Settings().Radius, view.openDuration, view.closeDuration, &DisruptorPower::Disrupt,
                           {});
    }
}

void DisruptorPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    const Handle<IPlayer> owner = Owner();
    // The host ends an instant power at once; the wave runs on and closes by itself.
    if (!isActive || !owner || !_powerField) {
        return;
    }
    const float waveDuration = ViewConfig() ? ViewConfig()->WaveDuration : DisruptorPowerViewConfig{}.WaveDuration;
    _powerField->ActivateAround(owner, true, /*animateOpen=*/true, /*animateClose=*/false, waveDuration);
}

void DisruptorPower::Disrupt(const Handle<Player>& player, bool isOwner) {
    if (!player || isOwner) {
        return;
    }
    // The shake comes before the controller checks, so a player without a CharacterController is
    // still shaken.
    VFXUtilities::ShakeTargetPlayer(Handle<IPlayer>(player), 0.25f, 0.5f);
    const Handle<CharacterController>& host = player->GetCharacterController();
    if (!host) {
        return;
    }
    // Switching off the powers and emptying the charge are independent, and each is skipped if its
    // part is absent.
    if (host->PowerController()) {
        host->PowerController()->Activate(false);
    }
    if (host->PowersCharger()) {
        host->PowersCharger()->Reset();
    }
}

void DisruptorPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    // The field was placed in the PooledItems container, so the power destroys its node itself.
    if (_powerField) {
        Destroy(_powerField->Owner());
    }
}

} // namespace Corvel
