/*
 * Runs the multiplier effect of the bonus game: a wave spreads from the player, the zone overlays
 * and the spawn manager follow its radius, and upgraded items get a visual attached.
 * StartOrRefreshMultiplierEffect starts the wave tween and a per-frame countdown loop; when time
 * runs out, the loop starts a fade whose completion calls EndMultiplierEffect. The presence of
 * _multiplierCts means the countdown is running, while _multiplierVisualActive stays true through
 * the fade too, so a pickup during the fade restarts the countdown without registering a second
 * effect. Item visuals are pooled, and those for prizes outside the viewport wait in a queue that
 * TickPendingTierVfx works through.
 */
#include "meta/bonus/powerups/BonusGamePowerUpsController.h"

#include "appservices/audio/AudioManager.h"
#include "core/services/ServiceController.h"
#include "engine/async/Waits.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "gameplay/match/pickups/AttractableSpawnableService.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "meta/bonus/powerups/BonusGamePowerupVfx.h"
#include "meta/bonus/spawning/BonusGameSpawnManager.h"
#include "meta/bonus/ui/BonusGamePrizeView.h"
#include "qa/performance/ProfilerMarkerHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace Corvel {

namespace {

constexpr const char* MultiplierActiveLoop = "MultiplierActiveLoop";

// Coins, gems and clocks jump straight to their big tier from the sizes listed here, while the CP
// types climb a single step. The map is looked up once per item, so CP_Common becomes CP_Rare and
// does not go on to CP_Epic.
const std::map<BonusGamePrizeType, BonusGamePrizeType>& MultiplierTargetTierMap() {
    using enum BonusGamePrizeType;
    static const std::map<BonusGamePrizeType, BonusGamePrizeType> map{
        {Coins, CoinsBig},    {CoinsSmall, CoinsBig}, {CoinsMedium, CoinsBig}, {Gems, GemsBig},
        {GemsSmall, GemsBig}, {GemsMedium, GemsBig},  {Clock, ClockBig},       {CP_Common, CP_Rare},
        {CP_Rare, CP_Epic},   {CP_Epic, CP_Legendary}};
    return map;
}

} // namespace

// A type without an entry, such as CoinsBig or CP_Legendary, comes back unchanged, so callers need
// no check for the top tier.
BonusGamePrizeType BonusGamePowerUpsController::GetMultiplierTargetType(BonusGamePrizeType type) {
    const auto found = MultiplierTargetTierMap().find(type);
    return found == MultiplierTargetTierMap().end() ? type : found->second;
}

void BonusGamePowerUpsController::StartOrRefreshMultiplierEffect(float duration) {
    const auto scope = ProfilerMarkerHelper::Auto("[PowerUps] Multiplier Start");
    // The new time replaces what is left and is not added to it: with 3 s left, a pickup of 10 s
    // gives 10 s, not 13. While the countdown runs this is all a pickup changes, because the loop
    // reads the field on its next pass.
    _multiplierRemainingTime = duration;
    if (_multiplierCts) {
        return;
    }
    if (!_multiplierTexture) {
        _multiplierTexture = BonusGamePowerupVfx::MultiplierTexture();
        _hasTierUpgradeVfx = true;
    }
    // Read before the flag is set below. It is true when the previous effect is still fading, and
    // its start is then already registered with no matching end yet.
    const bool wasActive = _multiplierVisualActive;
    // A fade that is still visible enough is picked up from its current alpha; below the threshold
    // the wave starts over at full alpha.
    const bool resume = _multiplierVisualActive && _zoneAlpha > ResumeFadeMinAlpha;
    _multiplierVisualActive = true;
    BeginMultiplierWave(resume);
    if (!wasActive) {
        RegisterEffectStart();
    }
    // The fade may have scheduled the loop sound to stop; left running, that call would silence
    // the effect that is starting now.
    if (_multiplierLoopStopTween.IsActive()) {
        _multiplierLoopStopTween.Pause();
    }
    if (const auto audio = ServiceController::TryGet<AudioManager>()) {
        audio->Play(MultiplierActiveLoop, _multiplierLoopFadeInDuration);
    }
    TweenWave(/*expand=*/true);
    _multiplierCts.emplace();
    MultiplierEffectLoop(_multiplierCts->Token()).Forget();
}

