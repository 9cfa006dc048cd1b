#pragma once

#include "appservices/haptics/HapticGroups.h"
#include "core/async/VandorBehaviour.h"
#include "engine/particles/ParticleEffect.h"

namespace Corvel {

class CircleCollider;
class Collider;
class Player;
class Tower;
enum class DeathReason;

/// What one wave of a tower does.
struct WaveConfiguration {
    std::string ActivationSoundName;
    HapticGroups HapticType = HapticGroups::Impact;
    float WaveRadius = 10.f;
    /// Of a fire wave's effect on its victim.
    float EffectDuration = 5.f;
    /// Cuts its circle out of the others' zones.
    bool UseCutZone = true;
    /// Adds its circle to the user's zone.
    bool UseDrawZone = false;
    bool KillPlayersInsideCreatedZone = false;
    /// Acts on the players that it touches.
    bool UseCustomPlayerEffect = false;
    bool UseCustomPlayerEffectOnTrailCollision = false;
    std::optional<ParticleEffect> PlayerInteractionVfx;
    /// Of the wave itself, and of the overlay that a local victim sees.
    Color Tone = Colors::White;
};

/// A circle that goes off around a tower when the tower's clip activates its node.
class Wave : public VandorBehaviour {
public:
    template <class T>
    static Handle<Wave> AddTo(Node& tower, WaveConfiguration configuration) {
        Wave& wave = tower.CreateChild("Wave" + std::to_string(tower.ChildCount()), /*active=*/false).Add<T>();
        wave.Assemble(std::move(configuration));
        return wave;
    }

    void Initialize(Tower& tower);

protected:
    /// Once for each victim.
    virtual void OnPlayerEffected(Player& player, bool isTrail) = 0;

    void KillPlayer(Player& player, bool isTrail, DeathReason deathReason) const;
    void PlayVfxOnEffectedPlayer(Player& player, float duration, bool isChildOfPlayer) const;
    /// A duration of 0 hides the overlay.
    void PlayScreenVfx(const Player& player, float duration) const;

    WaveConfiguration _configuration;
    float _towerEffectDuration = 0.f;

private:
    void Assemble(WaveConfiguration configuration);
    void OnEnable() override;
    void Play(Player& owner);
    void OnTriggerEntered(const Handle<Collider>& other);
    Handle<Player> FindVictim(const Collider& other) const;

    Handle<Tower> _tower;
    Handle<Player> _user;
    Handle<CircleCollider> _collider;
    std::vector<Handle<Player>> _playersEffected;
};

/// Marks its victims, so that their deaths are put down to the tower.
class ColorPumpWave final : public Wave {
    void OnPlayerEffected(Player& player, bool isTrail) override;
};

/// Kills its victims.
class FireWave final : public Wave {
    void OnPlayerEffected(Player& player, bool isTrail) override;
};

/// Stops its victims for the tower's effect duration.
class FreezerWave final : public Wave {
    void OnPlayerEffected(Player& player, bool isTrail) override;
};

} // namespace Corvel
