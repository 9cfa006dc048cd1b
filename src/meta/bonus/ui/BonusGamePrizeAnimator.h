#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace Corvel {

class BonusGameSpinService;
class Node;
class Renderer;

/// A prize's motion: it rises out of the ground when it appears in view, punches and flies off when it is taken, sinks
/// when it is swapped away, and otherwise spins or wobbles through the spin service.
class BonusGamePrizeAnimator final : public Component {
public:
    static constexpr float ExitPunchFraction = 0.4f;
    static constexpr float ExitShrinkFraction = 0.6f;
    static constexpr float ExitRingFraction = 0.55f;
    static constexpr float MinShotDuration = 0.0001f;
    static constexpr const char* ShotTweenId = "BonusGamePrizeShot";

    enum class IdleMode : std::uint8_t { Spin = 0, Wobble = 1, None = 2 };

    struct EnterSettings {
        /// Below rest; also how deep a swapped prize sinks.
        float RiseDistance = 2.45f;
        float ScaleTime = 0.68f;
        float MoveTime = 0.95f;
    };
    struct ExitSettings {
        float ScalePunch = 1.84f;
        float RiseDistance = 3.54f;
        float Duration = 0.2f;
    };
    struct WobbleSettings {
        float SwayAngle = 15.f;
        float LoopDuration = 5.f;
    };

    // Set before the template wakes.
    Handle<Node> _graphics;
    Handle<Node> _ring;
    Handle<Renderer> _ringRenderer;
    IdleMode _idleMode = IdleMode::Spin;
    EnterSettings _enter;
    ExitSettings _exit;
    WobbleSettings _wobbleSettings;
    float _despawnDuration = 0.3f;

    void OnSpawned(bool playEnter, float enterOffset);
    void OnCollected();
    void PlayExit();
    /// Answers how long it still runs.
    float PlayDespawn(float offset);
    void StartIdle();
    void StopIdle();
    /// Takes effect from the next idle.
    void SetIdleMode(IdleMode mode);
    void SetShadowVisible(bool visible);
    void SetRingSuppressed(bool suppressed);
    const Handle<Node>& Ring() const { return _ring; }
    void ReplaceRing(Node& replacement);

    bool IsShotActive() const { return _activeShot.IsActive(); }

private:
    using Apply = std::function<void(float)>;

    void OnWake() override;
    void OnDisable() override;
    void StartShot(const Apply& apply, float duration, const Action& onComplete, float offset);
    void KillShot();
    void Capture();
    void ApplyEnter(float t);
    void ApplyExit(float t);
    void ApplyDespawn(float t);
    void SetGraphicsHeight(float height);
    float GraphicsHeight() const;
    void SetRingScale(Vector3 scale);
    void ApplyRingVisibility();

    CachedService<BonusGameSpinService> _spin;
    Vector3 _restPos{};
    Vector3 _graphicsRestScale{1.f};
    Vector3 _ringRestScale{1.f};
    bool _ringReplaced = false;
    bool _idling = false;
    Tween _activeShot;
    Vector3 _fromScale{1.f};
    float _fromY = 0.f;
    Vector3 _fromRingScale{1.f};
    Vector3 _exitPunchScale{1.f};
    bool _ringVisibleKnown = false;
    bool _ringVisible = true;
    bool _ringSuppressed = false;
    // Made once, so that a shot allocates nothing.
    Apply _applyEnter;
    Apply _applyExit;
    Apply _applyDespawn;
    Action _enterComplete;
    Action _shotComplete;
};

} // namespace Corvel
