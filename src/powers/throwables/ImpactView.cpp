/*
 * Delivers a single blow by pulsing a trigger collider. `Show` places and activates the node and
 * sets a flag, the next fixed step turns the flag into an enabled collider, and the late update
 * after it switches the collider off again. The effect runs on its own clock, and a delayed call
 * hides the node when it is over.
 */
#include "powers/throwables/ImpactView.h"

#include "engine/physics/CircleCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "gameplay/GameLayers.h"
#include "gameplay/match/player/IPlayer.h"
#include "powers/core/PowerKillerCollider.h"
#include "powers/paint/effects/PowerVfxDraft.h"

namespace Corvel {

Ref<ImpactView> ImpactView::Build(Node& parent) {
    Draft root(parent, "Impact");
    root->SetLayer(GameLayers::IngameOnly);
    auto& view = root->Add<ImpactView>();
    view._radiusCollider = root->Add<CircleCollider>();
    view._radiusCollider->SetTrigger(true);
    view._powerKillerCollider = root->Add<PowerKillerCollider>();
    Node& vfx = root->CreateChild("Vfx");
    PowerVfxDraft blast(vfx, "Blast");
    blast.Tinted({.sprite = "particles/ring",
                  .facing = ParticleFacing::Flat,
                  .maxParticles = 2,
                  .bursts = {{1}},
                  .lifetime = 0.4f,
                  .size = 2.f,
                  .sizeOverLife = {{0.f, 0.2f, 0.f, 2.f}, {1.f, 1.f}},
                  .colorOverLife = Gradient::Fade({{0.5f, 1.f}, {1.f, 0.f}})});
    blast.Plain({.sprite = "particles/glow",
                 .maxParticles = 2,
                 .bursts = {{1}},
                 .lifetime = 0.25f,
                 .size = 1.5f,
                 .sizeOverLife = OverLife::Pop()});
    blast.Done();
    view._vfx = vfx;
    return root.Wake(view);
}

void ImpactView::Setup(const Handle<IPlayer>& owner, DeathReason deathReason, float radius, float vfxDuration) {
    // Only the effect's node is scaled, not the root, because the collider there gets the radius
    // itself and would otherwise grow twice. The ring is 2 across at a scale of 1, so a radius of
    // 3 makes it 6 across.
    _vfx->SetLocalScale({radius, radius, 1.f});
    _vfxDuration = vfxDuration;
    _powerKillerCollider->Setup(owner, deathReason, radius);
    _powerKillerCollider->Setup(owner, deathReason, /*collideOnTrails=*/true, /*checkOverlapBeforeTakingZone=*/true,
                                /*killOwner=*/false, /*isTakingTerritory=*/true, /*safeZoneOnKill=*/false,
                                /*connectorOnKill=*/false, nullptr);
    Hide();
    _radiusCollider->SetRadius(radius);
    // Leaves the collider off, so nothing is hit before the first `Show`.
    _radiusCollider->SetEnabled(false);
}

void ImpactView::Show(Vector3 position) {
    Owner().SetPosition(position);
    Owner().SetActive(true);
    // The collider is not enabled right here, since `OnLateUpdate` could switch it off again
    // before a physics step had seen it.
    _enableCollisionThisFrame = true;
    // Without this, the timer of an earlier `Show` would cut the new one short.
    _hideLater.Kill();
    // With a duration of zero or less no timer is set, and the view stays until `Hide` is called.
    if (_vfxDuration > 0.f) {
        _hideLater = DelayCall(_vfxDuration, [this] { Hide(); }, TweenLink::KillOnDestroy, /*ignoreTimeScale=*/false);
    }
}

void ImpactView::Hide() {
    Owner().SetActive(false);
}

void ImpactView::OnFixedStep() {
    // Reading and clearing the flag in one go gives each `Show` one enabling, even if several
    // fixed steps run in a frame.
    if (std::exchange(_enableCollisionThisFrame, false)) {
        _radiusCollider->SetEnabled(true);
    }
}

void ImpactView::OnLateUpdate() {
    // A frame without a fixed step finds the collider still off and leaves the flag alone, so the
    // blow waits for the next step.
    if (_radiusCollider->IsEnabled()) {
        _radiusCollider->SetEnabled(false);
    }
}

} // namespace Corvel
