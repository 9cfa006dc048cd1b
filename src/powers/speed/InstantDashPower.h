#pragma once

#include "engine/async/Task.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "powers/core/PowerBase.h"

#include <array>
#include <string>
#include <vector>

namespace Corvel {

class Collider;

struct InstantDashPowerSettings : PowerSettingsBase {
    /// The length of the look-ahead, and the scale of the dash's timing.
    float Range = 6.f;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, Range)
};

struct InstantDashPowerViewConfig : PowerViewConfigBase {
    /// The dash runs at ten times this, in units a second.
    float SpeedFactor = 6.f;
    /// The time base of the dash.
    float Duration = 0.15f;
    std::string vfxPrefab;
    float vfxDisableDelay = 0.5f;

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, SpeedFactor, Duration, vfxPrefab, vfxDisableDelay)
};

/// Throws its owner straight ahead in a short burst of great speed, with no steering, squashing the character as it
/// flies; touches every trail that it crossed too fast for the physics to see, and lands in a small safety circle.
class InstantDashPower final : public TypedPowerBase<InstantDashPowerSettings, InstantDashPowerViewConfig> {
public:
    static constexpr int HitsBufferSize = 4;
    static constexpr float DashSpeed = 10.f;

    PowerType Type() const override { return PowerType::InstantDash; }
    PowerEffectType EffectType() const override { return PowerEffectType::Instance; }

    float AccelDuration() const;
    float CoreDuration() const;
    float DecelDuration() const;
    bool IsDashing() const { return static_cast<bool>(_dash); }
    int MultiplierId() const { return _multiplierId; }

    /// More than a right angle from where the owner faces.
    static bool PointIsBehindPlayer(Vector2 facing, Vector2 ownerPosition, Vector2 point);

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    struct TrailHit {
        Handle<Collider> Target;
        Vector2 Point{};
        float Distance = 0.f;
    };

    void StartDash();
    void LaunchAccel();
    void LaunchDecel();
    void CleanUp();
    void TryCreateSafeZone();
    void DetectTrailsAhead();
    Task<> CreateSafeZoneAtEndOfFrame();
    Task<> LookForNextTrailCollision();
    float ViewNumber(float InstantDashPowerViewConfig::* field, float fallback) const;

    std::array<CastHit, HitsBufferSize> _hitsBuffer{};
    std::vector<TrailHit> _hitsAhead;
    Tween _dash;
    Handle<Node> _dashFX;
    int _multiplierId = -1;
    bool _decelStarted = false;
    Vector3 _defaultSkinScale{1.f};
};

} // namespace Corvel
