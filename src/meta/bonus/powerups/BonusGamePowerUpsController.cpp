/*
 * Wires the power-ups into the bonus round and runs the magnet from pickup to clean-up. A
 * collected power-up goes from OnPrizeCollected through the icon's flight to HandleIconLanded,
 * which starts or renews the effect. `_iconController` exists only from an Initialize with the
 * feature on until Dispose, so methods test it to see whether there is anything to do.
 * `_magnetCts` is set while the magnet's loop runs, whereas `_magnetVisualActive` lasts until its
 * ring has shrunk. Both effects share one aura, counted by `_activeEffectCount`.
 */
#include "meta/bonus/powerups/BonusGamePowerUpsController.h"

#include "appservices/audio/AudioManager.h"
#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "engine/async/Waits.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UntilShutdown.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "features/FeatureManager.h"
#include "gameplay/match/pickups/AttractableSpawnableService.h"
#include "meta/bonus/BonusGameV2DataModel.h"
#include "meta/bonus/config/BonusGameV2Config.h"
#include "meta/bonus/powerups/BonusGamePowerupVfx.h"
#include "meta/bonus/powerups/BonusGamePowerupsDebugger.h"
#include "meta/bonus/prizes/BonusGamePrize.h"
#include "meta/bonus/spawning/BonusGameSpawnManager.h"
#include "meta/bonus/ui/BonusGamePrizeView.h"
#include "qa/performance/ProfilerMarkerHelper.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr const char* MagnetActiveLoop = "MagnetActiveLoop";
constexpr const char* MagnetAttract = "MagnetAttract";

// Looked up at each use and not kept. Every caller tests the result, so the magnet's timer and
// visuals run even without the service.
Handle<AttractableSpawnableService> Attraction() {
    return ServiceController::TryGet<AttractableSpawnableService>();
}

// Gives the pointer a type of its own, by which UntilShutdown finds the one shared instance that
// the clock prizes read.
struct ClockGlow {
    BonusGamePowerUpsController::GlowTemplate Template = nullptr;
};

Handle<AudioManager> Audio() {
    return ServiceController::TryGet<AudioManager>();
}

} // namespace

BonusGamePowerUpsController::BonusGamePowerUpsController() = default;

BonusGamePowerUpsController::~BonusGamePowerUpsController() {
    _destroyCts.Cancel();
}

BonusGamePowerUpsController::GlowTemplate BonusGamePowerUpsController::ClockGlowPrefab() {
    return Engine::UntilShutdown<ClockGlow>().Template;
}

void BonusGamePowerUpsController::SetClockGlowPrefab(GlowTemplate glow) {
    Engine::UntilShutdown<ClockGlow>().Template = glow;
}

bool BonusGamePowerUpsController::IsEnabled() {
    const auto& feature = FeatureManager::Configuration().BonusGameV2;
    return feature.IsEnabled() && feature.Config().IsPowerUpEnabled;
}

void BonusGamePowerUpsController::Initialize(BonusGameSpawnManager& spawnManager, BonusGameV2DataModel& dataModel) {
    _dataModel = &dataModel;
    // Made before the feature check, so the debugger is there even when the power-ups are off.
    _debugger = MakeRef<BonusGamePowerupsDebugger>(dataModel, *this);
    if (!IsEnabled()) {
        return;
    }
    // Set only past the check: with the feature off the handle stays empty, and SetPaused and
    // Dispose leave the spawn manager alone.
    _spawnManager = spawnManager;
    spawnManager.UpgradeResolver = &GetMultiplierTargetType;
    spawnManager.OnItemUpgraded.Subscribe(this, &BonusGamePowerUpsController::HandleItemUpgraded);
    spawnManager.OnItemUpgradeCleared.Subscribe(this, &BonusGamePowerUpsController::HandleItemUpgradeCleared);
    // The callback captures `this`, which holds because the controller owns the icon controller.
    _iconController = std::make_unique<BonusGamePowerupIconController>(
        _iconSettings,
        [this](BonusGamePrizeType type, float duration, float radius) { HandleIconLanded(type, duration, radius); });
    LoadPickupPrefabs();
}

