/*
 * Ties a tail of rocks to the life of a power. Initialization builds the tail hidden, activation
 * shows or hides it, and the owner's death and respawn interrupt and restart it. The tail may be
 * missing, so the later steps check for it.
 */
#include "powers/tail/RockTailPower.h"

#include "characters/CharacterController.h"
#include "engine/data/Numbers.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/Player.h"
#include "powers/speed/PowerTemplate.h"
#include "powers/tail/Tail.h"

namespace Corvel {

std::string RockTailPowerSettings::UpgradableParameterValue() const {
    return Numbers::Format(RocksCount, "0");
}

void RockTailPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const Handle<IPlayer> owner = Owner();
    const Handle<CharacterController>& host = Character();
    if (!owner || !host) {
        return;
    }
    if (const RockTailPowerViewConfig* view = ViewConfig()) {
        if (Node* node = InstantiatePowerTemplate(view->tail, owner->Transform())) {
            _tail = node->Get<Tail>();
        }
    }
    if (_tail) {
        _tail->Setup(*host, Settings().RocksCount);
    }
    // Dying and Respawned come from Player, so an owner of another type gets a tail without these
    // reactions. The handle is kept for unsubscribing in OnPowerDestroyed.
    if (auto* player = dynamic_cast<Player*>(owner.Get())) {
        _defaultPlayer = *player;
        player->Dying.Subscribe(this, &RockTailPower::OnPlayerDying);
        player->Respawned.Subscribe(this, &RockTailPower::OnPlayerRespawned);
    }
}

void RockTailPower::OnPowerActivated(bool isActive) {
    // Unlike the other powers, the base activation step is skipped, so that no safety circle is drawn.
    if (!_tail || !_tail->IsActiveAndEnabled()) {
        return;
    }
    if (isActive) {
        _tail->Show(/*revive=*/false);
    } else {
        _tail->Hide();
    }
}

void RockTailPower::OnPlayerDying(const Handle<Player>& /*player*/, const Handle<Player>& /*killer*/) {
    // IsRunning stays true until a gradual hide has finished, so a death in the middle of one
    // clears the rocks too.
    if (_tail && _tail->IsRunning()) {
        _tail->InstantDisappear();
    }
}

void RockTailPower::OnPlayerRespawned() {
    if (_tail && IsActive()) {
        _tail->Show(/*revive=*/true);
    }
}

void RockTailPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (_defaultPlayer) {
        _defaultPlayer->Dying.UnsubscribeAll(this);
        _defaultPlayer->Respawned.UnsubscribeAll(this);
        _defaultPlayer = {};
    }
    // DestroySegments destroys the tail's own node as well, so the handle is dropped after it.
    if (_tail) {
        _tail->DestroySegments();
        _tail = {};
    }
}

} // namespace Corvel
