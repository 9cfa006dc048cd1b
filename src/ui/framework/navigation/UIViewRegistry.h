#pragma once

#include "ui/framework/UIConfiguration.h"

namespace Corvel {

/// A view's definition with the cohort that was chosen for it.
struct UIViewResolution {
    UIViewDefinition Definition;
    UIViewKey Key;
};

/// Resolves view types. A type keeps the cohort of its first resolution, so no view changes its look within a run.
class UIViewRegistry final : public Object {
public:
    explicit UIViewRegistry(std::shared_ptr<const UIConfiguration> configuration);

    /// Throws std::out_of_range for a type that has none.
    UIViewDefinition Get(const UIViewId& type) const;
    std::optional<UIViewResolution> TryResolve(const UIViewId& type);
    std::vector<UIViewDefinition> All(UIViewType viewType) const;
    static bool IsAvailable(const UIViewConfig& config);

private:
    std::shared_ptr<const UIConfiguration> _configuration;
    std::map<UIViewId, int> _frozenCohorts;
};

} // namespace Corvel