// The pickups' templates are built in code, so they are ready at once.
void BonusGamePowerUpsController::LoadPickupPrefabs() {
    for (const BonusGamePrizeType type : {BonusGamePrizeType::Magnet, BonusGamePrizeType::Multiplier}) {
        Ref<BonusGamePowerupPrize> prize;
        if (_dataModel->TryGetPowerup(type, prize)) {
            // CanSpawn asks for a prefab, so until this is set a power-up cannot spawn, whatever
            // its chance.
            prize->SetLoadedPrefab({.Name = "BonusPrize", .Build = &BonusGamePrizeView::Build});
        }
    }
    SetClockGlowPrefab(&BonusGamePowerupVfx::BuildClockGlow);
}

void BonusGamePowerUpsController::ReleasePickupPrefabs() {
    // Comes before the data model check because the glow is shared and has to go even if
    // Initialize never ran.
    SetClockGlowPrefab(nullptr);
    if (!_dataModel) {
        return;
    }
    for (const BonusGamePrizeType type : {BonusGamePrizeType::Magnet, BonusGamePrizeType::Multiplier}) {
        Ref<BonusGamePowerupPrize> prize;
        if (_dataModel->TryGetPowerup(type, prize)) {
            prize->SetLoadedPrefab({});
        }
    }
}

bool BonusGamePowerUpsController::CanSpawn(BonusGamePrizeType type, int matchCount) const {
    Ref<BonusGamePowerupPrize> prize;
    // The chance must be above zero: the default 0.25 passes, 0 does not.
    return _dataModel && _dataModel->TryGetPowerup(type, prize) && prize->HasPrefab() &&
           prize->GetSpawnChance(matchCount) > 0.f;
}

bool BonusGamePowerUpsController::CanAnySpawn(int matchCount) const {
    return _dataModel &&
           (CanSpawn(BonusGamePrizeType::Magnet, matchCount) || CanSpawn(BonusGamePrizeType::Multiplier, matchCount));
}

void BonusGamePowerUpsController::OnBonusGameStart(Node& player, int matchCount) {
    if (!_iconController) {
        return;
    }
    // Order matters here. Leftovers of the last round are ended and destroyed first, since
    // ReleaseBonusGameVisuals also cancels and clears `_prewarmCts`; only then can the new source
    // be made. The player must be set before Prewarm, because the ring and the aura are built
    // under that node.
    ForceEndEffects();
    _paused = false;
    _finishing = false;
    ReleaseBonusGameVisuals();
    _playerTransform = player;
    _matchCount = matchCount;
    _isBonusGameActive = true;
    // With no power-up able to spawn, the loop below still runs but skips its work each frame.
    _lateUpdateEnabled = CanAnySpawn(matchCount);
    _iconController->SetAnchor(player);
    _prewarmCts.emplace();
    LateUpdateLoop(_prewarmCts->Token()).Forget();
    const bool magnet = CanSpawn(BonusGamePrizeType::Magnet, matchCount);
    const bool multiplier = CanSpawn(BonusGamePrizeType::Multiplier, matchCount);
    Prewarm(magnet, multiplier);
    if (multiplier) {
        PrewarmTierVfxAsync(_prewarmCts->Token()).Forget();
    }
}

Task<> BonusGamePowerUpsController::LateUpdateLoop(CancellationToken token) {
    while (true) {
        co_await Wait::NextFrame(token, Phase::LateUpdate);
        // Tested every frame rather than once at the start, so DebugActivate can switch the work
        // on in the middle of a round.
        if (!_lateUpdateEnabled || !_iconController) {
            continue;
        }
        {
            const auto scope = ProfilerMarkerHelper::Auto("[PowerUps] Icons LateTick");
            _iconController->LateTick();
        }
        TickPendingTierVfx();
    }
}

// Builds the visuals at the start of the round instead of at the first pickup. What is skipped
// here for the magnet and the aura is still made on demand, as the Show methods call the Ensure
// methods again.
void BonusGamePowerUpsController::Prewarm(bool magnet, bool multiplier) {
    const auto scope = ProfilerMarkerHelper::Auto("[PowerUps] Prewarm");
    if (magnet) {
        _iconController->Prewarm(BonusGamePrizeType::Magnet);
        EnsureMagnetRadiusVfx();
    }
    if (multiplier) {
        _iconController->Prewarm(BonusGamePrizeType::Multiplier);
        _multiplierTexture = BonusGamePowerupVfx::MultiplierTexture();
        _hasTierUpgradeVfx = true;
    }
    _magnetPrewarmed = magnet;
    _multiplierPrewarmed = multiplier;
    if (magnet || multiplier) {
        EnsurePowerupAura();
    }
}

