#pragma once

#include "gameplay/arena/mechanics/plan/GameplayMechanicsResolvedConfig.h"
#include "gameplay/match/spawning/Spawnee.h"

#include <vector>

namespace Corvel {

/// Decides whether a pad that was just placed gets company, and lays the group out in a row, a ring or a zigzag.
class GameplayMechanicsComboPlanner final : public Object, public ISpawnComboPlanner {
public:
    static constexpr int MaxLayouts = 8;

    explicit GameplayMechanicsComboPlanner(const GameplayMechanicsResolvedCombo& combo) : _combo(combo) {}

    /// Either the whole group fits or the pad stays alone. An empty `canPlace` allows every point.
    bool TryPlanSiblings(Vector3 origin, const PlacementPredicate& canPlace, std::vector<Vector3>& siblings) override;

private:
    bool TryLayout(Vector3 origin, int siblingCount, const PlacementPredicate& canPlace,
                   std::vector<Vector3>& accepted) const;
    /// From the first pad to sibling `index`, counted from 1, in a group that runs along +x.
    Vector2 Offset(GameplayMechanicsComboShape shape, int index, int siblingCount) const;

    GameplayMechanicsResolvedCombo _combo;
};

} // namespace Corvel
