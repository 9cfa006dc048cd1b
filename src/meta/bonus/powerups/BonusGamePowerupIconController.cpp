/*
 * Keeps a centred row of icons above an anchor, one slot per power-up kind, and reports through a
 * callback when an effect may start. FlyIn reserves the slot in _order, counts the flight and
 * launches an icon; the view's tween only advances a progress value, which LateTick turns into a
 * position. On landing, the icon fills the slot or is merged into the one there, and then the
 * callback runs. SetAnchor and Prewarm must come first, or FlyIn skips the icon and reports the
 * landing at once.
 */
#include "meta/bonus/powerups/BonusGamePowerupIconController.h"

#include "engine/math/Scalar.h"
#include "engine/scene/Node.h"
#include "meta/bonus/powerups/BonusGamePowerupIconView.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

BonusGamePowerupIconController::BonusGamePowerupIconController(Settings settings, Landed landed)
    : _settings(settings), _landed(std::move(landed)) {}

// The flag is cleared before the teardown because the shared pointer is still alive here, so a
// landing callback could still lock it.
BonusGamePowerupIconController::~BonusGamePowerupIconController() {
    *_alive = false;
    DestroyAll();
}

// Position local to the root, with the row centred on it. With a spacing of 9, two kinds sit at
// -4.5 and 4.5, and three at -9, 0 and 9, so a kind that joins or leaves shifts the others.
Vector3 BonusGamePowerupIconController::GetSlotPosition(BonusGamePrizeType type) const {
    const auto found = std::find(_order.begin(), _order.end(), type);
    const float index = found == _order.end() ? -1.f : static_cast<float>(found - _order.begin());
    const float count = static_cast<float>(_order.size());
    const float offset = _settings.Spacing * (index - (count - 1.f) * 0.5f);
    return Vector3(offset, 0.f, 0.f) + LocalUp * _settings.Height;
}

Handle<BonusGamePowerupIconView> BonusGamePowerupIconController::SlotIcon(BonusGamePrizeType type) const {
    const auto found = _slotIcons.find(type);
    return found == _slotIcons.end() ? Handle<BonusGamePowerupIconView>{} : found->second;
}

bool BonusGamePowerupIconController::HasSlotIcon(BonusGamePrizeType type) const {
    return static_cast<bool>(SlotIcon(type));
}

// The root is created beside the anchor, not under it, so it does not inherit the anchor's
// rotation; LateTick copies position and scale. The call at the end places it without waiting for
// the next tick.
void BonusGamePowerupIconController::SetAnchor(Node& anchor) {
    _anchor = anchor;
    if (!_root) {
        Node* parent = anchor.Parent();
        _root = parent ? parent->CreateChild("PowerupIcons") : Node::Create("PowerupIcons");
    }
    LateTick();
}

void BonusGamePowerupIconController::LateTick() {
    if (!_anchor || !_root) {
        return;
    }
    _root->SetPosition(_anchor->Position());
    _root->SetLocalScale(_anchor->WorldScale());
    for (const Handle<BonusGamePowerupIconView>& icon : _flights) {
        if (!icon) {
            continue;
        }
        const float p = icon->FlightProgress;
        // Start and target are worked out again on every tick, since the root follows the anchor
        // and the slots can shift during a flight.
        const Vector3 start = _root->InverseTransformPoint(icon->FlightStart);
        const Vector3 target = GetSlotPosition(icon->FlightType);
        // The sine adds no height at either end and the full FlyArcHeight halfway, so the arc
        // meets both points exactly.
        icon->Owner().SetLocalPosition(start + (target - start) * p +
                                       LocalUp * (std::sin(p * Math::Pi) * _settings.FlyArcHeight));
    }
}

void BonusGamePowerupIconController::Prewarm(BonusGamePrizeType type) {
    // This mark is what lets FlyIn use the kind. It is set even when there is no root yet, in
    // which case no instance is made now.
    _iconPrefabs[type] = true;
    if (_root && _instances[type].empty()) {
        CreateInstance(type)->Owner().SetActive(false);
    }
}

void BonusGamePowerupIconController::FlyIn(BonusGamePrizeType type, Vector3 worldStart, float duration, float radius) {
    if (!_anchor || !_root || !_iconPrefabs.contains(type)) {
        // Without an icon to fly, the effect must still begin, so the landing is reported right
        // away.
        _landed(type, duration, radius);
        return;
    }
    if (std::find(_order.begin(), _order.end(), type) == _order.end()) {
        // The slot is reserved at take-off, so the other icons have made room by the time this one
        // arrives.
        _order.push_back(type);
        RefreshLayout();
    }
    // Keeps the kind in the row while its icon is in the air, even if Hide is called for it
    // meanwhile.
    ++_pendingFlights[type];
    const Handle<BonusGamePowerupIconView> icon = GetFreeInstance(type);
    icon->Owner().SetPosition(worldStart);
    icon->Appear(_settings.AppearDuration);
    icon->StartFlight(type, worldStart, duration, radius);
    // StartFlight restarts the tween, so a flight launched during a pause has to be stopped
    // explicitly.
    if (_paused) {
        icon->SetFlightPaused(true);
    }
    _flights.push_back(icon);
}

