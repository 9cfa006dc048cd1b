#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "core/signals/GameMode.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/scene/Node.h"
#include "gameplay/hud/texts/FlyingTextData.h"
#include "gameplay/hud/texts/ToastSettings.h"
#include "gameplay/hud/texts/ToastWording.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace Corvel {

class GameManager;
class GameplayFlyingTextView;
class ParticleImage;
class RectTransform;

/// Shows every short text that pops up over a match: plain ones through a queue, praise for closed loops, and texts
/// that stand in the arena.
class FlyingTextController final : public AsyncBehaviour, public IService {
public:
    /// Under the interface's canvas.
    static Ref<FlyingTextController> Build(Node& parent);

    /// Also for a gain whose text was left out, so that what follows the score stays current.
    Event<FlyingTextData> FlyingTextTriggered;
    std::vector<GameplayFlyingTextType> IgnoreTypes;

    void OnServiceInitialize() override;

    void ShowText(FlyingTextData data);
    void ForceHideAll(bool includeZoneToasts);
    void InterruptFancy() const { StopAll(_poolFancy); }
    void PrewarmWorldToasts();

    // Where texts go: FlyingTextController.placement.cpp

    bool IsDefaultGameMode() const { return _gameMode == GameMode::Default; }
    bool IsUnifiedToastsActive() const;
    bool IsToastsReductionActive() const;
    bool IsFlyingTextTopPosition() const;
    bool IsToastsRepositioning() const { return IsOrdinaryPlay() && IsFlyingTextTopPosition(); }
    bool IsZoneToastTopPosition() const;
    Node& Origin() const;
    const ZoneToastPositionSettings& ActiveToastSettings() const;
    void AnchorZoneToast(RectTransform& rect) const;
    float GetFlyingTextYOffset(bool isPowerSkin, bool isPowersCtaVisible) const;

    // For the views and the kill counter

    const ZoneToastAnimationSettings& Animation() const { return _animation; }
    ToastWording& Wording() { return _wording; }
    std::optional<std::string> TryGetGenZKillText(int killCount) const;
    /// Null unless toasts are reduced and kills are still shown.
    const KillToastAnimationModel* TryGetKillToastAnimation() const;
    void PlayKillToastVfx(Vector3 worldPosition);

private:
    using Pool = std::vector<Handle<GameplayFlyingTextView>>;

    static void StopAll(const Pool& pool);
    static int TierOf(const FlyingTextData& data);

    void OnDispose() override;
    bool IsOrdinaryPlay() const;
    Task<> Prewarm(CancellationToken token);
    bool IsRemovedByReduction(GameplayFlyingTextType type) const;
    void EnqueueWithCap(const FlyingTextData& data);
    Task<> ProcessQueue();
    void TriggerPlainText(const FlyingTextData& data);
    Task<> TriggerFancyNextFrame(FlyingTextData data, CancellationToken token);
    void TriggerZoneToast(const FlyingTextData& data);
    GameplayFlyingTextView& FreeView(Pool& pool);
    GameplayFlyingTextView& AddView(Pool& pool);
    ParticleImage& AddKillToastVfx();

    // Texts in the arena: FlyingTextController.world.cpp

    void TriggerWorldText(const FlyingTextData& data);
    bool PrepareWorldCanvases();
    Task<> FillWorldPool(CancellationToken token);

    CachedService<GameManager> _gameManager;
    Handle<Node> _originCenter;
    Handle<Node> _originAboveName;
    Handle<Node> _originTopMiddle;
    ZoneToastAnimationSettings _animation;
    KillToastAnimationModel _killToastAnimation;
    ToastWording _wording;
    Pool _pool;
    Pool _poolFancy;
    Pool _poolWorld;
    std::vector<Handle<ParticleImage>> _killToastVfxPool;
    std::vector<Handle<Node>> _worldRoots;
    Handle<Node> _worldCameraTransform;
    std::deque<FlyingTextData> _queue;
    Task<> _queueRoutine;
    GameMode _gameMode = GameMode::Default;
    int _latestFancyTier = 0;
};

} // namespace Corvel