void BonusGamePowerUpsController::EnsureMagnetRadiusVfx() {
    if (_magnetRadiusVfxInstance || !_playerTransform) {
        return;
    }
    // With the default reference radius 10 and scale 1.7 the ring is built at about 5.88, so that
    // a scale of 1.7 brings it to 10.
    Node& ring = BonusGamePowerupVfx::BuildMagnetRing(*_playerTransform,
                                                      _magnetRadiusVfxReferenceRadius / _magnetRadiusVfxReferenceScale);
    ring.SetLocalPosition(Vector3(0.f));
    ring.SetLocalScale(0.f);
    ring.SetActive(false);
    _magnetRadiusVfxInstance = ring;
}

void BonusGamePowerUpsController::EnsurePowerupAura() {
    if (_powerupAuraInstance || !_playerTransform) {
        return;
    }
    Node& aura = BonusGamePowerupVfx::BuildAura(*_playerTransform);
    aura.SetLocalPosition(Vector3(0.f));
    // Read before the scale is set to zero; afterwards ShowPowerupAura would have only zero to
    // grow to.
    _powerupAuraFullScale = aura.LocalScale();
    aura.SetLocalScale(0.f);
    aura.SetActive(false);
    _powerupAuraInstance = aura;
}

void BonusGamePowerUpsController::OnPrizeCollected(const BonusGamePrize& prize, BonusGamePrizeType type, int matchCount,
                                                   Vector3 position) {
    const auto scope = ProfilerMarkerHelper::Auto("[PowerUps] Collect");
    if (!_iconController) {
        return;
    }
    // Other prizes come through here too; the cast lets only power-ups pass.
    const auto* powerup = dynamic_cast<const BonusGamePowerupPrize*>(&prize);
    if (!powerup) {
        return;
    }
    const float duration = powerup->GetDuration(matchCount);
    if (type == BonusGamePrizeType::Magnet) {
        // Only the flight begins here. Duration and radius travel with the icon and come back
        // through HandleIconLanded.
        _iconController->FlyIn(type, position, duration, powerup->GetRadius(matchCount));
    } else if (type == BonusGamePrizeType::Multiplier) {
        _iconController->FlyIn(type, position, duration, 0.f);
    }
}

void BonusGamePowerUpsController::HandleIconLanded(BonusGamePrizeType type, float duration, float radius) {
    // The round may have ended, or begun to finish, while the icon was in the air; such an icon
    // starts nothing.
    if (!_isBonusGameActive || _finishing) {
        return;
    }
    if (type == BonusGamePrizeType::Multiplier) {
        StartOrRefreshMultiplierEffect(duration);
    } else if (type == BonusGamePrizeType::Magnet) {
        StartOrRefreshMagnetEffect(duration, radius);
    }
}

void BonusGamePowerUpsController::RegisterEffectStart() {
    // Only the first effect shows the aura. With magnet and multiplier both on the count is 2;
    // when one ends it drops to 1 and the aura stays.
    if (_activeEffectCount++ == 0) {
        ShowPowerupAura();
    }
}

void BonusGamePowerUpsController::RegisterEffectEnd() {
    // Clamped at zero, so an extra call cannot make the next start miss the step from 0 to 1.
    _activeEffectCount = std::max(0, _activeEffectCount - 1);
    if (_activeEffectCount == 0) {
        HidePowerupAura();
    }
}

void BonusGamePowerUpsController::StartOrRefreshMagnetEffect(float duration, float radius) {
    const auto scope = ProfilerMarkerHelper::Auto("[PowerUps] Magnet Start");
    _magnetRemainingTime = duration;
    // A magnet that lands while the loop runs only renews the time: with 1 second left and a
    // duration of 3, 3 remain, not 4. Range, sound and ring stay as the first one set them.
    if (_magnetCts) {
        return;
    }
    // Still true when the last magnet has run out but its ring is shrinking. Skipping the count
    // then keeps one RegisterEffectStart for each RegisterEffectEnd.
    if (!_magnetVisualActive) {
        _magnetVisualActive = true;
        RegisterEffectStart();
    }
    if (const auto attraction = Attraction()) {
        attraction->SetRange(radius);
        if (!_attractionSubscribed) {
            attraction->AttractionStarted.Subscribe(this, &BonusGamePowerUpsController::HandleAttractionStarted);
            _attractionSubscribed = true;
        }
    }
    if (const auto audio = Audio()) {
        audio->Play(MagnetActiveLoop);
    }
    ShowMagnetRadiusVfx(radius);
    _magnetCts.emplace();
    MagnetEffectLoop(_magnetCts->Token()).Forget();
}

