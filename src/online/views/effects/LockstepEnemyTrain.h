#pragma once

#include "gameplay/arena/train/EnemyTrain.h"

namespace Corvel::Online {

/// The train of defeated opponents behind a player of the online match.
class LockstepEnemyTrain final : public EnemyTrain {
protected:
    Vector3 OwnerForward() const override;
    Handle<Node> GetContainer() const override;
    void OnDispose() override;
};

} // namespace Corvel::Online
