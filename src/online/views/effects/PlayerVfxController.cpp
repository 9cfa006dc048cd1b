/*
 * Drives one player's particle effects. The zones that the player is inside form a list in order
 * of entry, and the latest one decides whether the friendly or the enemy stream emits and in which
 * colours; entering, leaving and pausing all go through UpdateStreams. Bursts for loops, spawn and
 * respawn are played on request. InitializeVfx has to come before loop bursts, as it sets the flag
 * that allows them and the colours that they take.
 */
#include "online/views/effects/PlayerVfxController.h"

#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/vfx/colors/SolidVfxColorProvider.h"
#include "gameplay/vfx/player/GameplayVfxConfig.h"
#include "gameplay/vfx/player/PlayerEffects.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "online/views/player/PlayerViewCuller.h"
#include "skins/model/SkinModel.h"

namespace Corvel::Online {

namespace {

constexpr float SpawnZ = -0.1f;

} // namespace

bool PlayerVfxController::IsTracking(Simulation::Entity zone) const {
    return std::ranges::any_of(_zoneTransitions,
                               [zone](const ZoneTransition& known) { return known.ZoneEntity == zone; });
}

// Can return null: loop bursts are not built while _closingZoneFxsEnabled is false. Nothing is
// stored in that case, so a later call tries again once the flag is set.
Handle<PlayerVfxInstanceView> PlayerVfxController::Effect(Fx kind) {
    Handle<PlayerVfxInstanceView>& effect = _effects[static_cast<std::size_t>(kind)];
    if (effect) {
        return effect;
    }
    Node& root = Owner();
    const auto closing = [&](float strength) {
        return _closingZoneFxsEnabled ? PlayerEffects::ClosingZone(root, strength) : nullptr;
    };
    switch (kind) {
    case Fx::FriendlyZone:
        effect = PlayerEffects::InsideFriendlyZone(root);
        break;
    case Fx::EnemyZone:
        effect = PlayerEffects::InsideEnemyZone(root);
        break;
    case Fx::TinyLoop:
        effect = closing(0.f);
        break;
    case Fx::SmallLoop:
        effect = closing(0.2f);
        break;
    case Fx::MediumLoop:
        effect = closing(0.55f);
        break;
    case Fx::BigLoop:
        effect = closing(1.f);
        break;
    case Fx::Spawn:
        effect = PlayerEffects::Spawn(root);
        break;
    case Fx::Respawn:
        effect = PlayerEffects::Respawn(root);
        break;
    case Fx::Count:
        break;
    }
    // The two streams are left out because they take the colours of the zone being crossed, which
    // UpdateStreams applies.
    if (effect && _colorProvider && kind != Fx::FriendlyZone && kind != Fx::EnemyZone) {
        effect->ApplyVfxColors(_colorProvider);
    }
    return effect;
}

void PlayerVfxController::InitializeVfx(const SkinModel& skin, bool isLocalPlayer, int skinVariant) {
    // Kept as a plain pointer for RefreshColors, so the skin must stay alive for as long as that
    // can be called.
    _skinModel = &skin;
    _skinVariant = skinVariant;
    _colorProvider = skin.GetVfxColorProvider(/*multiplayer=*/true, skinVariant);
    // Loop bursts are for the local player, and then only if the configuration turns them on.
    _closingZoneFxsEnabled = isLocalPlayer && FeatureManager::Configuration().GameplayVfx.Config().IsPlayerVFXEnabled;
    // Asking for the streams here builds them up front, silent until a zone is entered.
    for (const Fx kind : {Fx::FriendlyZone, Fx::EnemyZone}) {
        Effect(kind)->SetEmissionEnabled(false, /*instantly=*/true);
    }
    _enemyEmits = false;
    _friendlyEmits = false;
    ApplyColor();
}

void PlayerVfxController::ApplyColor() {
    if (!_closingZoneFxsEnabled || !_colorProvider) {
        return;
    }
    // Reads _effects directly so that nothing is built just to be coloured; an effect made later
    // gets its colours in Effect.
    for (const Fx kind : {Fx::SmallLoop, Fx::MediumLoop, Fx::BigLoop, Fx::TinyLoop, Fx::Spawn, Fx::Respawn}) {
        if (const auto effect = _effects[static_cast<std::size_t>(kind)]) {
            effect->ApplyVfxColors(_colorProvider);
        }
    }
}

// The override survives RefreshColors while the variant stays the same; a new variant puts the
// skin's colours back if a skin is set.
void PlayerVfxController::OverrideTeamColors(Color color) {
    _colorProvider = MakeRef<SolidVfxColorProvider>(color);
    ApplyColor();
}

void PlayerVfxController::RefreshColors(int skinVariant) {
    if (skinVariant == _skinVariant && _colorProvider) {
        return;
    }
    _skinVariant = skinVariant;
    if (_skinModel) {
        _colorProvider = _skinModel->GetVfxColorProvider(/*multiplayer=*/true, skinVariant);
    }
    ApplyColor();
}

void PlayerVfxController::OnZoneEnter(Simulation::Entity zone, bool isFriendly, Ref<IVfxColorProvider> colors) {
    // A repeated entry changes nothing, so the zone keeps its place in the order and its first
    // colours.
    if (IsTracking(zone)) {
        return;
    }
    _zoneTransitions.push_back({zone, isFriendly, std::move(colors)});
    UpdateStreams();
}

void PlayerVfxController::OnZoneExit(Simulation::Entity zone) {
    // Leaving an unknown zone removes nothing. With a friendly zone entered first and an enemy one
    // after it, leaving the enemy zone makes the friendly one the last again, and its stream
    // resumes.
    std::erase_if(_zoneTransitions, [zone](const ZoneTransition& known) { return known.ZoneEntity == zone; });
    UpdateStreams();
}

void PlayerVfxController::SetPaused(bool paused) {
    _isPaused = paused;
    UpdateStreams();
}

void PlayerVfxController::UpdateStreams() {
    const ZoneTransition* last = _zoneTransitions.empty() ? nullptr : &_zoneTransitions.back();
    _enemyEmits = last && !last->IsFriendly && !_isPaused;
    _friendlyEmits = last && last->IsFriendly && !_isPaused;
    // Both streams are visited each time, so the one that no longer matches the last zone is
    // switched off in the same pass.
    for (const Fx kind : {Fx::FriendlyZone, Fx::EnemyZone}) {
        const bool emits = kind == Fx::FriendlyZone ? _friendlyEmits : _enemyEmits;
        const Handle<PlayerVfxInstanceView> effect = Effect(kind);
        effect->SetEmissionEnabled(emits, /*instantly=*/false);
        // Colours are set even while paused, and a zone without a provider leaves the stream in
        // the colours it had.
        if (last && last->IsFriendly == (kind == Fx::FriendlyZone) && last->ColorProvider) {
            effect->ApplyVfxColors(last->ColorProvider);
        }
        if (emits) {
            effect->Play();
        }
    }
    ReapplyCullingIfHidden();
}

void PlayerVfxController::PlayLoopVFX(int size) {
    if (!_closingZoneFxsEnabled) {
        return;
    }
    // Sizes other than 0, 1 and 2 fall through to the tiny burst, -1 among them.
    const Fx kind = size == Big      ? Fx::BigLoop
                    : size == Medium ? Fx::MediumLoop
                    : size == Small  ? Fx::SmallLoop
                                     : Fx::TinyLoop;
    if (const auto effect = Effect(kind)) {
        effect->Play();
    }
    ReapplyCullingIfHidden();
}

void PlayerVfxController::PlaySpawn() {
    const auto effect = Effect(Fx::Spawn);
    // A hidden player's burst is skipped, not put off until the player is seen again.
    if (effect && IsPlayerVisible()) {
        effect->Owner().SetLocalPosition({0.f, 0.f, SpawnZ});
        effect->Play();
    }
    ReapplyCullingIfHidden();
}

void PlayerVfxController::PlayRespawn() {
    const auto effect = Effect(Fx::Respawn);
    if (effect && IsPlayerVisible()) {
        effect->Owner().SetLocalPosition({0.f, 0.f, SpawnZ});
        effect->Play();
    }
    ReapplyCullingIfHidden();
}

void PlayerVfxController::ResetVfx() {
    _zoneTransitions.clear();
    _isPaused = false;
    for (const Fx kind : {Fx::FriendlyZone, Fx::EnemyZone}) {
        // Uses the array rather than Effect so that a reset builds nothing, and cuts emission
        // instantly, which UpdateStreams does not.
        if (const auto effect = _effects[static_cast<std::size_t>(kind)]) {
            effect->SetEmissionEnabled(false, /*instantly=*/true);
        }
    }
    _enemyEmits = false;
    _friendlyEmits = false;
}

void PlayerVfxController::SetStencilRef(int id) {
    Effect(Fx::FriendlyZone)->SetStencilRef(id);
    Effect(Fx::EnemyZone)->SetStencilRef(id);
}

bool PlayerVfxController::IsPlayerVisible() const {
    return !_viewCuller || _viewCuller->IsVisible();
}

void PlayerVfxController::ReapplyCullingIfHidden() const {
    if (_viewCuller) {
        _viewCuller->ReapplyIfHidden();
    }
}

} // namespace Corvel::Online