void BonusGamePowerUpsController::HandleAttractionStarted() {
    if (const auto audio = Audio()) {
        audio->Play(MagnetAttract);
    }
}

Task<> BonusGamePowerUpsController::MagnetEffectLoop(CancellationToken token) {
    while (_magnetRemainingTime > 0.f) {
        _iconController->Tick(BonusGamePrizeType::Magnet, _magnetRemainingTime);
        co_await Wait::NextFrame(token, Phase::Update);
        const auto attraction = Attraction();
        // The clock stands still during a pause and during the attraction's grace time, while the
        // icon is still ticked with the unchanged time.
        if (!_paused && !(attraction && attraction->IsGraceActive())) {
            _magnetRemainingTime -= Time::Delta();
        }
    }
    // Cleared before the ring shrinks, so that a magnet landing during the shrink starts a new
    // loop instead of renewing a time that nothing counts down.
    _magnetCts.reset();
    StopMagnetGameplay();
    ShrinkMagnetRadiusVfx();
}

// Undoes range, subscription and sound, but leaves ring, icon and effect count to EndMagnetEffect.
// ForceEndEffects and OnBonusGameEnd call it themselves after cancelling the loop.
void BonusGamePowerUpsController::StopMagnetGameplay() {
    const auto scope = ProfilerMarkerHelper::Auto("[PowerUps] Magnet End");
    if (const auto attraction = Attraction()) {
        attraction->ResetRange();
        attraction->AttractionStarted.Unsubscribe(this, &BonusGamePowerUpsController::HandleAttractionStarted);
    }
    _attractionSubscribed = false;
    if (const auto audio = Audio()) {
        audio->Stop(MagnetActiveLoop, _magnetLoopFadeOutDuration);
    }
}

void BonusGamePowerUpsController::ShowMagnetRadiusVfx(float radius) {
    EnsureMagnetRadiusVfx();
    if (!_magnetRadiusVfxInstance) {
        return;
    }
    _magnetRingTween.Kill();
    _magnetRadiusVfxInstance->SetActive(true);
    // Scales in proportion to the radius: at the defaults a radius of 10 gives 1.7 and a radius of
    // 5 gives 0.85. A reference radius of zero or less would spoil the division, so the plain
    // reference scale is used.
    const float scale = _magnetRadiusVfxReferenceRadius > 0.f
                            ? _magnetRadiusVfxReferenceScale * radius / _magnetRadiusVfxReferenceRadius
                            : _magnetRadiusVfxReferenceScale;
    _magnetRingTween = Tween::Scale(*_magnetRadiusVfxInstance, scale, _magnetVfxGrowDuration)
                           .Ease(Ease::OutCubic)
                           .Link(*_magnetRadiusVfxInstance);
}

void BonusGamePowerUpsController::ShrinkMagnetRadiusVfx() {
    if (!_magnetRadiusVfxInstance) {
        // Without a ring there is no tween to wait for, so the effect ends at once and the icon
        // and the count are still cleared.
        EndMagnetEffect();
        return;
    }
    _magnetRingTween.Kill();
    _magnetRingTween = Tween::Scale(*_magnetRadiusVfxInstance, 0.f, _magnetVfxShrinkDuration)
                           .Ease(Ease::InCubic)
                           .Link(*_magnetRadiusVfxInstance)
                           .OnComplete(this, [this] { EndMagnetEffect(); });
}

void BonusGamePowerUpsController::EndMagnetEffect() {
    if (_magnetRadiusVfxInstance) {
        _magnetRingTween.Kill();
        _magnetRadiusVfxInstance->SetActive(false);
    }
    // Makes repeated calls harmless: ForceEndEffects calls this whether or not a magnet is on, and
    // the shared count must drop only once per magnet.
    if (!_magnetVisualActive) {
        return;
    }
    _magnetVisualActive = false;
    if (_iconController) {
        _iconController->Hide(BonusGamePrizeType::Magnet);
    }
    RegisterEffectEnd();
}

