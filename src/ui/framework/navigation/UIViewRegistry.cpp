/*
 * Looks up view definitions in the shared configuration and picks, per view type, the cohort whose
 * template is shown. Get and All only read the configuration, while TryResolve also stores its
 * choice in _frozenCohorts. The first TryResolve for a type settles the index that goes into its
 * UIViewKey, and later calls reuse it even if another cohort would win by then.
 */
#include "ui/framework/navigation/UIViewRegistry.h"

#include "core/logging/VandorLogger.h"
#include "features/VariantCohortSelector.h"
#include "meta/home/availability/CohortAvailability.h"

namespace Corvel {

namespace {

// Answers 0 for the default template, otherwise the cohort's place in config.Cohorts counted from
// 1.
int ChooseCohort(const UIViewConfig& config) {
    const VariantCohortResult chosen = VariantCohortSelector::Select(config.Cohorts);
    if (chosen.HasConflict) {
        VandorLogger::LogError("Multiple available cohorts share the top priority for view " + config.Type.Name() +
                                   ". Falling back to the default template.",
                               LogCategory::UI);
    }
    if (chosen.HasMissingTemplate) {
        VandorLogger::LogError("Cohort selected for view " + config.Type.Name() +
                                   " has no valid template. Falling back to the default template.",
                               LogCategory::UI);
    }
    if (!chosen.CohortTemplate) {
        return 0;
    }
    const auto entry = std::ranges::find(config.Cohorts, *chosen.CohortTemplate, &UIViewCohort::TemplateKey);
    // Shifted by one to keep 0 free for the default: a match on the second cohort is at offset 1
    // and gives 2.
    return static_cast<int>(entry - config.Cohorts.begin()) + 1;
}

} // namespace

UIViewRegistry::UIViewRegistry(std::shared_ptr<const UIConfiguration> configuration)
    : _configuration(std::move(configuration)) {}

UIViewDefinition UIViewRegistry::Get(const UIViewId& type) const {
    const auto definition = _configuration->TryGetDefinition(type);
    if (!definition) {
        throw std::out_of_range("No configuration found for view " + type.Name());
    }
    return *definition;
}

std::optional<UIViewResolution> UIViewRegistry::TryResolve(const UIViewId& type) {
    const auto definition = _configuration->TryGetDefinition(type);
    if (!definition) {
        return std::nullopt;
    }
    auto frozen = _frozenCohorts.find(type);
    // The default's 0 is stored as well, so a type that fell back stays there and is not put
    // through the selection again.
    if (frozen == _frozenCohorts.end()) {
        frozen = _frozenCohorts.emplace(type, ChooseCohort(*definition->Config)).first;
    }
    return UIViewResolution{*definition, {type, frozen->second}};
}

std::vector<UIViewDefinition> UIViewRegistry::All(UIViewType viewType) const {
    const bool wantsScreens = viewType == UIViewType::Screen;
    std::vector<UIViewDefinition> definitions;
    for (const UIViewConfig& config :
         wantsScreens ? _configuration->GetAllScreenConfigs() : _configuration->GetAllPopupConfigs()) {
        definitions.push_back({config.Type, viewType, &config});
    }
    return definitions;
}

bool UIViewRegistry::IsAvailable(const UIViewConfig& config) {
    return CohortAvailability::IsAvailable(config.RequiredFeatureConfigType, config.Condition);
}

} // namespace Corvel
