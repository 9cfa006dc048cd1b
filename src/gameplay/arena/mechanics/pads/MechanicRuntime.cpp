/*
 * Runs one mechanic through a list of states, one for each player that has used it, and a list of
 * bursts rented from the effects pool. TryUse finds or creates the state and hands it the pad, and
 * the update hooks then step the states whose player is still there. A state is taken off the list
 * before its Cancel runs, whether its player is gone or all match effects end.
 */
#include "gameplay/arena/mechanics/pads/MechanicRuntime.h"

#include "engine/assets/TemplateAsset.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "gameplay/arena/mechanics/GameplayMechanicsFeedback.h"
#include "gameplay/match/player/Player.h"

#include <algorithm>

namespace Corvel {

namespace {

/// Above the pads.
constexpr float BurstZ = -1.f;

} // namespace

MechanicRuntime::MechanicRuntime(GameplayMechanicsLoadedVisuals visuals, Ref<GameplayMechanicsVfxPool> vfxPool)
    : _visuals(std::move(visuals)), _vfxPool(std::move(vfxPool)) {}

MechanicRuntime::~MechanicRuntime() = default;

bool MechanicRuntime::TryUse(Player& player, MechanicPadView& pad) {
    // The speed model is asked for here because MechanicState::AddSpeed uses it without a check.
    if (_tornDown || player.IsDead() || player.IsJumping() || !player.SpeedModel()) {
        return false;
    }
    // An owning Ref, so that the state outlives Use even if that call empties the list.
    Ref<MechanicState> state = FindState(player);
    if (!state) {
        state = _states.emplace_back(CreateState(player));
    }
    return state->Use(pad);
}

Handle<MechanicState> MechanicRuntime::FindState(const Player& player) const {
    const auto found = std::ranges::find_if(_states, [&](const auto& state) { return state->IsOf(player); });
    return found == _states.end() ? nullptr : found->Get();
}

void MechanicRuntime::RestoreSkinPose(const Player& player) const {
    if (const Handle<MechanicState> state = FindState(player)) {
        state->RestoreSkinPose();
    }
}

void MechanicRuntime::CancelMatchEffects() {
    // The loop runs over a list that has been swapped out, so nothing that Cancel sets off can
    // change it on the way.
    for (const Ref<MechanicState>& state : std::exchange(_states, {})) {
        state->Cancel();
    }
    for (Handle<ParticleSystem>& burst : std::exchange(_rentedBursts, {})) {
        _vfxPool->Release(burst);
    }
}

void MechanicRuntime::Teardown() {
    // Set before the cancelling, so that a TryUse made in the meantime is refused and adds no
    // state.
    _tornDown = true;
    CancelMatchEffects();
}

void MechanicRuntime::PlayBurst(const Ref<TemplateAsset>& burst, const Player& player, Vector2 position) {
    const Vector3 place = ToVector3(position, BurstZ);
    if (!GameplayMechanicsFeedback::ShouldPlayVfx(player, place)) {
        return;
    }
    // Finished bursts go back just before the next one is taken, so that it can reuse their
    // instances. Release empties the handle in the list, and the erase below drops it along with
    // those whose particle system was destroyed.
    for (Handle<ParticleSystem>& rented : _rentedBursts) {
        if (rented && !rented->IsAlive()) {
            _vfxPool->Release(rented);
        }
    }
    std::erase(_rentedBursts, nullptr);
    if (const auto particles = _vfxPool->Get<ParticleSystem>(burst, Owner(), place)) {
        particles->Restart();
        _rentedBursts.push_back(particles);
    }
}

void MechanicRuntime::OnUpdate() {
    const auto isOver = [](const Ref<MechanicState>& state) { return state->IsPlayerGone(); };
    // The search starts afresh after each removal, because Cancel may change the list and leave an
    // iterator invalid. The Ref taken inside keeps the state alive once it is erased.
    for (auto over = std::ranges::find_if(_states, isOver); over != _states.end();
         over = std::ranges::find_if(_states, isOver)) {
        const Ref<MechanicState> state = *over;
        _states.erase(over);
        state->Cancel();
    }
    ForEachState(&MechanicState::Update);
}

void MechanicRuntime::ForEachState(void (MechanicState::*step)()) {
    // By index, since a step can win the match, which empties the list.
    for (std::size_t index = 0; index < _states.size(); ++index) {
        // The Ref keeps the state alive through its step, even if the list is emptied meanwhile.
        // States whose player has gone are passed over here and removed by OnUpdate.
        if (const Ref<MechanicState> state = _states[index]; !state->IsPlayerGone()) {
            ((*state).*step)();
        }
    }
}

} // namespace Corvel
