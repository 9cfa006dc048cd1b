/*
 * Makes a player's effects on demand, keeps one per kind in `_effects`, and decides when they
 * emit. Calls that play an effect go through `Effect`, which has `Create` fill an empty slot and
 * gives the newcomer the current scale. The zone calls only record state (the zones entered,
 * pause, suppression) and leave it to `UpdateZoneEffects` to work out from that what shows.
 * `InitializeVfx` has to come before the rest, because it stores the player and the switches that
 * `Create` reads; `SetVfxEnabled` then turns the parents on.
 */
#include "gameplay/vfx/player/PlayerNewVfxView.h"

#include "core/services/ServiceController.h"
#include "engine/scene/Node.h"
#include "features/FeatureConfiguration.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/train/EnemyTrainSpeedboostConfig.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/vfx/paint/AbsorptionParticlesController.h"
#include "gameplay/vfx/player/GameplayVfxConfig.h"
#include "gameplay/vfx/player/PlayerEffects.h"
#include "gameplay/vfx/player/PlayerParticlesManager.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "gameplay/vfx/trails/PlayerTrailView.h"
#include "skins/view/SkinView.h"

namespace Corvel {
namespace {

// Depths that `PlayAt` uses in place of the player's own z.
constexpr float SpawnZ = -0.1f;
constexpr float RespawnZ = -0.5f;
// How long the body stays outside its home node before `ExplodeAsync` puts it back.
constexpr float ExplodeSeconds = 0.1f;

bool IsAbsorbing() {
    const auto absorption = ServiceController::TryGet<AbsorptionParticlesController>();
    return absorption && absorption->IsActive();
}

} // namespace

Ref<PlayerNewVfxView> PlayerNewVfxView::Build(Node& parent) {
    Draft root(parent, "Effects");
    auto& view = root->Add<PlayerNewVfxView>();
    view._newVfxParent = root->CreateChild("New");
    view._legacyVfxParent = root->CreateChild("Legacy");
    view._playerTrailView = PlayerTrailView::Build(root);
    return root.Wake(view);
}

void PlayerNewVfxView::InitializeVfx(IPlayer& player) {
    _player = player;
    // Stores the factor as well, so effects made later start at the player's scale.
    SetScaling(player.CurrentScale());
    const GameplayVfxConfig& config = FeatureManager::Configuration().GameplayVfx.Config();
    _isFeatureEnabled = config.IsEnabled;
    // For other players this stays false, so `Create` gives no closing effects and `PlayLoopVFX`
    // does nothing.
    _closingZoneFxsEnabled = config.IsPlayerVFXEnabled && player.IsLocalPlayer();

    _legacyVfxParent->SetActive(false);
    _newVfxParent->SetActive(false);
    // Asking for the two zone effects also makes them, already silent, so nothing emits before a
    // zone is entered.
    for (const Fx kind : {Fx::FriendlyZone, Fx::EnemyZone}) {
        Effect(kind)->SetEmissionEnabled(false, /*instantly=*/true);
    }
    _playerTrailView->Setup(player.ID());
}

// An empty slot is tried again on each call, so a speed boost refused now can still be made once
// `HasSpeedboost` turns true. A kind that has been made is not chosen again.
Handle<PlayerVfxInstanceView> PlayerNewVfxView::Effect(Fx kind) {
    Handle<PlayerVfxInstanceView>& effect = Existing(kind);
    if (!effect) {
        effect = Create(kind);
        // At a factor of 1 scaling would only write the template's own values back, so it is
        // skipped.
        if (effect && _currentScalingFactor != 1.f) {
            effect->SetScaling(_currentScalingFactor);
        }
    }
    return effect;
}

Ref<PlayerVfxInstanceView> PlayerNewVfxView::Create(Fx kind) {
    Node& root = *_newVfxParent;
    const auto closing = [&](float strength) {
        return _closingZoneFxsEnabled ? PlayerEffects::ClosingZone(root, strength) : nullptr;
    };
    switch (kind) {
    case Fx::FriendlyZone:
        return PlayerEffects::InsideFriendlyZone(root);
    case Fx::EnemyZone:
        return PlayerEffects::InsideEnemyZone(root);
    case Fx::TinyLoop:
        return closing(0.f);
    case Fx::SmallLoop:
        return closing(0.2f);
    case Fx::MediumLoop:
        return closing(0.55f);
    case Fx::BigLoop:
        return closing(1.f);
    case Fx::Spawn:
        // The choice is made once, when the slot is filled; absorption that starts later does not
        // swap the effect. Spawn and respawn hang from the owner, not from `root`, so switching
        // off the new effects' parent does not reach them.
        return IsAbsorbing() ? PlayerEffects::AbsorbingSpawn(Owner()) : PlayerEffects::Spawn(Owner());
    case Fx::Respawn:
        return PlayerEffects::Respawn(Owner());
    case Fx::Speedboost:
        return HasSpeedboost() ? PlayerEffects::TrainSpeedboost(root) : nullptr;
    case Fx::ExpendChain:
        return HasSpeedboost() && FeatureManager::Configuration().EnemyTrainSpeedboost.Config().ExpendBots
                   ? PlayerEffects::TrainSpeedboostExpendChain(root)
                   : nullptr;
    case Fx::Count:
        break;
    }
    return nullptr;
}

bool PlayerNewVfxView::HasSpeedboost() const {
    return _player && _player->IsLocalPlayer() && _player->IsEnemyTrainSpeedboostEnabled();
}

// Gives no colours until the player has a skin model. `Effect` itself does not colour what it
// makes, so an effect first made after this keeps its template's colours until the next refresh.
void PlayerNewVfxView::RefreshVfxColors() {
    if (!_player || !_player->GetSkinModel()) {
        return;
    }
    // Not the effects inside zones, which take the colours of the zone.
    for (const Fx kind : {Fx::TinyLoop, Fx::SmallLoop, Fx::MediumLoop, Fx::BigLoop, Fx::Spawn, Fx::Respawn,
                          Fx::Speedboost, Fx::ExpendChain}) {
        // This makes the effects that are still missing, and passes over kinds that this player
        // does not have.
        if (const auto effect = Effect(kind)) {
            effect->ApplyVfxColors(_player->VfxColorProvider());
        }
    }
}

void PlayerNewVfxView::SetScaling(float scaleFactor) {
    _currentScalingFactor = scaleFactor;
    for (const Handle<PlayerVfxInstanceView>& effect : _effects) {
        if (effect) {
            effect->SetScaling(scaleFactor);
        }
    }
}

void PlayerNewVfxView::SetStencilRef(int id) {
    _playerTrailView->SetStencilRef(id);
    // The two zone effects can be used unchecked here, since `Create` has no condition on them.
    Effect(Fx::FriendlyZone)->SetStencilRef(id);
    Effect(Fx::EnemyZone)->SetStencilRef(id);
}

void PlayerNewVfxView::SetVfxEnabled(bool isEnabled, const Object* key) {
    // Removing the key first keeps it in the list once at most, so one enable undoes any number of
    // disables by the same key. After A off, A off, B off and A on, only B is left, and the
    // effects stay off.
    std::erase(_disabledKeys, key);
    if (!isEnabled) {
        _disabledKeys.push_back(key);
    }
    // The legacy parent follows the feature switch alone; the keys do not touch it.
    _legacyVfxParent->SetActive(!_isFeatureEnabled);
    _newVfxParent->SetActive(IsActive());
}

void PlayerNewVfxView::SubscribeToSkinVisibilityChange(IPlayer& player) {
    if (const Handle<SkinView> skin = player.GetSkinView()) {
        skin->OnSkinVisibilityChanged.Subscribe(this, &PlayerNewVfxView::OnSkinVisibilityChanged);
    }
}

void PlayerNewVfxView::OnSkinVisibilityChanged(bool isVisible) {
    _isSkinVisible = isVisible;
    // Becoming visible is not enough by itself: while a key is held, the parent stays off.
    _newVfxParent->SetActive(isVisible && IsActive());
}

// A zone that is already known keeps its place. After entering A, then B, then A again, B is still
// last and still the one that shows.
void PlayerNewVfxView::OnZoneEnter(const ZoneTransitionModel& transition) {
    if (std::ranges::none_of(_zoneTransitions,
                             [&](const auto& known) { return known.ZoneKey == transition.ZoneKey; })) {
        _zoneTransitions.push_back(transition);
        UpdateZoneEffects();
    }
}

// Leaving B after A and B brings A back. A key that is not in the list changes nothing.
void PlayerNewVfxView::OnZoneExit(const Handle<Object>& zoneKey) {
    std::erase_if(_zoneTransitions, [&](const auto& known) { return known.ZoneKey == zoneKey; });
    UpdateZoneEffects();
}

void PlayerNewVfxView::SetPaused(bool isPaused) {
    _isPaused = isPaused;
    UpdateZoneEffects();
}

void PlayerNewVfxView::SetMovingThroughZoneFxSuppressed(bool suppressed) {
    _movingThroughZoneFxSuppressed = suppressed;
    UpdateZoneEffects();
}

// Works the zone effects out afresh from the stored state, so it can be called after any change,
// in any order.
void PlayerNewVfxView::UpdateZoneEffects() {
    if (IsDisposed() || !_newVfxParent) {
        return;
    }
    // A zone can be gone without an exit having been reported. Its key is then empty, and dropping
    // it here keeps `back()` on a zone that still exists.
    std::erase_if(_zoneTransitions, [](const auto& known) { return !known.ZoneKey; });
    const ZoneTransitionModel* zone = _zoneTransitions.empty() ? nullptr : &_zoneTransitions.back();
    for (const Fx kind : {Fx::FriendlyZone, Fx::EnemyZone}) {
        // True for one of the two kinds at most, and for neither without a zone, so moving from a
        // friendly to an enemy zone stops one effect and starts the other.
        const bool isInside = zone && zone->IsFriendly == (kind == Fx::FriendlyZone);
        const bool emits = isInside && !_isPaused && !_movingThroughZoneFxSuppressed;
        const Handle<PlayerVfxInstanceView> effect = Effect(kind);
        // Suppression wipes live particles at once; a pause or an exit only stops new ones and
        // lets the rest fade.
        effect->SetEmissionEnabled(emits, /*instantly=*/_movingThroughZoneFxSuppressed);
        // Paused, it is still dressed for the zone, so that it resumes in the right colours.
        if (isInside && !_movingThroughZoneFxSuppressed) {
            effect->ApplyVfxColors(zone->ColorProvider);
        }
        if (emits) {
            // A reset has stopped it.
            effect->Play();
        }
    }
}

void PlayerNewVfxView::PlayLoopVFX(int id) {
    constexpr std::array Sizes{Fx::SmallLoop, Fx::MediumLoop, Fx::BigLoop};
    if (_closingZoneFxsEnabled) {
        // An id of -1 or 3 falls outside `Sizes` and plays the tiny loop. The check above also
        // protects this call, as `Create` gives nothing for these kinds while the flag is off.
        Effect(id >= 0 && id < std::ssize(Sizes) ? Sizes[id] : Fx::TinyLoop)->Play();
    }
}

void PlayerNewVfxView::PlaySpawn() {
    PlayAt(Fx::Spawn, Owner().Position2D(), SpawnZ);
}

void PlayerNewVfxView::PlayRespawn(Vector3 origin) {
    PlayAt(Fx::Respawn, ToVector2(origin), RespawnZ);
}

// Only for kinds that `Create` makes without a condition, since the effect is used unchecked.
void PlayerNewVfxView::PlayAt(Fx kind, Vector2 position, float z) {
    const Handle<PlayerVfxInstanceView> effect = Effect(kind);
    // Beside the player, which is still falling and growing while these play.
    const auto containers = ServiceController::TryGet<GameplayContainerController>();
    effect->Owner().SetParent(containers ? &containers->GetContainer(ContainerEnum::PooledItems) : nullptr,
                              /*keepWorldPose=*/false);
    // The move above does not keep the world pose, so the position has to be set after it.
    effect->Owner().SetPosition(ToVector3(position, z));
    effect->Play();
}

void PlayerNewVfxView::PlayDeath(Color color, Color additiveColor) {
    const auto particles = ServiceController::TryGet<PlayerParticlesManager>();
    const Handle<SkinView> skin = _player ? _player->GetSkinView() : nullptr;
    // With a hidden skin, no particles service or no skin, the death leaves no trace here: the
    // zone effects are not paused either.
    if (!_isSkinVisible || !particles || !skin) {
        return;
    }
    // The pause lasts until `SetPaused(false)` or `ResetVfx`.
    SetPaused(true);
    particles->PlayDeathParticles(Owner().Position(), color, additiveColor);
    ExplodeAsync(skin).Forget();
}

// The handle is taken by value because the coroutine outlives the call that started it.
Task<> PlayerNewVfxView::ExplodeAsync(Handle<SkinView> skin) {
    // A dead player's node is off, so the body swells outside it. It goes back there to vanish, and to be revived.
    const Handle<Node> home = skin->Owner().Parent();
    skin->Owner().SetParent(nullptr);
    skin->PlayExplodeAnimation(LifetimeToken());
    co_await Delay(ExplodeSeconds, LifetimeToken());
    // Either of them may have been disposed during the wait.
    if (skin && home) {
        skin->Owner().SetParent(home, /*keepWorldPose=*/false);
        skin->RestoreRestPose();
    }
}

void PlayerNewVfxView::PlayEnemyTrainSpeedboostVfx() {
    if (const auto effect = Effect(Fx::Speedboost)) {
        effect->Play();
    }
}

void PlayerNewVfxView::PlayEnemyTrainSpeedboostExpendChainVfx() {
    if (const auto effect = Effect(Fx::ExpendChain)) {
        effect->Restart();
    }
}

void PlayerNewVfxView::ResetVfx() {
    _zoneTransitions.clear();
    _isPaused = false;
    _movingThroughZoneFxSuppressed = false;
    // Runs after all three are cleared, so it finds no zone and stops both effects, without wiping
    // the particles still alive.
    UpdateZoneEffects();
}

// Clearing the keys does not switch the parents on; the next `SetVfxEnabled` does.
void PlayerNewVfxView::ResetForReuse(IPlayer& player) {
    ResetVfx();
    for (const Handle<PlayerVfxInstanceView>& effect : _effects) {
        if (effect) {
            effect->Stop();
        }
    }
    _disabledKeys.clear();
    _isSkinVisible = true;
    _playerTrailView->ClearTrail();
    if (const Handle<SkinView> skin = player.GetSkinView()) {
        // Has to happen while the player still has the skin that was subscribed to; otherwise that
        // skin would go on calling this view.
        skin->OnSkinVisibilityChanged.UnsubscribeAll(this);
    }
}

void PlayerNewVfxView::ResetSkin() {
    if (_player && _player->GetSkinView()) {
        _player->GetSkinView()->ResetSkinSize();
    }
}

void PlayerNewVfxView::OnDispose() {
    // `PlayAt` may have moved spawn and respawn out from under this node, so the effects are
    // disposed one by one.
    std::ranges::for_each(_effects, DisposeNodeOf);
}

} // namespace Corvel