void BonusGamePowerUpsController::ShowPowerupAura() {
    EnsurePowerupAura();
    if (!_powerupAuraInstance) {
        return;
    }
    _auraTween.Kill();
    _powerupAuraInstance->SetActive(true);
    _auraTween = Tween::Scale(*_powerupAuraInstance, _powerupAuraFullScale, _auraGrowDuration)
                     .Ease(Ease::OutCubic)
                     .Link(*_powerupAuraInstance);
}

void BonusGamePowerUpsController::HidePowerupAura() {
    if (!_powerupAuraInstance) {
        return;
    }
    _auraTween.Kill();
    const Handle<Node> aura = _powerupAuraInstance;
    // The lambda keeps its own handle and tests it, as the node may be gone, or the member
    // cleared, by the time the tween completes.
    _auraTween = Tween::Scale(*aura, 0.f, _auraShrinkDuration).Ease(Ease::InCubic).Link(*aura).OnComplete(this, [aura] {
        if (aura) {
            aura->SetActive(false);
        }
    });
}

void BonusGamePowerUpsController::SnapHidePowerupAura() {
    if (!_powerupAuraInstance) {
        return;
    }
    _auraTween.Kill();
    _powerupAuraInstance->SetLocalScale(0.f);
    _powerupAuraInstance->SetActive(false);
}

// Passes the state on to the spawner, the icons and the wave. The magnet needs no call, since its
// loop reads `_paused` each frame.
void BonusGamePowerUpsController::SetPaused(bool paused) {
    _paused = paused;
    if (_spawnManager) {
        _spawnManager->SetPaused(paused);
    }
    if (_iconController) {
        _iconController->SetPaused(paused);
    }
    if (_waveTween.IsActive()) {
        if (paused) {
            _waveTween.Pause();
        } else {
            _waveTween.Play();
        }
    }
}

void BonusGamePowerUpsController::FinishEffects() {
    if (!_iconController) {
        return;
    }
    // Lifts any pause first, so that the wave and the icons can move again while the effects wind
    // down.
    SetPaused(false);
    // Zero time lets the magnet's loop leave by its normal end, with the ring shrinking, where
    // ForceEndEffects would cut it off.
    _magnetRemainingTime = 0.f;
    _multiplierRemainingTime = 0.f;
    _finishing = true;
    _iconController->CancelFlights();
    if (const auto attraction = Attraction()) {
        attraction->TerminateAllAttractions();
    }
}

// Ends both effects at once, without the closing tweens. Cancelling skips the loops' normal
// endings, so the stop and end steps are called from here, and each copes with an effect that is
// not running.
void BonusGamePowerUpsController::ForceEndEffects() {
    if (_magnetCts) {
        _magnetCts->Cancel();
        _magnetCts.reset();
        StopMagnetGameplay();
    }
    EndMagnetEffect();
    const bool multiplierRunning = _multiplierCts.has_value();
    if (_multiplierCts) {
        _multiplierCts->Cancel();
        _multiplierCts.reset();
    }
    // The multiplier's sound can outlast its cancellation source while the stop tween plays, so
    // either state leads to an immediate stop.
    if (multiplierRunning || _multiplierLoopStopTween.IsPlaying()) {
        if (_multiplierLoopStopTween.IsActive()) {
            _multiplierLoopStopTween.Pause();
        }
        if (const auto audio = Audio()) {
            audio->Stop("MultiplierActiveLoop");
        }
    }
    EndMultiplierEffect();
    // Comes last because ending an effect may have just started the aura's shrink tween, which
    // this kills.
    SnapHidePowerupAura();
}

void BonusGamePowerUpsController::CancelEffects() {
    if (!_iconController) {
        return;
    }
    _paused = false;
    ForceEndEffects();
    if (const auto attraction = Attraction()) {
        attraction->TerminateAllAttractions();
    }
    _iconController->DestroyAll();
    // With the round marked inactive, the next OnGameStart releases the visuals that are left.
    _isBonusGameActive = false;
}

// Stops the magnet's gameplay but leaves ring, aura and icons standing. They go at the next
// OnGameStart or OnBonusGameStart, through ForceEndEffects and ReleaseBonusGameVisuals.
void BonusGamePowerUpsController::OnBonusGameEnd() {
    _isBonusGameActive = false;
    _lateUpdateEnabled = false;
    _paused = false;
    _finishing = false;
    if (_prewarmCts) {
        _prewarmCts->Cancel();
        _prewarmCts.reset();
    }
    if (_magnetCts) {
        _magnetCts->Cancel();
        _magnetCts.reset();
        StopMagnetGameplay();
    }
    _multiplierRemainingTime = 0.f;
}

