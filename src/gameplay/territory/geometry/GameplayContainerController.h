#pragma once

#include "core/async/VandorBehaviour.h"
#include "core/services/IService.h"

#include <map>

namespace Corvel {

enum class ContainerEnum {
    Gameplay,
    Players,
    Player,
    Level,
    PooledItems,
    Train,
    ProceduralTrails,
    PumpTowers,
    CollectToWin,
    GameplayMechanicsPads
};

/// The named nodes under which the objects of a match are made.
class GameplayContainerController final : public VandorBehaviour, public IService {
public:
    void OnServiceInitialize() override {}

    /// Made on first use, and again if it has been destroyed.
    Node& GetContainer(ContainerEnum kind, int id = 0);
    /// Whether there was such a container.
    bool DestroyContainer(ContainerEnum kind, int id = 0);

private:
    std::map<std::pair<ContainerEnum, int>, Handle<Node>> _containersDict;
};

} // namespace Corvel