void BonusGamePowerupIconController::HandleFlightLanded(Handle<BonusGamePowerupIconView> icon) {
    std::erase(_flights, icon);
    // Copied before Land, which may hide the icon and so free it for reuse by a flight that the
    // callback launches.
    const BonusGamePrizeType type = icon->FlightType;
    const float duration = icon->EffectDuration;
    const float radius = icon->EffectRadius;
    // The slot is filled before the callback, so an effect that starts there already finds an icon
    // to tick and hide.
    Land(type, icon);
    _landed(type, duration, radius);
}

void BonusGamePowerupIconController::Land(BonusGamePrizeType type, const Handle<BonusGamePowerupIconView>& icon) {
    int& pending = _pendingFlights[type];
    pending = std::max(0, pending - 1);
    if (const Handle<BonusGamePowerupIconView> slot = SlotIcon(type)) {
        // The kind already has an icon, so the newcomer returns to the free instances and the
        // existing one bumps to show the pickup.
        icon->HideImmediate();
        slot->Bump();
        return;
    }
    _slotIcons[type] = icon;
    // The last LateTick may have run before the progress reached 1, so the icon is put exactly on
    // its slot.
    icon->Owner().SetLocalPosition(GetSlotPosition(type));
}

void BonusGamePowerupIconController::Tick(BonusGamePrizeType type, float remaining) {
    if (const Handle<BonusGamePowerupIconView> slot = SlotIcon(type)) {
        slot->Tick(remaining);
    }
}

// The slot is emptied at once while the icon plays its exit, so the next icon of this kind to land
// becomes a new slot icon. The kind leaves the row only when none of its flights are pending.
void BonusGamePowerupIconController::Hide(BonusGamePrizeType type) {
    if (const auto found = _slotIcons.find(type); found != _slotIcons.end()) {
        if (found->second) {
            found->second->Hide();
        }
        _slotIcons.erase(found);
    }
    const auto pending = _pendingFlights.find(type);
    if (pending == _pendingFlights.end() || pending->second == 0) {
        std::erase(_order, type);
    }
    RefreshLayout();
}

void BonusGamePowerupIconController::SetPaused(bool paused) {
    _paused = paused;
    for (const Handle<BonusGamePowerupIconView>& icon : _flights) {
        if (icon) {
            icon->SetFlightPaused(paused);
        }
    }
}

// Drops flights without calling the landed callback, so their effects do not start. Kinds that
// were in the row only because of a flight lose their place.
void BonusGamePowerupIconController::CancelFlights() {
    for (const Handle<BonusGamePowerupIconView>& icon : _flights) {
        if (!icon) {
            continue;
        }
        int& pending = _pendingFlights[icon->FlightType];
        pending = std::max(0, pending - 1);
        icon->HideImmediate();
    }
    _flights.clear();
    std::erase_if(_order, [this](BonusGamePrizeType type) { return !HasSlotIcon(type); });
    RefreshLayout();
}

// Also forgets the anchor and the prewarmed kinds, so both must be set up again before icons can
// fly.
void BonusGamePowerupIconController::DestroyAll() {
    for (const auto& [type, icons] : _instances) {
        for (const Handle<BonusGamePowerupIconView>& icon : icons) {
            if (icon) {
                icon->HideImmediate();
                Destroy(icon->Owner());
            }
        }
    }
    Destroy(_root);
    _root = {};
    _anchor = {};
    _paused = false;
    _flights.clear();
    _instances.clear();
    _iconPrefabs.clear();
    _slotIcons.clear();
    _pendingFlights.clear();
    _order.clear();
}

// Moves landed icons only; those in flight pick up the new target in LateTick.
void BonusGamePowerupIconController::RefreshLayout() {
    for (const auto& [type, icon] : _slotIcons) {
        if (icon) {
            icon->MoveTo(GetSlotPosition(type), _settings.SlideDuration);
        }
    }
}

Handle<BonusGamePowerupIconView> BonusGamePowerupIconController::GetFreeInstance(BonusGamePrizeType type) {
    for (const Handle<BonusGamePowerupIconView>& icon : _instances[type]) {
        // An inactive node marks a free icon. One still playing its exit is active and is passed
        // over.
        if (icon && !icon->Owner().ActiveSelf()) {
            return icon;
        }
    }
    return CreateInstance(type);
}

Handle<BonusGamePowerupIconView> BonusGamePowerupIconController::CreateInstance(BonusGamePrizeType type) {
    const Handle<BonusGamePowerupIconView> icon = BonusGamePowerupIconView::Build(*_root, type);
    // Held weakly because the icon keeps this callback and may outlive the controller; the raw
    // pointer is used only after the flag check.
    const std::weak_ptr<bool> alive = _alive;
    icon->ConfigureFlight(_settings.AppearDuration, _settings.FlyDuration, _settings.FlyEase,
                          [this, alive](Handle<BonusGamePowerupIconView> landed) {
                              if (const auto flag = alive.lock(); flag && *flag) {
                                  HandleFlightLanded(std::move(landed));
                              }
                          });
    _instances[type].push_back(icon);
    return icon;
}

} // namespace Corvel
