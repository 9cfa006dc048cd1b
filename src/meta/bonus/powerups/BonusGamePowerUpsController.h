#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "engine/tween/Tween.h"
#include "meta/bonus/BonusGamePrizeType.h"
#include "meta/bonus/powerups/BonusGamePowerupIconController.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Corvel {

class BonusGamePowerupsDebugger;
class BonusGamePrize;
class BonusGamePrizeView;
class BonusGameSpawnManager;
class BonusGameV2DataModel;
class Node;
class Spawnable;
class Texture;
class ZoneBase;

/// Turns the power-ups taken in the bonus round into timed effects: the magnet pulls every prize within its radius to
/// the character, and the multiplier sends a wave over the arena that lifts the prizes it passes to a higher tier. An
/// icon first flies to a slot over the character; its effect starts, or its time is renewed, when it lands.
class BonusGamePowerUpsController final : public Object {
public:
    static constexpr float ResumeFadeMinAlpha = 0.2f;
    static constexpr int TierVfxPrewarmPerFrame = 5;
    static constexpr int PendingTierVfxChecksPerFrame = 40;

    // Tunables.
    BonusGamePowerupIconController::Settings _iconSettings;
    float _magnetRadiusVfxReferenceRadius = 10.f;
    float _magnetRadiusVfxReferenceScale = 1.7f;
    float _magnetVfxGrowDuration = 0.5f;
    float _magnetVfxShrinkDuration = 0.3f;
    float _magnetLoopFadeOutDuration = 0.2f;
    float _multiplierLoopFadeInDuration = 1.f;
    float _multiplierLoopFadeOutDelay = 0.3f;
    float _multiplierLoopFadeOutDuration = 0.3f;
    float _auraGrowDuration = 0.4f;
    float _auraShrinkDuration = 0.3f;
    int _tierUpgradeVfxPrewarmCount = 140;
    float _waveDuration = 2.f;
    float _revertDuration = 0.1f;
    float _waveEdgeMargin = 10.f;

    BonusGamePowerUpsController();
    ~BonusGamePowerUpsController() override;

    /// The second bonus round is on and its configuration lets the power-ups in.
    static bool IsEnabled();
    /// The glow that takes a clock prize's ring while the power-ups are on; none until the pickups are loaded.
    using GlowTemplate = Node& (*)(Node& parent);
    static GlowTemplate ClockGlowPrefab();
    static void SetClockGlowPrefab(GlowTemplate glow);
    /// The multiplier's upgrade of a kind; the kind itself when it has none.
    static BonusGamePrizeType GetMultiplierTargetType(BonusGamePrizeType type);

    void Initialize(BonusGameSpawnManager& spawnManager, BonusGameV2DataModel& dataModel);
    void OnGameStart();
    void OnBonusGameStart(Node& player, int matchCount);
    void OnPrizeCollected(const BonusGamePrize& prize, BonusGamePrizeType type, int matchCount, Vector3 position);
    void SetPaused(bool paused);
    void FinishEffects();
    void CancelEffects();
    void OnBonusGameEnd();
    /// Stops the loops and their sounds and gives back what the rounds made.
    void Dispose();

    bool CanSpawn(BonusGamePrizeType type, int matchCount) const;
    bool CanAnySpawn(int matchCount) const;
    void HandleIconLanded(BonusGamePrizeType type, float duration, float radius);
    void DebugActivate(BonusGamePrizeType type);

    bool IsBonusGameActive() const { return _isBonusGameActive; }
    int ActiveEffectCount() const { return _activeEffectCount; }
    bool IsMagnetRunning() const { return _magnetCts.has_value(); }
    bool IsMultiplierRunning() const { return _multiplierCts.has_value(); }
    bool IsMultiplierVisualActive() const { return _multiplierVisualActive; }
    float MagnetRemainingTime() const { return _magnetRemainingTime; }
    float WaveRadius() const { return _waveRadius; }
    const Ref<BonusGamePowerupsDebugger>& Debugger() const { return _debugger; }
    const BonusGamePowerupIconController* Icons() const { return _iconController.get(); }
    /// Half the diagonal from the arena's middle, the whole diagonal from a corner.
    float GetFarthestPlaygroundDistance(Vector2 origin) const;

private:
    void RegisterEffectStart();
    void RegisterEffectEnd();
    Task<> LateUpdateLoop(CancellationToken token);
    void Prewarm(bool magnet, bool multiplier);
    void EnsureMagnetRadiusVfx();
    void EnsurePowerupAura();
    void ForceEndEffects();
    void ReleaseBonusGameVisuals();
    void ReleaseAssets();
    void LoadPickupPrefabs();
    void ReleasePickupPrefabs();

