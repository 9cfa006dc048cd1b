#pragma once

#include "gameplay/arena/train/EnemyTrain.h"

namespace Corvel {

/// The train of the offline team battle, whose cars live at the top of the scene.
class TeamBattleTrain final : public EnemyTrain {
private:
    Handle<Node> GetContainer() const override { return nullptr; }
};

} // namespace Corvel
