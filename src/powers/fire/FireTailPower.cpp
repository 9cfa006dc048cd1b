/*
 * Keeps a tail of flames behind the owner. Initialization creates the tail from a template and
 * arms its segments, activation shows or hides it, and each update compares the owner's jumping
 * with the last known state to put the flames out or bring them back.
 */
#include "powers/fire/FireTailPower.h"

#include "characters/CharacterController.h"
#include "engine/data/Numbers.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/speed/PowerTemplate.h"
#include "powers/tail/Tail.h"
#include "powers/tail/TailSegment.h"

namespace Corvel {

std::string FireTailPowerSettings::UpgradableParameterValue() const {
    return Numbers::Format(fireCount, "0");
}

bool FireTailPower::IsTailUsable() const {
    // Covers both a tail that was never created and one that is switched off.
    return _tail && _tail->IsActiveAndEnabled();
}

void FireTailPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const Handle<IPlayer> owner = Owner();
    const Handle<CharacterController>& host = Character();
    const FireTailPowerViewConfig view = ViewConfig() ? *ViewConfig() : FireTailPowerViewConfig{};
    if (!owner || !host) {
        return;
    }
    // Without an owner, a character or a template the tail stays null, and the later methods then
    // do nothing with it.
    if (Node* node = InstantiatePowerTemplate(view.tail, owner->Transform())) {
        _tail = node->Get<Tail>();
    }
    if (_tail) {
        _tail->Setup(*host, Settings().fireCount, [this](TailSegment& segment) { SetupSegmentCollider(segment); });
    }
}

void FireTailPower::SetupSegmentCollider(TailSegment& segment) const {
    const float radius = ViewConfig() ? ViewConfig()->segmentRadius : FireTailPowerViewConfig{}.segmentRadius;
    // Inactive children are searched too, so a segment that is not showing yet still gets its
    // killer armed.
    if (const Handle<PowerKillerCollider> killer =
            segment.Owner().GetInChildren<PowerKillerCollider>(Search::IncludeInactive)) {
        killer->Setup(Owner(), DeathReason::fire_tail_power, radius);
    }
}

void FireTailPower::OnPowerActivated(bool isActive) {
    if (!IsTailUsable()) {
        return;
    }
    // Starting from false lets the next update notice an owner who is already in the air and put
    // the tail out.
    _hiddenForJump = false;
    if (isActive) {
        _tail->Show(/*revive=*/false);
    } else {
        _tail->Hide();
    }
}

void FireTailPower::OnPowerUpdated(float deltaTime) {
    TypedPowerBase::OnPowerUpdated(deltaTime);
    SyncJumpVisibility();
}

void FireTailPower::SyncJumpVisibility() {
    const Handle<IPlayer> owner = Owner();
    const bool jumping = owner && owner->IsJumping();
    // Acts only on take-off and landing, not on every frame between them.
    if (jumping == _hiddenForJump) {
        return;
    }
    _hiddenForJump = jumping;
    if (!IsTailUsable()) {
        return;
    }
    if (jumping && _tail->IsRunning()) {
        _tail->InstantDisappear();
    } else if (!jumping && IsActive()) {
        // Landing after the power has ended brings nothing back.
        _tail->Show(/*revive=*/true);
    }
}

void FireTailPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (_tail) {
        _tail->DestroySegments();
        _tail = nullptr;
    }
}

} // namespace Corvel
