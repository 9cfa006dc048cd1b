#pragma once

#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "powers/core/PowerBase.h"
#include "powers/effects/LineRendererVFX.h"
#include "powers/effects/PowerElementPool.h"

#include <map>
#include <string>

namespace Corvel {

class Player;
class PowerFieldView;

struct TeslaTowerPowerSettings : PowerSettingsBase {
    /// The field's radius, in world units.
    float Radius = 10.f;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, Radius)
};

struct TeslaTowerPowerViewConfig : PowerViewConfigBase {
    float OpenDuration = 0.5f;
    float CloseDuration = 0.5f;
    /// How long an opponent held in the field lives, in seconds.
    float KillDuration = 3.f;
    std::string TeslaTowerViewPrefab = "Powers/TeslaTower";
    Template<PlayerVfxInstanceView> ElectricityEffectPrefab{};
    Template<LineRendererVFX> ElectricityLineRendererPrefab{};
    /// Where each bolt starts, in its pool's parent.
    Vector3 ElectricityLineRendererPosition{0.f, 0.f, -1.f};

    TeslaTowerPowerViewConfig();

    CORVEL_DERIVED_FIELDS(PowerViewConfigBase, OpenDuration, CloseDuration, KillDuration, TeslaTowerViewPrefab,
                          ElectricityLineRendererPosition)
};

/// A charged field that opens where its owner stands and stays there: an opponent that enters it is held by a bolt,
/// slowed, blinks, and dies after a while unless it gets out first.
class TeslaTowerPower final : public TypedPowerBase<TeslaTowerPowerSettings, TeslaTowerPowerViewConfig> {
public:
    PowerType Type() const override { return PowerType::TeslaTower; }
    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }

    const Handle<PowerFieldView>& Field() const { return _powerField; }
    bool IsHolding(const IPlayer& player) const;
    int HeldCount() const { return static_cast<int>(_activePlayerResources.size()); }

protected:
    void OnPowerInitialized() override;
    void OnPowerActivated(bool isActive) override;
    void OnPowerUpdated(float deltaTime) override;
    void OnPowerDestroyed() override;

private:
    struct Held {
        Handle<IPlayer> Player;
        Tween Kill;
        int SpeedId = -1;
        Handle<PlayerVfxInstanceView> Effect;
        Handle<LineRendererVFX> Arc;
    };

    void OnPlayerEntered(const Handle<Player>& player, bool isOwner);
    void OnPlayerExited(const Handle<Player>& player, bool isOwner);
    /// Lets a held player go without killing it.
    void Release(Held& held);
    void ReleaseAll();
    void KillHeld(const IPlayer* player);

    Handle<PowerFieldView> _powerField;
    Handle<Node> _poolParent;
    PowerElementPool<PlayerVfxInstanceView> _electricityVFXPool;
    PowerElementPool<LineRendererVFX> _electricityLinePool;
    std::map<const IPlayer*, Held> _activePlayerResources;
};

} // namespace Corvel