void BonusGamePowerUpsController::OnGameStart() {
    // A round in progress keeps its effects; only what an ended one left behind is cleared.
    if (_iconController && !_isBonusGameActive) {
        ForceEndEffects();
        ReleaseBonusGameVisuals();
    }
}

void BonusGamePowerUpsController::ReleaseBonusGameVisuals() {
    if (_iconController) {
        _iconController->DestroyAll();
    }
    HideZoneOverlays();
    ReleaseAssets();
}

void BonusGamePowerUpsController::ReleaseAssets() {
    if (_prewarmCts) {
        _prewarmCts->Cancel();
        _prewarmCts.reset();
    }
    _magnetRingTween.Kill();
    _auraTween.Kill();
    Destroy(_magnetRadiusVfxInstance);
    Destroy(_powerupAuraInstance);
    // Emptied handles make the Ensure methods build anew in the next round, under the player given
    // then.
    _magnetRadiusVfxInstance = {};
    _powerupAuraInstance = {};
    // An effect node sits either in the pool or with a prize in the active map, so both are walked
    // before they are cleared.
    for (const Handle<Node>& vfx : _tierUpgradeVfxPool) {
        Destroy(vfx);
    }
    for (const auto& [spawnable, vfx] : _activeTierUpgradeVfx) {
        Destroy(vfx);
    }
    _tierUpgradeVfxPool.clear();
    _activeTierUpgradeVfx.clear();
    _pendingTierVfx.clear();
    _pendingTierVfxSet.clear();
    // The cursor walks the pending list, so it goes back to zero together with it.
    _pendingTierVfxCursor = 0;
    Destroy(_vfxParent);
    _vfxParent = {};
    _multiplierTexture = nullptr;
    _hasTierUpgradeVfx = false;
    _magnetPrewarmed = false;
    _multiplierPrewarmed = false;
}

void BonusGamePowerUpsController::Dispose() {
    // Read before the sources are reset and the tween is killed, since these are the only signs of
    // which sounds are still on.
    const bool magnetSound = _magnetCts.has_value();
    const bool multiplierSound = _multiplierCts.has_value() || _multiplierLoopStopTween.IsPlaying();
    _waveTween.Kill();
    _multiplierLoopStopTween.Kill();
    _magnetCts.reset();
    _multiplierCts.reset();
    _destroyCts.Cancel();
    if (const auto audio = Audio(); audio && (magnetSound || multiplierSound)) {
        if (magnetSound) {
            audio->Stop(MagnetActiveLoop);
        }
        if (multiplierSound) {
            audio->Stop("MultiplierActiveLoop");
        }
    }
    // Needs the icon controller to destroy the icons, so `_iconController` is reset only further
    // down.
    ReleaseBonusGameVisuals();
    ReleasePickupPrefabs();
    if (_spawnManager) {
        _spawnManager->OnItemUpgraded.Unsubscribe(this, &BonusGamePowerUpsController::HandleItemUpgraded);
        _spawnManager->OnItemUpgradeCleared.Unsubscribe(this, &BonusGamePowerUpsController::HandleItemUpgradeCleared);
    }
    if (const auto attraction = Attraction()) {
        attraction->AttractionStarted.Unsubscribe(this, &BonusGamePowerUpsController::HandleAttractionStarted);
        // The range is put back only if a magnet was running; otherwise it was never widened or
        // has been reset already.
        if (magnetSound) {
            attraction->ResetRange();
        }
    }
    _iconController.reset();
    if (_debugger) {
        VandorDebugger::TryRemove(_debugger);
    }
    _debugger = nullptr;
}

void BonusGamePowerUpsController::DebugActivate(BonusGamePrizeType type) {
    Ref<BonusGamePowerupPrize> prize;
    if (!_isBonusGameActive || !_playerTransform || !_dataModel || !_dataModel->TryGetPowerup(type, prize)) {
        return;
    }
    // OnBonusGameStart leaves this off when neither power-up can spawn, and the icon would then
    // get no late ticks. From here on the path is that of a real pickup, starting at the player's
    // position.
    _lateUpdateEnabled = true;
    OnPrizeCollected(*prize, type, _matchCount, _playerTransform->Position());
}

} // namespace Corvel
