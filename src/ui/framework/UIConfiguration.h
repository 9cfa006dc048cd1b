#pragma once

#include "engine/assets/AssetReference.h"
#include "engine/scene/Template.h"
#include "features/VariantCohortSelector.h"
#include "ui/framework/UIPrewarmLevel.h"
#include "ui/framework/UIViewKinds.h"

#include <deque>
#include <map>
#include <optional>
#include <typeindex>

namespace Corvel {

class AvailabilityCondition;
class UIPopupView;
class UIScreenView;
class UIView;

/// Another template for a view, offered to a cohort or behind a feature.
using UIViewCohort = VariantCohortEntry;

/// How one view is made and kept. Its calls chain.
struct UIViewConfig {
    UIViewId Type;
    AssetReference AssetTemplate;
    /// Finds the view on an instance of a template.
    Handle<UIView> (*FindView)(const Node& instance) = nullptr;
    UIViewLayerType Layer = UIViewLayerType::None;
    bool IsCached = false;
    std::vector<UIViewCohort> Cohorts;
    UIPrewarmLevel PrewarmLevel = UIPrewarmLevel::None;
    std::optional<std::type_index> RequiredFeatureConfigType;
    Ref<AvailabilityCondition> Condition;
    bool LogWhenForciblyClosed = false;

    UIViewConfig& On(UIViewLayerType layer);
    /// Keeps the instance after it closes; with a level, also loads it ahead of use.
    UIViewConfig& Cached(UIPrewarmLevel prewarmLevel = UIPrewarmLevel::None);
    /// Available only while the feature of this configuration class is enabled.
    UIViewConfig& Requires(std::type_index featureConfigType);
    UIViewConfig& When(Ref<AvailabilityCondition> condition);
    UIViewConfig& LoggedWhenForciblyClosed();
    UIViewConfig& Variant(std::string cohort, int priority, Template<Object> build,
                          std::optional<std::type_index> featureConfigType, Ref<AvailabilityCondition> condition = {});

    /// Cohorts count from 1; anything less is the default template.
    const AssetReference& GetCohortAsset(int cohortIndex) const;
};

struct UIViewDefinition {
    UIViewId Type;
    UIViewType ViewType = UIViewType::Screen;
    const UIViewConfig* Config = nullptr;
};

/// Every screen and popup of the game. The lists are in src/app/views/.
class UIConfiguration {
public:
    /// These also put the template into the asset catalogue.
    template <std::derived_from<UIScreenView> T>
    UIViewConfig& AddScreen(Template<Object> build = T::Build) {
        return Add(UIViewType::Screen, UIViewId::Of<T>(), &Find<T>, std::move(build)).On(UIViewLayerType::Screens);
    }

    template <std::derived_from<UIPopupView> T>
    UIViewConfig& AddPopup(Template<Object> build = T::Build) {
        return Add(UIViewType::Popup, UIViewId::Of<T>(), &Find<T>, std::move(build)).On(UIViewLayerType::Popups);
    }

    std::optional<UIViewDefinition> TryGetDefinition(const UIViewId& type) const;
    /// These throw std::out_of_range for a type that is not of that kind.
    const UIViewConfig& GetScreenViewConfig(const UIViewId& type) const;
    const UIViewConfig& GetPopupViewConfig(const UIViewId& type) const;
    const std::deque<UIViewConfig>& GetAllScreenConfigs() const { return _screenConfigs; }
    const std::deque<UIViewConfig>& GetAllPopupConfigs() const { return _popupConfigs; }

private:
    template <class T>
    static Handle<UIView> Find(const Node& instance) {
        return instance.Get<T>();
    }

    UIViewConfig& Add(UIViewType kind, const UIViewId& type, decltype(UIViewConfig::FindView) findView,
                      Template<Object> build);
    const UIViewConfig& GetConfig(const UIViewId& type, UIViewType kind, std::string_view kindName) const;
    void BuildMap() const;

    std::deque<UIViewConfig> _screenConfigs;
    std::deque<UIViewConfig> _popupConfigs;
    mutable std::map<UIViewId, UIViewDefinition> _uiConfigsMap;
};

} // namespace Corvel
