#pragma once

#include "core/async/VandorBehaviour.h"

#include <functional>
#include <vector>

namespace Corvel {

class CircleCollider;
class Collider;
class CustomCircleTrigger;
class IPlayer;
class Player;
struct TriggerContact;

/// The circle of a power field: it reports the players that it sweeps over as it grows, and those that leave it.
class PowerFieldCollider final : public VandorBehaviour {
public:
    /// The player, and whether it is the field's owner.
    using Callback = std::function<void(const Handle<Player>&, bool ownZone)>;

    /// A circle of that radius on `node`, before its scale, on both collision paths.
    static PowerFieldCollider& AddTo(Node& node, float radius = 1.f);

    const std::vector<Handle<Player>>& PlayersInZone() const { return _playersInZone; }

    void Setup(Handle<IPlayer> owner, Callback entered, Callback exited);
    /// Reports everyone still inside as leaving.
    void CleanupPlayersInZone();

    void OnPlayerEntered(const Handle<Player>& player);
    void OnPlayerExited(const Handle<Player>& player);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEntered(const Handle<Collider>& other);
    void OnTriggerExited(const Handle<Collider>& other);
    void OnCustomEntered(const TriggerContact& contact);
    void OnCustomExited(const TriggerContact& contact);
    bool IsOwner(const Handle<Player>& player) const;

    Handle<IPlayer> _owner;
    std::vector<Handle<Player>> _playersInZone;
    Callback _onPlayerEnteredZone;
    Callback _onPlayerExitedZone;
    Handle<CircleCollider> _collider;
    Handle<CustomCircleTrigger> _customTrigger;
};

} // namespace Corvel