// On resume the zone overlay keeps its alpha and shows at full radius at once, while the item wave
// still travels out from zero. Otherwise both grow together from the player's position, or from
// the world origin when there is no player.
void BonusGamePowerUpsController::BeginMultiplierWave(bool resume) {
    const Vector2 origin = _playerTransform ? Vector2(_playerTransform->Position()) : Vector2(0.f);
    _zoneRevealed = resume;
    if (!resume) {
        _zoneAlpha = 1.f;
    }
    _waveRadius = 0.f;
    _waveMaxRadius = GetFarthestPlaygroundDistance(origin) + _waveEdgeMargin;
    // NaN compares unequal to every number, so the next ApplyWaveRadius is sure to push its values
    // to the overlays even if they match the last ones sent.
    _appliedWaveRadius = std::numeric_limits<float>::quiet_NaN();
    ShowZoneOverlays(origin);
    if (_spawnManager) {
        _spawnManager->BeginMultiplierWave(&GetMultiplierTargetType, origin);
    }
}

// Distance to the farthest corner, taken per axis from the farther wall edge. For a wall with x
// from -5 to 5 and y from -4 to 4 and an origin of (3, 2), dx is 8, dy is 6 and the result is 10.
// Without a playground it is 0, which leaves only the edge margin as the wave's reach.
float BonusGamePowerUpsController::GetFarthestPlaygroundDistance(Vector2 origin) const {
    const auto playground = ServiceController::TryGet<PlaygroundView>();
    if (!playground) {
        return 0.f;
    }
    const Rect& wall = playground->WallRect();
    const float dx = std::max(std::abs(wall.x - origin.x), std::abs(wall.x + wall.width - origin.x));
    const float dy = std::max(std::abs(wall.y - origin.y), std::abs(wall.y + wall.height - origin.y));
    return std::sqrt(dx * dx + dy * dy);
}

void BonusGamePowerUpsController::ShowZoneOverlays(Vector2 origin) {
    const auto zones = ServiceController::TryGet<ZoneManager>();
    const Handle<Player> player = zones ? zones->MainPlayer() : Handle<Player>{};
    const Handle<ZoneBase> zone = player ? Handle<ZoneBase>(player->PlayerZone()) : Handle<ZoneBase>{};
    // The player may have changed zone, or have none now, since the overlays were shown; the old
    // zone's overlays must go before the handle to it is overwritten.
    if (_overlayZone && zone != _overlayZone) {
        HideZoneOverlays();
    }
    if (zone && _multiplierTexture) {
        _overlayZone = zone;
        zone->ShowMultiplierOverlays(origin, _multiplierTexture);
    }
}

void BonusGamePowerUpsController::HideZoneOverlays() {
    if (_overlayZone) {
        _overlayZone->HideMultiplierOverlays();
    }
    _overlayZone = {};
}

// Killing the current tween first matters most on a restart during the fade, since that tween's
// completion would end the effect just resumed. Both directions scale their duration by the
// distance left, which keeps the speed constant: a fade starting at alpha 0.5 takes half of
// _revertDuration.
void BonusGamePowerUpsController::TweenWave(bool expand) {
    _waveTween.Kill();
    if (expand) {
        const float duration =
            _waveMaxRadius > 0.f ? _waveDuration * (_waveMaxRadius - _waveRadius) / _waveMaxRadius : 0.f;
        _waveTween = Tween::Value(this, _waveRadius, _waveMaxRadius, duration, [this](float radius) {
                         _waveRadius = radius;
                         ApplyWaveRadius(/*active=*/true);
                     }).Ease(Ease::Linear);
    } else {
        _waveTween = Tween::Value(this, _zoneAlpha, 0.f, _revertDuration * _zoneAlpha,
                                  [this](float alpha) {
                                      _zoneAlpha = alpha;
                                      ApplyWaveRadius(/*active=*/false);
                                  })
                         .Ease(Ease::Linear)
                         .OnComplete(this, [this] { EndMultiplierEffect(); });
    }
    // A tween created while the game is paused would otherwise run on its own until the next pause
    // change.
    if (_paused) {
        _waveTween.Pause();
    }
}

void BonusGamePowerUpsController::ApplyWaveRadius(bool active) {
    const auto scope = ProfilerMarkerHelper::Auto("[PowerUps] Wave Apply");
    // The overlay radius and the item radius can differ: once the zone is revealed the overlay
    // stays at the maximum, while the spawn manager below gets the travelling radius, or zero
    // during the fade.
    const float radius = _zoneRevealed ? _waveMaxRadius : _waveRadius;
    const float alpha = _zoneAlpha;
    // The loop and the tween both call this, often in one frame, so unchanged values are not sent
    // to the overlays again.
    if (radius != _appliedWaveRadius || alpha != _appliedWaveAlpha) {
        _appliedWaveRadius = radius;
        _appliedWaveAlpha = alpha;
        if (_overlayZone) {
            _overlayZone->SetMultiplierOverlaysWave(radius, alpha);
        }
    }
    if (_isBonusGameActive && _spawnManager) {
        _spawnManager->SetMultiplierWaveRadius(active ? _waveRadius : 0.f);
    }
}

