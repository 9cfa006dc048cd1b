/*
 * Loads the template chosen by cohort, builds it and keeps the variant found on its root. All
 * requests share one stored load, which also remembers a failure until a reset. The selection made
 * at the start travels with the load and is later compared with a fresh one to detect a changed
 * cohort.
 */
#include "ui/widgets/variants/AssetVariantView.h"

#include "core/assets/AssetLoadExtensions.h"
#include "core/logging/VandorLogger.h"
#include "engine/assets/TemplateAsset.h"

namespace Corvel {

Task<> AssetVariantViewBase::EnsureLoaded(const CancellationToken& token) {
    if (IsReady()) {
        return {};
    }
    // A finished load that failed still counts as present, so later callers do not try again.
    if (!_load) {
        _load = Load(InitMainTokenSource(LifetimeToken()));
    }
    return _load->WithCancellation(token);
}

Task<> AssetVariantViewBase::WaitUntilReadyAsync(CancellationToken token) {
    co_await EnsureLoaded(token).SuppressCancellation();
}

Task<> AssetVariantViewBase::Load(CancellationToken token) {
    const VariantCohortResult selection = VariantCohortSelector::Select(_cohorts);
    if (!selection.CohortTemplate) {
        LogError("No template available for cohort '" + selection.Cohort + "'.");
        co_return;
    }
    try {
        const auto handle =
            co_await AssetLoadExtensions::SafeLoadAsync<TemplateAsset>(*selection.CohortTemplate, token);
        Create(selection, *handle.Result());
        // Held for as long as the variant stands; ResetVariant releases it after destroying the
        // node.
        _templateHandle = handle;
    } catch (const std::exception& error) {
        LogError(fmt::format("Failed to load variant. {}", error.what()));
    }
}

void AssetVariantViewBase::Create(const VariantCohortResult& selection, const TemplateAsset& asset) {
    Node& root = asset.Instantiate(_content ? *_content : Owner());
    _current = FindVariant(root);
    if (!_current) {
        LogError(fmt::format("Template '{}' (cohort '{}') has no {} on its root. Add that component to the template "
                             "root, or point the cohort at the correct variant template.",
                             root.Name(), selection.Cohort, VariantTypeName()));
        Destroy(root);
        return;
    }
    // Set before the announcement, so OnReady already sees a complete state.
    _loadedResolution = selection;
    AnnounceReady();
}

void AssetVariantViewBase::LogError(std::string_view message) const {
    VandorLogger::LogError(fmt::format("[{}] {}", TypeName(), message), LogCategory::UI);
}

bool AssetVariantViewBase::IsLoadedCohortCurrent() const {
    if (!IsReady()) {
        // Nothing loaded counts as current, so Activate does not reset a load under way.
        return true;
    }
    const VariantCohortResult selection = VariantCohortSelector::Select(_cohorts);
    // The same cohort with a different template is a change too.
    return selection.Cohort == _loadedResolution.Cohort && selection.CohortTemplate == _loadedResolution.CohortTemplate;
}

void AssetVariantViewBase::ResetVariant() {
    // Must precede the reset of _current, from which CurrentRoot finds the node.
    Destroy(CurrentRoot());
    _current.Reset();
    _load.reset();
    _templateHandle.Release();
    // A load still under way would otherwise add a second variant.
    ClearMainTokenSource();
}

void AssetVariantViewBase::OnDispose() {
    ResetVariant();
}

} // namespace Corvel
