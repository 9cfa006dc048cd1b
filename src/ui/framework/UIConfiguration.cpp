/*
 * Collects the settings of each screen and popup and finds them again by type. Add registers a
 * view's template under a key and appends a config, which the chained calls then fill in through
 * the returned reference. Lookups go through a map from type to definition, which is built on the
 * first lookup and emptied by each Add. The map points into the two lists and holds no configs of
 * its own.
 */
#include "ui/framework/UIConfiguration.h"

#include "core/logging/VandorLogger.h"
#include "engine/assets/Assets.h"

namespace Corvel {

UIViewConfig& UIViewConfig::On(UIViewLayerType layer) {
    Layer = layer;
    return *this;
}

UIViewConfig& UIViewConfig::Cached(UIPrewarmLevel prewarmLevel) {
    IsCached = true;
    PrewarmLevel = prewarmLevel;
    return *this;
}

UIViewConfig& UIViewConfig::Requires(std::type_index featureConfigType) {
    RequiredFeatureConfigType = featureConfigType;
    return *this;
}

UIViewConfig& UIViewConfig::When(Ref<AvailabilityCondition> condition) {
    Condition = std::move(condition);
    return *this;
}

UIViewConfig& UIViewConfig::LoggedWhenForciblyClosed() {
    LogWhenForciblyClosed = true;
    return *this;
}

UIViewConfig& UIViewConfig::Variant(std::string cohort, int priority, Template<Object> build,
                                    std::optional<std::type_index> featureConfigType,
                                    Ref<AvailabilityCondition> condition) {
    // Made before `cohort` is moved into the entry below. A view under "Views/Shop" with the
    // cohort "b" gets the key "Views/Shop/b".
    const std::string key = AssetTemplate.RuntimeKey + '/' + cohort;
    Assets::RegisterTemplate(key, std::move(build));
    Cohorts.push_back({std::move(cohort), priority, key, featureConfigType, std::move(condition)});
    return *this;
}

const AssetReference& UIViewConfig::GetCohortAsset(int cohortIndex) const {
    // Index 0 gives the default template, 1 the first cohort. An index past the last cohort makes
    // `at` throw std::out_of_range.
    return cohortIndex < 1 ? AssetTemplate : Cohorts.at(cohortIndex - 1).TemplateKey;
}

UIViewConfig& UIConfiguration::Add(UIViewType kind, const UIViewId& type, decltype(UIViewConfig::FindView) findView,
                                   Template<Object> build) {
    const std::string key = "Views/" + type.Name();
    Assets::RegisterTemplate(key, std::move(build));
    // Drops the old definitions, so that the next lookup builds the map again with the new view in
    // it.
    _uiConfigsMap.clear();
    auto& configs = kind == UIViewType::Screen ? _screenConfigs : _popupConfigs;
    // A deque does not move its elements when it grows at the end, so references returned earlier,
    // and the pointers kept in definitions, stay valid.
    return configs.emplace_back(UIViewConfig{.Type = type, .AssetTemplate = key, .FindView = findView});
}

std::optional<UIViewDefinition> UIConfiguration::TryGetDefinition(const UIViewId& type) const {
    if (_uiConfigsMap.empty()) {
        BuildMap();
    }
    const auto found = _uiConfigsMap.find(type);
    return found == _uiConfigsMap.end() ? std::nullopt : std::optional(found->second);
}

const UIViewConfig& UIConfiguration::GetScreenViewConfig(const UIViewId& type) const {
    return GetConfig(type, UIViewType::Screen, "screen");
}

const UIViewConfig& UIConfiguration::GetPopupViewConfig(const UIViewId& type) const {
    return GetConfig(type, UIViewType::Popup, "popup");
}

const UIViewConfig& UIConfiguration::GetConfig(const UIViewId& type, UIViewType kind, std::string_view kindName) const {
    const auto definition = TryGetDefinition(type);
    // A type configured as the other kind counts as missing: asking for a popup through the screen
    // getter throws as well.
    if (!definition || definition->ViewType != kind) {
        throw std::out_of_range(fmt::format("No configuration found for {} {}", kindName, type.Name()));
    }
    return *definition->Config;
}

void UIConfiguration::BuildMap() const {
    for (const UIViewConfig& config : _screenConfigs) {
        _uiConfigsMap[config.Type] = {config.Type, UIViewType::Screen, &config};
    }
    for (const UIViewConfig& config : _popupConfigs) {
        // Screens are already in the map, and try_emplace leaves an existing entry alone. A type
        // in both lists therefore stays a screen, and the clash is logged without stopping the
        // build.
        if (!_uiConfigsMap.try_emplace(config.Type, UIViewDefinition{config.Type, UIViewType::Popup, &config}).second) {
            VandorLogger::LogError("UI view type " + config.Type.Name() + " is configured as both Screen and Popup.",
                                   LogCategory::UI);
        }
    }
}

} // namespace Corvel
