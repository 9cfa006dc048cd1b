#pragma once

#include "appservices/haptics/HapticGroups.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/tween/Tween.h"
#include "gameplay/arena/towers/TowerType.h"
#include "gameplay/match/spawning/Spawnable.h"

namespace Corvel {

class Collider;
class MeshRenderer;
class ParticleSystem;
class Player;
class TowerAnimatorHandler;
class Wave;

/// What sets one wave tower apart.
struct TowerConfiguration {
    TowerType Type = TowerType::ColorPumpTower;
    Color Tone;
    /// The marks around it take the local player's colour, in place of its tone.
    bool SetArrowsColor = false;
    std::string ActivationSoundName;
    HapticGroups HapticType = HapticGroups::Impact;
    Ease EaseType = Ease::OutBack;
    /// Shown where its user goes in and comes out.
    std::optional<ParticleEffect> PlayerInteractionVfx;
    /// The length of each step of its appearance.
    float HideDuration = 0.25f;
    bool IsUseableByOpponents = false;
    /// Of the circle that its user gets around it.
    float SafeZoneRadius = 0.f;
};

/// A tower that hides whoever drives into it while its waves act on all around it. It serves once.
class Tower : public Spawnable {
public:
    explicit Tower(TowerConfiguration configuration) : _configuration(std::move(configuration)) {}

    TowerType Type() const { return _configuration.Type; }
    const Handle<Player>& User() const { return _user; }

    void OnSpawn(Vector3 position) override;
    /// Lets the user out and destroys the tower.
    void TowerEffectComplete();

protected:
    virtual void DoEffect(Player& player);
    void HideUserAndAnimate(Player& player);

    /// Builds all but the waves, which are given in the order in which they go off.
    void Assemble(std::vector<Handle<Wave>> waves);

    TowerConfiguration _configuration;
    Handle<MeshRenderer> _liquid;

private:
    void OnWake() override;
    void OnTriggerEntered(const Handle<Collider>& other);
    void SetAsOwned(Player& player);
    Tween Grow(Node& node) const;
    void PlayInteractionVfx() const;

    Handle<Node> _areaOfEffect;
    Handle<Node> _areaOfEffectActivated;
    Handle<MeshRenderer> _circleEffect;
    Handle<TowerAnimatorHandler> _towerObject;
    std::vector<Handle<Wave>> _waves;
    Handle<Player> _user;
    bool _isUsed = false;
};

/// Paints three growing circles for its user.
class ColorPumpTower final : public Tower {
public:
    using Tower::Tower;

    static Ref<ColorPumpTower> Build(Node& parent);

private:
    void DoEffect(Player& player) override;

    Handle<ParticleSystem> _customVfx;
};

/// Stops the opponents around it for a while.
class FreezeTower final : public Tower {
public:
    using Tower::Tower;

    static Ref<FreezeTower> Build(Node& parent);
};

/// Burns the opponents around it, and their land.
class FireTower final : public Tower {
public:
    using Tower::Tower;

    static Ref<FireTower> Build(Node& parent);
};

} // namespace Corvel
