/*
 * Loads view templates, instantiates them under their layer's root and keeps the committed
 * instances by type and cohort. LoadAsync shares one load per key through _pendingLoads and
 * commits the result itself; AcquireAsync may instead hand out a fresh candidate that its caller
 * has to pass to Commit. A candidate owns its instance while it holds the asset handle, and Commit
 * moves that handle into _views. Closing an uncached view or calling Clear removes the entry and
 * destroys the instance.
 */
#include "ui/framework/navigation/UIViewStore.h"

#include "core/assets/AssetLoadExtensions.h"
#include "core/logging/VandorLogger.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/data/Enum.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scenes.h"
#include "ui/framework/UIView.h"

namespace Corvel {

UIViewStore::Candidate::Candidate(Handle<UIView> view, UIViewKey key, AnyAssetHandle handle)
    : View(std::move(view)), Key(std::move(key)), _handle(std::move(handle)) {}

// A candidate without a handle, because none was given or ReleaseOwnership took it, leaves the
// instance alone.
UIViewStore::Candidate::~Candidate() {
    if (IsFresh() && View) {
        Destroy(View->Owner());
    }
}

UIViewStore::UIViewStore(Ref<UIViewRegistry> registry, const std::vector<UIViewLayer>& layers)
    : _registry(std::move(registry)) {
    for (const UIViewLayer& layer : layers) {
        _layerRoots[layer.Type] = layer.Root;
    }
}

Handle<UIView> UIViewStore::TryGet(const UIViewKey& key) const {
    const auto found = _views.find(key);
    return found == _views.end() ? nullptr : found->second.View;
}

Task<UIViewStore::CandidatePtr> UIViewStore::AcquireAsync(UIViewResolution resolution, CancellationToken token) {
    const UIViewKey& key = resolution.Key;
    // A view that exists, is already loading or is cached goes through the shared load. The
    // candidate made from it has no handle, so dropping it does not destroy an instance that
    // others use.
    if (TryGet(key) || HasPendingLoad(key) || resolution.Definition.Config->IsCached) {
        const Handle<UIView> view = co_await LoadAsync(resolution).WithCancellation(token);
        co_return view ? std::make_shared<Candidate>(view, key) : nullptr;
    }
    const CandidatePtr fresh = co_await LoadCandidateAsync(resolution, token);
    token.ThrowIfCancelled();
    // Another open may have committed the same key during the wait. Its instance wins, and the
    // fresh one is destroyed with its candidate.
    const Handle<UIView> committedMeanwhile = TryGet(key);
    co_return committedMeanwhile ? std::make_shared<Candidate>(committedMeanwhile, key) : fresh;
}

Task<Handle<UIView>> UIViewStore::LoadAsync(const UIViewResolution& resolution) {
    if (const Handle<UIView> view = TryGet(resolution.Key); view || _disposeSource.IsCancelled()) {
        return FromResult(view);
    }
    const auto [entry, isNew] = _pendingLoads.try_emplace(resolution.Key);
    // Copied out of the map because RunSharedLoad erases the entry, which can happen before it
    // returns here if the load never has to suspend.
    const PendingLoad pending = entry->second;
    if (isNew) {
        RunSharedLoad(resolution, pending).Forget();
    }
    return pending.GetTask();
}

Task<> UIViewStore::RunSharedLoad(UIViewResolution resolution, PendingLoad pending) {
    try {
        const CandidatePtr candidate = co_await LoadCandidateAsync(resolution, _disposeSource.Token());
        const Handle<UIView> view = candidate ? Commit(*candidate) : nullptr;
        // Erased before the result is set, so a waiter that resumes at once finds no load pending.
        // After a failure, the next request starts a new load.
        _pendingLoads.erase(resolution.Key);
        pending.TrySetResult(view);
    } catch (const OperationCancelled&) {
        _pendingLoads.erase(resolution.Key);
        pending.TrySetCancelled();
    } catch (...) {
        _pendingLoads.erase(resolution.Key);
        pending.TrySetException(std::current_exception());
    }
}

Task<UIViewStore::CandidatePtr> UIViewStore::LoadCandidateAsync(UIViewResolution resolution, CancellationToken token) {
    const AssetReference reference = resolution.Definition.Config->GetCohortAsset(resolution.Key.CohortIndex);
    const auto handle = co_await AssetLoadExtensions::SafeLoadAsync<TemplateAsset>(reference, token);
    const Handle<UIView> view = Instantiate(resolution.Definition, *handle.Result());
    co_return view ? std::make_shared<Candidate>(view, resolution.Key, handle) : nullptr;
}

Handle<UIView> UIViewStore::Instantiate(const UIViewDefinition& definition, const TemplateAsset& asset) const {
    const auto layer = _layerRoots.find(definition.Config->Layer);
    Node& parent = layer != _layerRoots.end() && layer->second ? *layer->second : Scenes::Active().Root();
    // A failed attempt can leave a node behind. With 3 children before, the new one is at index 3,
    // and that is what gets destroyed below.
    const int childrenBefore = parent.ChildCount();
    const std::string what = fmt::format("{} of type {}", Enum::Name(definition.ViewType), definition.Type.Name());
    try {
        if (const Handle<UIView> view = definition.Config->FindView(asset.Instantiate(parent))) {
            view->StartClosed();
            return view;
        }
        VandorLogger::LogError(what + " not found in scene.", LogCategory::UI);
    } catch (const std::exception& error) {
        VandorLogger::LogError(fmt::format("Failed to instantiate {}: {}", what, error.what()), LogCategory::UI);
    }
    if (parent.ChildCount() > childrenBefore) {
        Destroy(parent.Child(childrenBefore));
    }
    return nullptr;
}

Handle<UIView> UIViewStore::Commit(Candidate& candidate) {
    if (_disposeSource.IsCancelled() || !candidate.View) {
        return nullptr;
    }
    if (!candidate.IsFresh()) {
        return candidate.View;
    }
    if (const Handle<UIView> earlier = TryGet(candidate.Key)) {
        // The candidate stays fresh here, so its destructor removes the duplicate.
        return earlier;
    }
    _views[candidate.Key] = {candidate.View, candidate.ReleaseOwnership()};
    candidate.View->Closed.Subscribe(this, [this, key = candidate.Key] { OnViewClosed(key); });
    candidate.View->Disposed.Subscribe(this, [this, key = candidate.Key] { Release(key); });
    return candidate.View;
}

void UIViewStore::OnViewClosed(UIViewKey key) {
    if (!_registry->Get(key.Type).Config->IsCached) {
        Destroy(TryGet(key)->Owner());
        // At once, or an open later in this frame would take the doomed instance.
        Release(key);
    }
}

// Forgets the instance without destroying it. Dropping the entry also gives up the asset handle,
// and a key with no entry is ignored.
void UIViewStore::Release(const UIViewKey& key) {
    if (const Handle<UIView> view = TryGet(key)) {
        view->Closed.UnsubscribeAll(this);
        view->Disposed.UnsubscribeAll(this);
    }
    _views.erase(key);
}

void UIViewStore::Clear() {
    // Taken out first, since cancelling can resume loads that erase from _pendingLoads while the
    // loop below is running.
    const auto pendingLoads = std::exchange(_pendingLoads, {});
    _disposeSource.Cancel();
    for (const auto& [key, pending] : pendingLoads) {
        pending.TrySetCancelled();
    }
    while (!_views.empty()) {
        // A copy, because Release erases the entry and the view is still needed for Destroy.
        const auto [key, entry] = *_views.begin();
        Release(key);
        if (entry.View) {
            Destroy(entry.View->Owner());
        }
    }
}

} // namespace Corvel
