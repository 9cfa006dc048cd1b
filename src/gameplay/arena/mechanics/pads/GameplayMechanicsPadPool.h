#pragma once

#include "core/services/CachedService.h"
#include "gameplay/arena/mechanics/pads/GameplayMechanicsPool.h"

namespace Corvel {

class GameplayContainerController;
class GameplayMechanicsPad;
class ISpawneeInstanceSource;

/// The pads that the spawn manager places.
class GameplayMechanicsPadPool final : public GameplayMechanicsPool {
public:
    using GameplayMechanicsPool::GameplayMechanicsPool;

    /// It stays hidden until it is placed. Empty when the template is no pad.
    Handle<GameplayMechanicsPad> Get(const Ref<TemplateAsset>& source);
    Ref<ISpawneeInstanceSource> CreateSource(const Ref<TemplateAsset>& source);

private:
    CachedService<GameplayContainerController> _containers;
};

} // namespace Corvel
