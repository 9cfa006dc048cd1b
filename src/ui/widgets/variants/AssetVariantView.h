#pragma once

#include "engine/assets/AssetHandle.h"
#include "engine/scene/Node.h"
#include "features/VariantCohortSelector.h"
#include "gameplay/match/notifications/Activable.h"

namespace Corvel {

/// The part of `AssetVariantView` that does not depend on the variant's class.
class AssetVariantViewBase : public Activable {
public:
    /// For a template. One entry should always be eligible; the keys are in the asset catalogue.
    void SetCohorts(std::vector<VariantCohortEntry> cohorts) { _cohorts = std::move(cohorts); }
    /// Where the variant is built, if not under this node.
    void SetContent(Node& content) { _content = content; }

    bool IsReady() const { return static_cast<bool>(_current); }
    Handle<Node> CurrentRoot() const { return _current ? &_current->Owner() : nullptr; }
    /// Ends after the attempt to load, whatever its outcome, and quietly when cancelled.
    Task<> WaitUntilReadyAsync(CancellationToken token);
    /// Whether the variant is still the one that would be chosen now.
    bool IsLoadedCohortCurrent() const;
    /// Forgets the variant, or the failure to load one, so that the next request loads anew.
    virtual void ResetVariant();

protected:
    void OnDispose() override;
    /// Joins the one shared load. Cancelling ends only this wait.
    Task<> EnsureLoaded(const CancellationToken& token);

    Handle<Component> _current;

private:
    virtual Handle<Component> FindVariant(const Node& root) const = 0;
    virtual std::string VariantTypeName() const = 0;
    virtual void AnnounceReady() = 0;

    Task<> Load(CancellationToken token);
    void Create(const VariantCohortResult& selection, const class TemplateAsset& asset);
    void LogError(std::string_view message) const;

    std::vector<VariantCohortEntry> _cohorts;
    Handle<Node> _content;
    std::optional<Task<>> _load;
    AnyAssetHandle _templateHandle;
    VariantCohortResult _loadedResolution;
};

/// A placeholder whose content is one of several templates, chosen by cohort and loaded when it is first wanted.
/// Each template has a T on its root.
template <class T>
class AssetVariantView : public AssetVariantViewBase {
public:
    Handle<T> Current() const { return _current.As<T>(); }

    /// Empty when no variant could be made; that is not tried again.
    Task<Handle<T>> Ensure(CancellationToken token) {
        co_await EnsureLoaded(token);
        co_return Current();
    }

protected:
    /// Once for each variant, before those who wait for it go on.
    virtual void OnReady(T& /*instance*/) {}

private:
    Handle<Component> FindVariant(const Node& root) const final { return root.Get<T>().template As<Component>(); }
    std::string VariantTypeName() const final { return Corvel::TypeName<T>(); }
    void AnnounceReady() final { OnReady(*Current()); }
};

} // namespace Corvel