// Counts down one frame at a time. A duration of zero or less skips the body and goes straight to
// the fade.
Task<> BonusGamePowerUpsController::MultiplierEffectLoop(CancellationToken token) {
    while (_multiplierRemainingTime > 0.f) {
        _iconController->Tick(BonusGamePrizeType::Multiplier, _multiplierRemainingTime);
        ApplyWaveRadius(/*active=*/true);
        co_await Wait::NextFrame(token, Phase::Update);
        const auto attraction = ServiceController::TryGet<AttractableSpawnableService>();
        // Pausing and the grace period freeze both the countdown and the alpha recovery. The check
        // comes after the wait, so the loop still yields each frame and cannot spin.
        if (_paused || (attraction && attraction->IsGraceActive())) {
            continue;
        }
        const float step = Time::Delta();
        _multiplierRemainingTime -= step;
        // Brings a resumed fade back to full alpha at the rate the fade removes it. The lower
        // bound keeps the division valid when _revertDuration is zero.
        _zoneAlpha = std::min(1.f, _zoneAlpha + step / std::max(_revertDuration, 0.001f));
    }
    // Clearing this marks the countdown as over, so a pickup during the fade takes the full start
    // path instead of just setting a time that no loop reads.
    _multiplierCts.reset();
    TweenWave(/*expand=*/false);
    _iconController->Hide(BonusGamePrizeType::Multiplier);
    // The delayed call is built once and kept, then restarted at the end of each effect; a new
    // effect pauses it.
    if (!_multiplierLoopStopTween.IsActive()) {
        _multiplierLoopStopTween = Tween::DelayedCall(
                                       this, _multiplierLoopFadeOutDelay, [this] { StopMultiplierLoop(); }, true)
                                       .AutoKill(false);
    }
    _multiplierLoopStopTween.Restart();
}

void BonusGamePowerUpsController::StopMultiplierLoop() {
    if (const auto audio = ServiceController::TryGet<AudioManager>()) {
        audio->Stop(MultiplierActiveLoop, _multiplierLoopFadeOutDuration);
    }
}

// Does its work once per effect: the visual flag turns later calls into no-ops, which keeps
// RegisterEffectEnd paired with RegisterEffectStart.
void BonusGamePowerUpsController::EndMultiplierEffect() {
    const auto scope = ProfilerMarkerHelper::Auto("[PowerUps] Multiplier End");
    _waveTween.Kill();
    _waveTween = {};
    if (!_multiplierVisualActive) {
        return;
    }
    _multiplierVisualActive = false;
    if (_iconController) {
        _iconController->Hide(BonusGamePrizeType::Multiplier);
    }
    if (_isBonusGameActive && _spawnManager) {
        _spawnManager->EndMultiplierWave();
    }
    HideZoneOverlays();
    _waveRadius = 0.f;
    RegisterEffectEnd();
}

// Made on first use beside the player rather than under it, so idle visuals do not move with the
// player.
Node& BonusGamePowerUpsController::VfxParent() {
    if (!_vfxParent) {
        Node* parent = _playerTransform ? _playerTransform->Parent() : nullptr;
        _vfxParent = parent ? parent->CreateChild("TierUpgradeVfxPool") : Node::Create("TierUpgradeVfxPool");
    }
    return *_vfxParent;
}

Handle<Node> BonusGamePowerUpsController::TakeTierVfx() {
    // Pooled nodes can have been destroyed in the meantime; their empty handles are dropped here
    // until a live one turns up, and a new node is built if none does.
    while (!_tierUpgradeVfxPool.empty()) {
        const Handle<Node> vfx = _tierUpgradeVfxPool.back();
        _tierUpgradeVfxPool.pop_back();
        if (vfx) {
            return vfx;
        }
    }
    return BonusGamePowerupVfx::BuildTierUpgrade(VfxParent());
}

