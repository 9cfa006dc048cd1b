#pragma once

#include "engine/scene/Node.h"
#include "gameplay/arena/train/IEnemyTrain.h"

namespace Corvel {

/// The train of the default mode.
// TODO(gameplay/arena): everything but what the player calls
class GameplayTrain final : public Component, public IEnemyTrain {
public:
    static Ref<GameplayTrain> Build(Node& parent) { return parent.CreateChild("GameplayTrain").Add<GameplayTrain>(); }

    void AddEnemy(const EnemyTrainData&) override {}
    void ShowTrain(bool /*revive*/) override {}
    void HideTrain() override {}
    /// Every car at once, without a reaction.
    void HideCars() {}
    void DestroyTrain() {}
    bool IsDisposed() const { return false; }
    Handle<Node> InitialWagonTarget() const { return Owner(); }
    void SetInitialWagonTarget(Handle<Node>) {}
    void PlayZoneClosingMedium() {}
    void PlayZoneClosingBig() {}
};

} // namespace Corvel
