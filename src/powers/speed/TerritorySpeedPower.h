#pragma once

#include "gameplay/match/player/IPlayer.h"
#include "powers/core/PowerBase.h"
#include "powers/speed/HeldSpeedMultiplier.h"
#include "powers/speed/OwnerEffectVisibility.h"

#include <string>

namespace Corvel {

enum class ZoneInfo;
class TerritorySpeedEffectView;

struct TerritorySpeedPowerSettings : PowerSettingsBase {
    /// On the owner's forward and turning speed while it stands on the right ground.
    float Multiplier = 1.3f;

    std::string UpgradableParameterValue() const override;

    CORVEL_DERIVED_FIELDS(PowerSettingsBase, Multiplier)
};

/// The speed boost of the two territory powers: one multiplier that comes and goes with the ground under the owner,
/// and a particle effect that shows while it applies. Painted ground is any player's zone; neutral ground is none.
class TerritorySpeedBoost {
public:
    static constexpr float SmoothDuration = 1.f;

    struct Options {
        bool BoostsInsideZones = true;
        const char* PowerName = "";
        float Multiplier = 1.f;
        std::string EffectTemplate;
        bool RecolorWithZone = false;
        bool ScaleEffectWithOwner = false;
    };

    int MultiplierId() const { return _multi.Id(); }
    bool IsEffectShown() const;

    void Initialize(PowerBase& power, IPlayer& owner, Options options);
    void Activate(bool isActive);
    void Update() { _visibility.ApplyPlayerVisible(); }
    void Destroy();

private:
    bool IsOnBoostedGround() const;
    void AddMulti();
    void RemoveMulti();
    void UpdateEffect() const;
    void OnEnteredZone(const Handle<IPlayer>& player, ZoneInfo zone);
    void OnExitedZone(const Handle<IPlayer>& player, ZoneInfo zone);

    PowerBase* _power = nullptr;
    Options _options;
    HeldSpeedMultiplier _multi;
    Handle<TerritorySpeedEffectView> _effect;
    OwnerEffectVisibility _visibility;
};

/// A territory power: the boost, driven by the power's life. Each of the two gives its type and its boost's options.
template <class TViewConfig>
class TerritorySpeedPower : public TypedPowerBase<TerritorySpeedPowerSettings, TViewConfig> {
public:
    using Base = TypedPowerBase<TerritorySpeedPowerSettings, TViewConfig>;

    PowerEffectType EffectType() const override { return PowerEffectType::Timer; }
    const TerritorySpeedBoost& Boost() const { return _boost; }

protected:
    virtual TerritorySpeedBoost::Options BoostOptions() const = 0;

    void OnPowerInitialized() override {
        Base::OnPowerInitialized();
        if (const Handle<IPlayer> owner = this->Owner()) {
            _boost.Initialize(*this, *owner, BoostOptions());
        }
    }
    void OnPowerActivated(bool isActive) override {
        Base::OnPowerActivated(isActive);
        _boost.Activate(isActive);
    }
    void OnPowerUpdated(float deltaTime) override {
        Base::OnPowerUpdated(deltaTime);
        _boost.Update();
    }
    void OnPowerDestroyed() override {
        Base::OnPowerDestroyed();
        _boost.Destroy();
    }

private:
    TerritorySpeedBoost _boost;
};

} // namespace Corvel
