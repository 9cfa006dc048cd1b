/*
 * Keeps the toggles in one group and fades in the page of whichever turns on. A selection runs
 * from the toggle's ValueChanged to ActivateTab, and SetActiveTab starts it by turning the toggle
 * on, so toggle, tab look and page agree. A tab's index is its place in _tabBarSets, which only
 * grows.
 */
#include "ui/components/tabs/TabBarView.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/Toggle.h"
#include "engine/scene/Node.h"

namespace Corvel {

namespace {

constexpr float PageSeconds = 0.15f;
constexpr float PageStartScale = 0.8f;

// Even a shown page starts at alpha 0, since the fade in ActivateTab brings it to 1.
void ResetPage(const Handle<CanvasGroup>& page, bool isShown) {
    if (page) {
        page->SetAlpha(0.f);
        page->SetInteractable(isShown);
        page->SetBlocksRaycasts(isShown);
        page->Owner().SetActive(isShown);
    }
}

} // namespace

TabView& TabBarView::AddTab(Toggle& toggle, Handle<CanvasGroup> page, TabView::Look look) {
    const int index = static_cast<int>(_tabBarSets.size());
    toggle.SetOnWithoutNotify(false);
    toggle.SetGroup(Owner().GetOrAdd<ToggleGroup>());
    auto& tab = toggle.Owner().Add<TabView>(toggle, std::move(look));
    toggle.ValueChanged.Subscribe(this, [this, index](bool isOn) {
        // Passes over a toggle turning off, and the active one reporting on again.
        if (isOn && index != _activeIndex) {
            ActivateTab(index);
        }
    });
    ResetPage(page, false);
    _tabBarSets.push_back({tab, std::move(page)});
    return tab;
}

void TabBarView::OnStart() {
    if (_activeIndex < 0) {
        SetActiveTab(0);
    }
}

Handle<TabView> TabBarView::GetTab(int tabIndex) const {
    return tabIndex >= 0 && tabIndex < std::ssize(_tabBarSets) ? _tabBarSets[tabIndex].Tab : nullptr;
}

void TabBarView::SetActiveTab(int tabIndex) const {
    if (const Handle<TabView> tab = GetTab(tabIndex)) {
        tab->GetToggle().SetOn(true);
    }
}

void TabBarView::SetNotificationActive(int tabIndex, bool value) const {
    if (const Handle<TabView> tab = GetTab(tabIndex)) {
        tab->SetNotificationActive(value);
    }
}

void TabBarView::ActivateTab(int index) {
    // An unfinished fade would keep raising the alpha of the page that is hidden next.
    _pageTween.Kill();
    if (_activeIndex >= 0) {
        ResetPage(_tabBarSets[_activeIndex].Target, false);
    }
    // Set before TabActivated is raised, so listeners read the new index from GetActiveTabIndex.
    _activeIndex = index;
    if (const Handle<CanvasGroup> page = _tabBarSets[index].Target) {
        ResetPage(page, true);
        page->Owner().SetLocalScale(PageStartScale);
        _pageTween = Tween::Sequence()
                         .Unscaled()
                         .Append(Tween::Fade(*page, 1.f, PageSeconds).Ease(Ease::InSine))
                         .Join(Tween::Scale(page->Owner(), 1.f, PageSeconds).Ease(Ease::OutSine));
    }
    TabActivated.Raise(index);
}

} // namespace Corvel