void BonusGamePowerUpsController::HandleItemUpgraded(const Handle<Spawnable>& spawnable) {
    if (!_hasTierUpgradeVfx || !spawnable || _activeTierUpgradeVfx.contains(spawnable.Get())) {
        return;
    }
    if (const Handle<BonusGamePrizeView> view = spawnable.As<BonusGamePrizeView>()) {
        view->SetRingSuppressed(true);
        // Attaching is put off for a prize outside the viewport. The set rejects a second request
        // for the same view, and the vector gives the order in which views are checked.
        if (!view->IsInSwapViewport()) {
            if (_pendingTierVfxSet.insert(view.Get()).second) {
                _pendingTierVfx.push_back(view);
            }
            return;
        }
    }
    AttachTierVfx(spawnable);
}

void BonusGamePowerUpsController::AttachTierVfx(const Handle<Spawnable>& spawnable) {
    const auto scope = ProfilerMarkerHelper::Auto("[PowerUps] Upgrade Vfx");
    if (_activeTierUpgradeVfx.contains(spawnable.Get())) {
        return;
    }
    const Handle<Node> vfx = TakeTierVfx();
    vfx->SetParent(spawnable->Owner(), /*keepWorldPose=*/false);
    vfx->SetLocalPosition(Vector3(0.f));
    vfx->SetActive(true);
    _activeTierUpgradeVfx[spawnable.Get()] = vfx;
}

// Checks a limited number of entries per call and remembers where it stopped, so a long queue is
// spread over several calls.
void BonusGamePowerUpsController::TickPendingTierVfx() {
    if (_pendingTierVfx.empty()) {
        return;
    }
    const int checks = std::min(static_cast<int>(_pendingTierVfx.size()), PendingTierVfxChecksPerFrame);
    for (int i = 0; i < checks && !_pendingTierVfx.empty(); ++i) {
        if (_pendingTierVfxCursor >= static_cast<int>(_pendingTierVfx.size())) {
            _pendingTierVfxCursor = 0;
        }
        const Handle<BonusGamePrizeView> item = _pendingTierVfx[_pendingTierVfxCursor];
        // The set decides whether an entry still counts. If a view is cleared and upgraded again,
        // the vector holds it twice; the first entry attaches and leaves the set, and the second
        // is then dropped as not due.
        const bool due = item && _pendingTierVfxSet.contains(item.Get()) && item->Owner().ActiveInHierarchy();
        if (due && !item->IsInSwapViewport()) {
            ++_pendingTierVfxCursor;
            continue;
        }
        // Removes by moving the last entry into the gap. The cursor stays put so that the moved
        // entry is checked next.
        _pendingTierVfx[_pendingTierVfxCursor] = _pendingTierVfx.back();
        _pendingTierVfx.pop_back();
        if (item) {
            _pendingTierVfxSet.erase(item.Get());
        }
        if (due) {
            AttachTierVfx(item);
        }
    }
}

// Undoes either stage of an upgrade: a waiting view only leaves the set, its vector entry being
// dropped later by TickPendingTierVfx, while an attached visual goes back to the pool.
void BonusGamePowerUpsController::HandleItemUpgradeCleared(const Handle<Spawnable>& spawnable) {
    if (!spawnable) {
        return;
    }
    if (const Handle<BonusGamePrizeView> view = spawnable.As<BonusGamePrizeView>()) {
        _pendingTierVfxSet.erase(view.Get());
    }
    const auto found = _activeTierUpgradeVfx.find(spawnable.Get());
    if (found == _activeTierUpgradeVfx.end()) {
        return;
    }
    const Handle<Node> vfx = found->second;
    _activeTierUpgradeVfx.erase(found);
    if (!vfx) {
        return;
    }
    vfx->SetActive(false);
    // Moved off the item so that the pooled node does not share the item's fate.
    vfx->SetParent(VfxParent(), /*keepWorldPose=*/false);
    _tierUpgradeVfxPool.push_back(vfx);
}

// Fills the pool a few nodes per frame to avoid one long frame. The size counts idle nodes, so
// visuals taken meanwhile are made up for.
Task<> BonusGamePowerUpsController::PrewarmTierVfxAsync(CancellationToken token) {
    while (_hasTierUpgradeVfx && static_cast<int>(_tierUpgradeVfxPool.size()) < _tierUpgradeVfxPrewarmCount) {
        for (int i = 0;
             i < TierVfxPrewarmPerFrame && static_cast<int>(_tierUpgradeVfxPool.size()) < _tierUpgradeVfxPrewarmCount;
             ++i) {
            const Handle<Node> vfx = BonusGamePowerupVfx::BuildTierUpgrade(VfxParent());
            vfx->SetActive(false);
            _tierUpgradeVfxPool.push_back(vfx);
        }
        co_await Wait::NextFrame(token);
    }
}

} // namespace Corvel
