#pragma once

#include "engine/async/Cancellation.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"

namespace Corvel {

class MechanicPadView;
class Node;
class Player;
class PlayerSpeedModel;
struct SkinPose;

/// What one mechanic is doing to one player. It lasts from the player's first pad of that kind to its death.
class MechanicState : public Object {
public:
    explicit MechanicState(Player& player);

    bool IsOf(const Player& player) const;
    /// Dead, destroyed, or a bot's shell that has gone back to its pool.
    bool IsPlayerGone() const;

    /// Answers whether the mechanic took the player.
    virtual bool Use(MechanicPadView& pad) = 0;
    virtual void FixedStep() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void RestoreSkinPose() = 0;
    /// Undoes at once all that is still in effect, and gives back whatever was borrowed.
    virtual void Cancel() = 0;

protected:
    /// Eases a multiplier of speed and turning in, in place of any that this state holds.
    void AddSpeed(float multiplier, float smoothSeconds);
    void RemoveSpeed(float smoothSeconds);
    /// Also while it is easing out.
    bool HoldsSpeed() const;

    /// The node that a mechanic may pose; empty without a skin.
    Handle<Node> SkinModelNode() const;
    SkinPose RestPoseOf(Node& model) const;
    /// From the model's place to one that is higher by `height` times the player's size, in its parent's space.
    Vector3 HopOffset(const Node& model, float height) const;
    /// The player's right, in the same space: a negative turn about it lifts the model's nose.
    Vector3 PitchAxis(const Node& model) const;

    bool ShowsEffects() const;
    void PlayPadActivation(MechanicPadView& pad) const;

    Handle<Player> _player;

private:
    CancellationToken _life;
    Handle<PlayerSpeedModel> _speedModel;
    int _speedHandle = 0;
};

} // namespace Corvel
