/*
 * Lends pads out of the shared pool, and wraps one template as a source, so that a caller can ask
 * for instances without knowing either. The source keeps a Ref to the pool and to the template,
 * and goes through Get for each instance.
 */
#include "gameplay/arena/mechanics/pads/GameplayMechanicsPadPool.h"

#include "engine/assets/TemplateAsset.h"
#include "engine/scene/Node.h"
#include "gameplay/arena/mechanics/pads/GameplayMechanicsPad.h"
#include "gameplay/match/spawning/Spawnee.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"

namespace Corvel {

namespace {

class PadSource final : public Object, public ISpawneeInstanceSource {
public:
    PadSource(GameplayMechanicsPadPool& pool, Ref<TemplateAsset> source) : _pool(pool), _template(std::move(source)) {}

    Handle<Spawnable> GetInstance() override { return _pool->Get(_template); }

private:
    Ref<GameplayMechanicsPadPool> _pool;
    Ref<TemplateAsset> _template;
};

} // namespace

Handle<GameplayMechanicsPad> GameplayMechanicsPadPool::Get(const Ref<TemplateAsset>& source) {
    // Take moves the instance under the pads' container but leaves it inactive, and nothing here
    // shows it.
    const Handle<Node> instance = Take(source, _containers->GetContainer(ContainerEnum::GameplayMechanicsPads));
    return instance ? instance->Get<GameplayMechanicsPad>() : nullptr;
}

Ref<ISpawneeInstanceSource> GameplayMechanicsPadPool::CreateSource(const Ref<TemplateAsset>& source) {
    return MakeRef<PadSource>(*this, source);
}

} // namespace Corvel
