#pragma once

#include "utils/pooling/ObjectPoolsManager.h"

namespace Corvel {

/// The pools that every kind of match shares.
class MainPoolsManager final : public ObjectPoolsManager {
public:
    /// Takes back the name tags that an unloaded match left behind.
    void ReturnPlayerHudViews();
};

/// The pools of an ordinary match.
class GameplayPoolsManager final : public ObjectPoolsManager {};

/// The pools of the world map.
class WorldPoolsManager final : public ObjectPoolsManager {};

/// The pools of an offline team battle.
class TeamBattlePoolsManager final : public ObjectPoolsManager {};

/// The pools of an online match: only those of its default group.
class MultiplayerPoolsManager final : public ObjectPoolsManager {
private:
    Node& PoolsParent() override;
    std::vector<Handle<IPool>> GetPools() const override;

    Handle<Node> _defaultGroup;
};

} // namespace Corvel
