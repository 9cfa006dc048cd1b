/*
 * Ties the enemy train to the online match: which way its owner faces, which node holds its cars,
 * and their removal on disposal.
 */
#include "online/views/effects/LockstepEnemyTrain.h"

#include "core/services/ServiceController.h"
#include "engine/scene/Node.h"
#include "online/party/match/PartyModeGameplayController.h"

namespace Corvel::Online {

Vector3 LockstepEnemyTrain::OwnerForward() const {
    // The wagon target's right axis counts as forward; without a target the owner's up axis stands
    // in.
    return InitialWagonTarget() ? InitialWagonTarget()->Right() : Owner().Up();
}

Handle<Node> LockstepEnemyTrain::GetContainer() const {
    // The match's own container, which goes with its scene.
    const auto gameplay = ServiceController::TryGet<PartyModeGameplayController>();
    return gameplay ? Handle<Node>(gameplay->TrainCarsContainer()) : nullptr;
}

void LockstepEnemyTrain::OnDispose() {
    EnemyTrain::OnDispose();
    DestroyTrain();
}

} // namespace Corvel::Online