    // The magnet.
    void StartOrRefreshMagnetEffect(float duration, float radius);
    Task<> MagnetEffectLoop(CancellationToken token);
    void StopMagnetGameplay();
    void ShowMagnetRadiusVfx(float radius);
    void ShrinkMagnetRadiusVfx();
    void EndMagnetEffect();
    void HandleAttractionStarted();
    void ShowPowerupAura();
    void HidePowerupAura();
    void SnapHidePowerupAura();

    // The multiplier.
    void StartOrRefreshMultiplierEffect(float duration);
    void BeginMultiplierWave(bool resume);
    void ShowZoneOverlays(Vector2 origin);
    void HideZoneOverlays();
    void TweenWave(bool expand);
    void ApplyWaveRadius(bool active);
    Task<> MultiplierEffectLoop(CancellationToken token);
    void StopMultiplierLoop();
    void EndMultiplierEffect();
    void HandleItemUpgraded(const Handle<Spawnable>& spawnable);
    void HandleItemUpgradeCleared(const Handle<Spawnable>& spawnable);
    void AttachTierVfx(const Handle<Spawnable>& spawnable);
    void TickPendingTierVfx();
    Task<> PrewarmTierVfxAsync(CancellationToken token);
    Handle<Node> TakeTierVfx();
    Node& VfxParent();

    Handle<BonusGameSpawnManager> _spawnManager;
    BonusGameV2DataModel* _dataModel = nullptr;
    Ref<BonusGamePowerupsDebugger> _debugger;
    std::unique_ptr<BonusGamePowerupIconController> _iconController;
    CancellationSource _destroyCts;

    std::optional<CancellationSource> _prewarmCts;
    Handle<Node> _playerTransform;
    int _matchCount = 0;
    bool _isBonusGameActive = false;
    bool _paused = false;
    bool _finishing = false;
    bool _lateUpdateEnabled = false;
    int _activeEffectCount = 0;
    bool _magnetPrewarmed = false;
    bool _multiplierPrewarmed = false;

    Handle<Node> _powerupAuraInstance;
    Vector3 _powerupAuraFullScale{1.f};
    Tween _auraTween;

    Handle<Node> _magnetRadiusVfxInstance;
    Tween _magnetRingTween;
    std::optional<CancellationSource> _magnetCts;
    float _magnetRemainingTime = 0.f;
    bool _magnetVisualActive = false;
    bool _attractionSubscribed = false;

    std::optional<CancellationSource> _multiplierCts;
    float _multiplierRemainingTime = 0.f;
    bool _multiplierVisualActive = false;
    Handle<ZoneBase> _overlayZone;
    float _waveRadius = 0.f;
    float _waveMaxRadius = 0.f;
    float _zoneAlpha = 1.f;
    bool _zoneRevealed = false;
    float _appliedWaveRadius = 0.f;
    float _appliedWaveAlpha = 0.f;
    Tween _waveTween;
    Tween _multiplierLoopStopTween;
    Ref<Texture> _multiplierTexture;
    bool _hasTierUpgradeVfx = false;
    std::vector<Handle<Node>> _tierUpgradeVfxPool;
    std::unordered_map<const Spawnable*, Handle<Node>> _activeTierUpgradeVfx;
    std::vector<Handle<BonusGamePrizeView>> _pendingTierVfx;
    std::unordered_set<const BonusGamePrizeView*> _pendingTierVfxSet;
    int _pendingTierVfxCursor = 0;
    Handle<Node> _vfxParent;
};

} // namespace Corvel
