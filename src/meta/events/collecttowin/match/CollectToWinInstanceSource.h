#pragma once

#include "core/async/AsyncService.h"
#include "gameplay/match/spawning/Spawnee.h"

#include <deque>
#include <vector>

namespace Corvel {

class CollectToWinCollectibleView;
class TemplateAsset;

/// The pool from which the spawn manager takes the week's collectibles: prepared with as many as a match holds, and
/// keeping no more than that idle.
class CollectToWinInstanceSource final : public AsyncClass, public ISpawneeInstanceSource {
public:
    explicit CollectToWinInstanceSource(Ref<TemplateAsset> collectibleTemplate)
        : _template(std::move(collectibleTemplate)) {}

    Task<> InitializeAsync(int size, CancellationToken token);
    Handle<Spawnable> GetInstance() override;
    void Return(const Handle<CollectToWinCollectibleView>& view);

private:
    void OnDispose() override;
    Task<> Prewarm(CancellationToken token);
    Handle<CollectToWinCollectibleView> Create();

    Ref<TemplateAsset> _template;
    Handle<Node> _storage;
    std::deque<Handle<CollectToWinCollectibleView>> _idle;
    std::vector<Handle<CollectToWinCollectibleView>> _active;
    int _cap = 1;
};

} // namespace Corvel
