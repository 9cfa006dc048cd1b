#pragma once

#include "engine/math/Color.h"
#include "engine/object/Object.h"

namespace Corvel {

class SkinModel;

struct EnemyTrainData {
    Handle<SkinModel> Skin;
    std::string OutfitId;
    Vector3 InitialScale{1.f};
    Color TrailColor;
};

/// The cars that follow a player, one for each of its victims.
// TODO(gameplay/arena): everything but what the player calls
class IEnemyTrain {
public:
    virtual void AddEnemy(const EnemyTrainData& data) = 0;
    virtual void ShowTrain(bool revive) = 0;
    virtual void HideTrain() = 0;
    virtual void HideFast(float /*stepSeconds*/) {}
    virtual void RevealAfterHide() {}

protected:
    ~IEnemyTrain() = default;
};

} // namespace Corvel
