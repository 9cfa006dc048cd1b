/*
 * Runs a mine from its throw to its removal. Setup readies it with its colliders off, OnImpact
 * arms it and shows the timer, and OnPowerUpdate wears its lifespan down until it expires. Both
 * kinds of trigger lead to OnHeadEntered, where the owner collects the mine and a rival dies. The
 * _collected flag stops a spent mine from reacting again, and _life lets a delayed despawn notice
 * that the mine has been set up anew.
 */
#include "powers/paint/mines/PaintMineProjectile.h"

#include "engine/physics/CircleCollider.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "gameplay/GameTags.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "gameplay/vfx/colors/IVfxColorProvider.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"
#include "gameplay/vfx/utilities/VfxSortingLayerController.h"
#include "powers/paint/mines/PaintMineParts.h"

#include <algorithm>

namespace Corvel {

namespace {

/// After a burst or a kill, for the effect to play out.
constexpr float DespawnDelay = 1.f;
constexpr float ExpireSeconds = 0.25f;

} // namespace

void PaintMineProjectile::OnWake() {
    _collider->TriggerEntered.Subscribe(this, &PaintMineProjectile::OnTriggerEntered);
    _customTrigger->Entered.Subscribe(this, &PaintMineProjectile::OnCustomTriggerEntered);
}

void PaintMineProjectile::OnEnable() {
    // Both triggers are subscribed, and this picks the one that is heard, so that one touch is not
    // handled twice.
    _usesCustomTrigger = CustomCollisionController::GetInstance() != nullptr;
}

void PaintMineProjectile::Setup(const Handle<IPlayer>& player, Vector3 startPosition, float throwDuration) {
    PowerObjectThrowableView::Setup(player, startPosition, throwDuration);
    if (player) {
        const Color color = player->VfxColorProvider()->GetVfxColor(VfxColorType::DefaultColor).WithAlpha(1.f);
        for (const Handle<MeshRenderer>& renderer : _tintedRenderers) {
            renderer->SetTint(color);
        }
    }
    // Makes a despawn still waiting from the mine's previous use do nothing.
    ++_life;
    _collected = false;
    // Off during the flight, so that nobody sets the mine off before it lands.
    SetCollidersEnabled(false);
    _timerGroup->SetActive(false);
    _hitGroup->SetActive(false);
    SetTimer(1.f);
}

void PaintMineProjectile::OnImpact() {
    PowerObjectThrowableView::OnImpact();
    SetCollidersEnabled(true);
    SetTimer(1.f);
    _timerGroup->SetActive(true);
}

void PaintMineProjectile::SetLifespan(float duration) {
    // Keeps the full span beside the remaining one, as the timer shows their ratio.
    _totalLifespan = duration;
    _lifespan = duration;
}

bool PaintMineProjectile::IsArmed() const {
    return _collider->IsEnabled() && !_collected;
}

void PaintMineProjectile::OnPowerUpdate(float deltaTime) {
    PowerObjectThrowableView::OnPowerUpdate(deltaTime);
    _lifespan -= deltaTime;
    // With 2.5 of 10 seconds left the timer shows 0.25. A total of zero counts as empty and is
    // never divided by.
    SetTimer(_totalLifespan > 0.f ? std::clamp(_lifespan / _totalLifespan, 0.f, 1.f) : 0.f);
    // Despawn sets _collected, so an expired mine comes through here only once.
    if (_lifespan <= 0.f && !_collected) {
        Despawn();
    }
}

void PaintMineProjectile::SetTimer(float fraction) {
    _timerOffset = TimerEmptyValue + fraction * (TimerFullValue - TimerEmptyValue);
    _timerRenderer->SetMesh(PaintMineParts::Timer(fraction));
}

void PaintMineProjectile::SetCollidersEnabled(bool enabled) {
    _collider->SetEnabled(enabled);
    _customTrigger->SetEnabled(enabled);
}

void PaintMineProjectile::OnTriggerEntered(const Handle<Collider>& other) {
    if (!_usesCustomTrigger && other && other->Owner().Tag() == GameTags::Player) {
        OnHeadEntered(Handle<IPlayer>(other->Owner().Get<PlayerBase>()));
    }
}

void PaintMineProjectile::OnCustomTriggerEntered(const TriggerContact& contact) {
    if (_usesCustomTrigger && contact.Kind == CollisionCategory::Head) {
        OnHeadEntered(Handle<IPlayer>(contact.Player));
    }
}

void PaintMineProjectile::OnHeadEntered(const Handle<IPlayer>& player) {
    const Handle<IPlayer> owner = OwnerPlayer();
    // Without an owner there is nobody to collect for or to credit with a kill, so the mine stays
    // inert.
    if (!owner || _collected || !player || player->IsDead()) {
        return;
    }
    if (player->ID() == owner->ID()) {
        DoCollect();
        return;
    }
    PaintMineParts::KillRival(*player, owner);
    PlayHitAnimation();
    Despawn();
}

void PaintMineProjectile::DoCollect() {
    // Sets the flag before anything else happens, so a listener of OnCollected that leads back
    // here cannot collect twice.
    if (std::exchange(_collected, true)) {
        return;
    }
    PlayHitAnimation();
    const Handle<IPlayer> owner = OwnerPlayer();
    if (owner && owner->IsLocalPlayer()) {
        PaintMineParts::PlayCollectFeedback(*this);
    }
    OnCollected.Raise(*this);
}

// Bursts without killing anybody and without raising OnCollected.
void PaintMineProjectile::Defuse() {
    PlayHitAnimation();
    Despawn();
}

bool PaintMineProjectile::IsCloseToLocalView() const {
    const Handle<IPlayer> owner = OwnerPlayer();
    return (owner && owner->IsLocalPlayer()) || VFXUtilities::IsCloseToMainPlayer(Owner().Position(), _paintRadius);
}

void PaintMineProjectile::PlayHitAnimation() {
    // When neither the owner is local nor the main player near, the mine's look is left as it is.
    if (!IsCloseToLocalView()) {
        return;
    }
    _sortingLayerController->SetSortingLayer(Owner().Position());
    // Setup left the group inactive, so it is switched on before its effect restarts.
    _hitGroup->SetActive(true);
    _hitVfx->Restart();
    _timerGroup->SetActive(false);
    _groundGroup->SetActive(false);
}

void PaintMineProjectile::Despawn() {
    float delay = DespawnDelay;
    // Has to be tested before _collected is set below. A mine that ran out of time shrinks away in
    // 0.25 seconds; one that was hit or defused earlier waits a full second for its burst.
    if (!_collected && _lifespan <= 0.f) {
        Tween::Scale(*_groundGroup, 0.f, ExpireSeconds).Ease(Ease::OutQuad);
        delay = ExpireSeconds;
    }
    _collected = true;
    SetCollidersEnabled(false);
    // Nobody is watching, so there is no effect to wait for.
    if (!IsCloseToLocalView()) {
        PowerObjectThrowableView::Despawn();
        return;
    }
    // Holds the life number by value: if the mine is set up again during the wait, say from 3 to
    // 4, the numbers differ and the new mine is left alone.
    DelayCall(delay, [this, life = _life] {
        if (life == _life) {
            PowerObjectThrowableView::Despawn();
        }
    });
}

} // namespace Corvel
