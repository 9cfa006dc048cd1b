/*
 * Adds and removes a speed multiplier as the owner crosses zone borders, with BoostsInsideZones
 * deciding which side of the border is the fast one. Activate handles the ground the owner already
 * stands on, and the zone events handle later crossings. AddMulti and RemoveMulti change the
 * multiplier and the power's visibility flag together, and UpdateEffect passes the combined
 * visibility on to the effect.
 */
#include "powers/speed/TerritorySpeedPower.h"

#include "engine/data/Numbers.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zones/Zone.h"
#include "powers/speed/PowerTemplate.h"
#include "powers/speed/TerritorySpeedEffectView.h"

namespace Corvel {

std::string TerritorySpeedPowerSettings::UpgradableParameterValue() const {
    return Numbers::Format(Multiplier, "0.##");
}

bool TerritorySpeedBoost::IsEffectShown() const {
    return _effect && _effect->Owner().ActiveSelf();
}

void TerritorySpeedBoost::Initialize(PowerBase& power, IPlayer& owner, Options options) {
    _power = &power;
    _options = std::move(options);
    owner.EnteredZone.Subscribe(&power,
                                [this](const Handle<IPlayer>& player, ZoneInfo zone) { OnEnteredZone(player, zone); });
    owner.ExitedZone.Subscribe(&power,
                               [this](const Handle<IPlayer>& player, ZoneInfo zone) { OnExitedZone(player, zone); });
    _visibility.Bind(owner, power, [this] { UpdateEffect(); });
    // An effect from an earlier call is kept, so a repeated Initialize doesn't put a second one on
    // the owner.
    if (_effect) {
        return;
    }
    if (Node* node = InstantiatePowerTemplate(_options.EffectTemplate, owner.Transform())) {
        _effect = node->Get<TerritorySpeedEffectView>();
        if (_effect) {
            _effect->Setup(owner, _options.ScaleEffectWithOwner);
        }
    }
}

bool TerritorySpeedBoost::IsOnBoostedGround() const {
    const Handle<IPlayer> owner = _power->Owner();
    if (!owner) {
        return false;
    }
    const bool inAZone = owner->IsInOwnZone() || owner->IsInEnemyZone();
    // Inside a zone, inAZone is true: a boost for zones gets true == true and applies, a boost for
    // neutral ground gets true == false and does not.
    return inAZone == _options.BoostsInsideZones;
}

void TerritorySpeedBoost::Activate(bool isActive) {
    if (!isActive) {
        RemoveMulti();
    } else if (IsOnBoostedGround()) {
        AddMulti();
    }
}

void TerritorySpeedBoost::AddMulti() {
    const Handle<IPlayer> owner = _power->Owner();
    // Entering a second zone while boosted ends here, so neither the speed nor the effect changes.
    if (_multi.IsHeld() || !owner) {
        return;
    }
    _multi.Add(*owner, _options.Multiplier, _options.Multiplier, SmoothDuration);
    _visibility.SetPowerVisible(true);
}

void TerritorySpeedBoost::RemoveMulti() {
    if (!_multi.IsHeld()) {
        return;
    }
    const Handle<IPlayer> owner = _power->Owner();
    _multi.Remove(owner ? owner.Get() : nullptr, SmoothDuration, _options.PowerName);
    // Comes after the check for a held multiplier, so the effect is switched off only if AddMulti
    // had switched it on.
    _visibility.SetPowerVisible(false);
}

void TerritorySpeedBoost::UpdateEffect() const {
    if (_effect) {
        _effect->Show(_visibility.Visible());
    }
}

void TerritorySpeedBoost::OnEnteredZone(const Handle<IPlayer>& player, ZoneInfo /*zone*/) {
    // Done before the check for an active power, so that an idle power already wears the colour of
    // the ground when it starts. A zone without an owning player leaves the colour as it was.
    if (_options.RecolorWithZone && _effect && player) {
        const Handle<ZoneBase> current = player->CurrentZone();
        if (const auto* zone = dynamic_cast<const Zone*>(current ? current.Get() : nullptr);
            zone && zone->OwnerPlayer()) {
            _effect->SetColor(*zone->OwnerPlayer());
        }
    }
    if (!_power->IsActive()) {
        return;
    }
    if (_options.BoostsInsideZones) {
        AddMulti();
    } else {
        RemoveMulti();
    }
}

void TerritorySpeedBoost::OnExitedZone(const Handle<IPlayer>& player, ZoneInfo /*zone*/) {
    if (!_power->IsActive()) {
        return;
    }
    // Leaving one zone straight into another is no change of ground: look again a frame later.
    Tween::DelayedCall(
        _power, Time::Delta(),
        [this, player] {
            // A current zone at this point means that the player crossed from one zone into
            // another, so the boost stays as it is.
            if (!player || player->CurrentZone()) {
                return;
            }
            if (_options.BoostsInsideZones) {
                RemoveMulti();
            } else {
                AddMulti();
            }
        },
        /*ignoreTimeScale=*/false);
}

void TerritorySpeedBoost::Destroy() {
    // Goes first, because switching the visibility off still calls UpdateEffect on the effect
    // destroyed below.
    RemoveMulti();
    if (_effect) {
        // Qualified, since the member function of the same name hides the free one.
        Corvel::Destroy(_effect->Owner());
    }
    if (const Handle<IPlayer> owner = _power ? _power->Owner() : Handle<IPlayer>{}) {
        owner->EnteredZone.UnsubscribeAll(_power);
        owner->ExitedZone.UnsubscribeAll(_power);
        _visibility.Unbind(*owner, *_power);
    }
}

} // namespace Corvel
