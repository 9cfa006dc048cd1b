#pragma once

#include "engine/assets/AssetHandle.h"
#include "engine/async/Task.h"
#include "ui/framework/navigation/UIViewRegistry.h"

namespace Corvel {

/// Owns the instances of views. A cached one is loaded once, however many ask at a time, and stays. Any other is
/// loaded for one open, and destroyed when it closes or when that open does not go through.
class UIViewStore final : public Object {
public:
    /// A loaded view that an open may or may not take. A fresh one that nobody commits is destroyed with it.
    class Candidate {
    public:
        Candidate(Handle<UIView> view, UIViewKey key, AnyAssetHandle handle = {});
        Candidate(const Candidate&) = delete;
        Candidate& operator=(const Candidate&) = delete;
        ~Candidate();

        bool IsFresh() const { return _handle.IsValid(); }
        AnyAssetHandle ReleaseOwnership() { return std::exchange(_handle, {}); }

        const Handle<UIView> View;
        const UIViewKey Key;

    private:
        AnyAssetHandle _handle;
    };

    /// Null when the view could not be made.
    using CandidatePtr = std::shared_ptr<Candidate>;

    UIViewStore(Ref<UIViewRegistry> registry, const std::vector<UIViewLayer>& layers);

    Handle<UIView> TryGet(const UIViewKey& key) const;
    bool HasPendingLoad(const UIViewKey& key) const { return _pendingLoads.contains(key); }

    /// Cancelling ends the wait; a shared load runs on for the others.
    Task<CandidatePtr> AcquireAsync(UIViewResolution resolution, CancellationToken token);
    /// Loads and keeps the view without opening it.
    Task<Handle<UIView>> LoadAsync(const UIViewResolution& resolution);
    /// Answers the view to show, which is an earlier instance if there is one.
    Handle<UIView> Commit(Candidate& candidate);
    void Release(const UIViewKey& key);
    /// Destroys every instance; nothing is loaded afterwards.
    void Clear();

private:
    struct Entry {
        Handle<UIView> View;
        AnyAssetHandle Asset;
    };

    using PendingLoad = CompletionSource<Handle<UIView>>;

    Task<CandidatePtr> LoadCandidateAsync(UIViewResolution resolution, CancellationToken token);
    Handle<UIView> Instantiate(const UIViewDefinition& definition, const class TemplateAsset& asset) const;
    Task<> RunSharedLoad(UIViewResolution resolution, PendingLoad pending);
    void OnViewClosed(UIViewKey key);

    Ref<UIViewRegistry> _registry;
    std::map<UIViewLayerType, Handle<Node>> _layerRoots;
    std::map<UIViewKey, Entry> _views;
    std::map<UIViewKey, PendingLoad> _pendingLoads;
    CancellationSource _disposeSource;
};

} // namespace Corvel
