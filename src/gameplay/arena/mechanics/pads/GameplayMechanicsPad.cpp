/*
 * Runs a pad from its placing to its return to the pool. OnSpawn resets it, a touch offers it to
 * the mechanics controller, and once accepted it leaves through a tween that ends in
 * ReleaseInstance. _consumed guards this path: it is set when the pad leaves and cleared by
 * CleanUp. Uses by the local player are counted in storage, and an event shared by all pads tells
 * them to look at the count again.
 */
#include "gameplay/arena/mechanics/pads/GameplayMechanicsPad.h"

#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "gameplay/GameLayers.h"
#include "gameplay/GameTags.h"
#include "gameplay/arena/mechanics/GameplayMechanicsController.h"
#include "gameplay/arena/mechanics/pads/MechanicPadView.h"
#include "gameplay/match/player/Player.h"
#include "meta/world/CountryShapesController.h"

#include <array>

namespace Corvel {

namespace {

constexpr float PunchForce = 0.25f;
constexpr float PunchSeconds = 0.15f;
constexpr float ShrinkSeconds = 0.2f;
/// For the effects of a use to play out.
constexpr float VfxHoldSeconds = 2.f;

struct PadSignals {
    Event<GameplayMechanicsPadKind> LocalUseRecorded;
};

std::string_view UseCountKey(GameplayMechanicsPadKind kind) {
    // The order must match GameplayMechanicsPadKind, as the kind is the index: Tunnel is 2 and
    // takes the third key. A new kind without a key makes at() throw. Counts are stored under
    // these strings, so changing one abandons its count.
    constexpr std::array Keys{"GameplayMechanics.SpeedBoostActivationCount",
                              "GameplayMechanics.JumpingRampActivationCount",
                              "GameplayMechanics.TunnelActivationCount"};
    return Keys.at(static_cast<std::size_t>(kind));
}

} // namespace

Event<GameplayMechanicsPadKind>& GameplayMechanicsPad::LocalUseRecorded() {
    return Engine::UntilShutdown<PadSignals>().LocalUseRecorded;
}

void GameplayMechanicsPad::OnWake() {
    _parts.Trigger->TriggerEntered.Subscribe(this, &GameplayMechanicsPad::OnTouched);
    // A player that is refused on entry, perhaps because it is still jumping, gets another try
    // while it stays on the pad.
    _parts.Trigger->TriggerStayed.Subscribe(this, &GameplayMechanicsPad::OnTouched);
}

void GameplayMechanicsPad::OnEnable() {
    EventBus::GameFinishedAllModes.Subscribe(this, [this](GameMode) { ReleaseInstance(); });
    LocalUseRecorded().Subscribe(this, [this](GameplayMechanicsPadKind) { RefreshArrow(); });
}

void GameplayMechanicsPad::OnDisable() {
    EventBus::GameFinishedAllModes.UnsubscribeAll(this);
    LocalUseRecorded().UnsubscribeAll(this);
    // Otherwise its completion could still release a pad that is already disabled.
    _despawnTween.Kill();
}

void GameplayMechanicsPad::OnSpawn(Vector3 position) {
    // Has to come first: the last departure left the visuals at scale 0 and _consumed set, which
    // would also hide the arrow.
    CleanUp();
    CountryShapesController::SetLayer(Owner(), GameLayers::IngameOnly, /*includeChildren=*/true);
    Owner().SetPosition(position);
    Owner().SetActive(true);
    _parts.Trigger->SetEnabled(true);
    RefreshArrow();
    _parts.View->OnPlaced();
}

void GameplayMechanicsPad::CleanUp() {
    _despawnTween.Kill();
    _consumed = false;
    _parts.Visuals->SetLocalScale(1.f);
    // A pad taken out again starts without what its last use left in the air.
    for (const Handle<ParticleSystem>& particles : Owner().GetAllInChildren<ParticleSystem>(Search::IncludeInactive)) {
        particles->StopAndClear(ParticleReach::Self);
    }
}

void GameplayMechanicsPad::ReleaseInstance() {
    // Without a controller there is no pool to go back to, so the node is destroyed.
    if (_mechanics.TryGet()) {
        _mechanics->ReturnPad(*this);
    } else {
        Destroy(Owner());
    }
}

void GameplayMechanicsPad::OnTouched(const Handle<Collider>& other) {
    if (_consumed || !other || other->Owner().Tag() != GameTags::Player || !_mechanics.TryGet()) {
        return;
    }
    const Handle<Player> player = other->Owner().GetInParent<Player>();
    // A refusal leaves the pad in place, open to the next touch.
    if (!player || !_mechanics->TryUsePad(*player, *this)) {
        return;
    }
    Leave(/*wasUsed=*/true);
    if (player->IsLocalPlayer()) {
        RecordLocalUse();
    }
}

void GameplayMechanicsPad::Leave(bool wasUsed) {
    // Lets a pad leave only once. An AnimatedDespawn during the departure after a use does not
    // start a second tween.
    if (std::exchange(_consumed, true)) {
        return;
    }
    _parts.Trigger->SetEnabled(false);
    _parts.View->HideIdleVfx();
    RefreshArrow();

    Node& visuals = *_parts.Visuals;
    // With a hide delay of 0.5 seconds, a used speed pad is released after 0.5 + 0.15 + 0.2 + 2 =
    // 2.85 seconds, and a ramp, which skips the punch, after 2.7. An unused pad only shrinks, in
    // 0.2.
    _despawnTween = Tween::Sequence().OnComplete(this, [this] { ReleaseInstance(); });
    if (wasUsed) {
        _despawnTween.AppendInterval(_parts.View->HideDelaySeconds());
    }
    if (wasUsed && _kind != GameplayMechanicsPadKind::JumpingRamp) {
        _despawnTween.Append(Tween::PunchScale(visuals, Vector3(PunchForce), PunchSeconds));
    }
    _despawnTween.Append(Tween::Scale(visuals, 0.f, ShrinkSeconds).Ease(Ease::OutQuad));
    if (wasUsed) {
        _despawnTween.AppendInterval(VfxHoldSeconds);
    }
    // Called when the pad is already marked and its tween set up, so a listener finds it on its
    // way out.
    if (wasUsed && onCollected) {
        onCollected(*this);
    }
}

void GameplayMechanicsPad::RecordLocalUse() const {
    const std::string_view key = UseCountKey(_kind);
    // Stored before the event is raised, because the listeners read the count again in
    // RefreshArrow.
    VandorStorage::SetInt(key, VandorStorage::GetInt(key) + 1);
    LocalUseRecorded().Raise(_kind);
}

void GameplayMechanicsPad::RefreshArrow() {
    // Counts from 0 to 9 show the arrow. The tenth use hides it on every enabled pad of that kind.
    _parts.NavigateArrow->SetActive(!_consumed && VandorStorage::GetInt(UseCountKey(_kind)) < ArrowActivationCount);
}

} // namespace Corvel
