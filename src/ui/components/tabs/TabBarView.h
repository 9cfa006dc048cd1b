#pragma once

#include "engine/object/Event.h"
#include "ui/components/tabs/TabView.h"

namespace Corvel {

/// A tab and its page, which may be absent.
struct TabBarSet {
    Handle<TabView> Tab;
    Handle<CanvasGroup> Target;
};

/// Shows the page of the one selected tab. Unless another was chosen by then, it starts with the first.
class TabBarView final : public Component {
public:
    Event<int> TabActivated;

    /// For a template, in the tabs' order.
    TabView& AddTab(Toggle& toggle, Handle<CanvasGroup> page, TabView::Look look = {});

    /// -1 before the first activation.
    int GetActiveTabIndex() const { return _activeIndex; }
    // These pass over an index that is out of range.
    Handle<TabView> GetTab(int tabIndex) const;
    void SetActiveTab(int tabIndex) const;
    void SetNotificationActive(int tabIndex, bool value) const;

private:
    void OnStart() override;
    void ActivateTab(int index);

    std::vector<TabBarSet> _tabBarSets;
    int _activeIndex = -1;
    Tween _pageTween;
};

} // namespace Corvel
