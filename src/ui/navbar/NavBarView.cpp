/*
 * Keeps one tab of the bar active at a time and turns a change of tab into a Navigate event, which
 * carries both screens and both indices for the slide. A tap on a toggle and a call to
 * SetTabActive meet in OnToggleValueChanged and go on to ActivateTab, but the call moves the
 * marker without raising Navigate. Initialize needs _navigationSets already filled, since it wires
 * the tabs it finds there. The first week can hide the tabs, their ground and the marker: OnShow
 * applies that, and FtueRevealLocks brings them back with an animation.
 */
#include "ui/navbar/NavBarView.h"

#include "characters/cards/CardsParticleController.h"
#include "core/logging/VandorLogger.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/Toggle.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/MissionsV2Manager.h"
#include "ui/components/UIFeedback.h"
#include "ui/framework/UIController.h"
#include "ui/navbar/NavBarScreens.h"
#include "ui/navbar/NavBarSelection.h"
#include "ui/navbar/NavTabView.h"

namespace Corvel {

namespace {

constexpr float GlowSeconds = 0.2f;
constexpr float RevealSeconds = 0.3f;

} // namespace

void NavBarView::Initialize() {
    if (const auto firstWeek = ServiceController::TryGet<FirstWeekController>()) {
        firstWeek->ChangeCleared.Subscribe(this, [this](FtueChange change) {
            if (change == FtueChange::HideNavBarButtons) {
                FtueRevealLocks().Forget();
            }
        });
    }
    // The layout gives the missions tab the older screen's id, so it is replaced here, and FindTab
    // then matches the V2 screen instead. This relies on missions being the fourth tab added; at()
    // throws if there are fewer than four.
    if (MissionsV2Manager::Enabled()) {
        _navigationSets.at(MissionsIndex).ScreenType = UIViewId::Of<MissionsV2ScreenView>();
    }
    for (const NavSet& set : _navigationSets) {
        InitializeTab(set);
    }
    if (const auto first = std::ranges::find(_navigationSets, true, &NavSet::ActivateOnStart);
        first != _navigationSets.end()) {
        OnShow();
        OnToggleValueChanged(first->Tab, true, /*openScreen=*/true);
    }
}

void NavBarView::InitializeTab(const NavSet& set) {
    const Handle<NavTabView> tab = set.Tab;
    tab->Load();
    tab->GetToggle().SetGroup(Owner().GetOrAdd<ToggleGroup>());
    tab->GetToggle().ValueChanged.Subscribe(this, [this, tab](bool isOn) { OnToggleValueChanged(tab, isOn, true); });
    const std::string& term = set.LocalizationKey.empty() ? set.Name : set.LocalizationKey;
    tab->Initialize(term, set.Name, /*isUnlocked=*/true);
    // Initialize has just unlocked the tab, so one with no screen to open is locked again here.
    if (!set.ScreenType) {
        tab->SetUnlockedState(false, /*animated=*/false);
    }
}

void NavBarView::OnShow() {
    const bool hide = FirstWeekController::IsChangeActive(FtueChange::HideNavBarButtons);
    // Equal values mean that the bar is in the wrong state: hide is true while it shows, or false
    // while it is hidden. Otherwise the groups are left alone, so a fade still running in
    // FtueRevealLocks is not cut short.
    if (hide == CanvasVisible()) {
        for (const auto* groups : {&_tabsCanvasGroups, &_backCanvasGroups}) {
            for (const Handle<CanvasGroup>& group : *groups) {
                group->SetBlocksRaycasts(!hide);
                group->SetAlpha(hide ? 0.f : 1.f);
            }
        }
        _selection->SetShown(!hide);
    }
    if (!hide) {
        SetInteractable(true);
    }
}

void NavBarView::OnHide(bool clean) {
    // Forgetting the active tab lets the same tab be activated again, which OnToggleValueChanged
    // would otherwise ignore. The next Navigate then has no previous screen.
    if (clean) {
        _activeTab.Reset();
    }
    SetInteractable(false);
}

void NavBarView::SetInteractable(bool active) const {
    for (const NavSet& set : _navigationSets) {
        if (set.Tab->IsUnlocked()) {
            set.Tab->GetToggle().SetInteractable(active);
        }
    }
}

bool NavBarView::CanvasVisible() const {
    // One group can answer for the rest because they are switched together. The raycast flag is
    // read rather than the alpha, since a reveal sets the flag at once while the alpha is still
    // fading. There must be at least one tab.
    return _tabsCanvasGroups.front()->BlocksRaycasts();
}

Handle<NavTabView> NavBarView::FindTab(const UIViewId& screenType) const {
    const auto set = std::ranges::find(_navigationSets, screenType, &NavSet::ScreenType);
    return set == _navigationSets.end() ? nullptr : set->Tab;
}

int NavBarView::IndexOf(const Handle<NavTabView>& tab) const {
    const auto set = std::ranges::find_if(_navigationSets, [&](const NavSet& each) { return each.Tab == tab; });
    return set == _navigationSets.end() ? NoTab : static_cast<int>(set - _navigationSets.begin());
}

void NavBarView::SetTabActive(const UIViewId& screenType) {
    if (const Handle<NavTabView> tab = FindTab(screenType)) {
        OnToggleValueChanged(tab, true, /*openScreen=*/false);
    }
}

void NavBarView::OnToggleValueChanged(const Handle<NavTabView>& tab, bool value, bool openScreen) {
    // The toggle that goes off needs no work, as the one that goes on also turns the others idle.
    // NavTabView sets its toggle without notifying, so the calls below do not lead back here.
    if (!value || tab == _activeTab) {
        return;
    }
    for (const NavSet& set : _navigationSets) {
        if (set.Tab != tab) {
            set.Tab->SetTabActive(false);
        }
    }
    ActivateTab(tab, openScreen);
}

void NavBarView::ActivateTab(const Handle<NavTabView>& tab, bool openScreen) {
    // The exchange stores the new tab and hands the old one to IndexOf, so the previous index is
    // still known. With no old tab it is NoTab.
    const int previousIndex = IndexOf(std::exchange(_activeTab, tab));
    tab->SetTabActive(true);
    _selection->Animate(tab->Owner(), tab->DisableSelection());
    if (openScreen) {
        RaiseNavigate(previousIndex, IndexOf(tab));
    }
    tab->SetClaimable(false);
}

void NavBarView::RaiseNavigate(int previousIndex, int nextIndex) const {
    const NavSet& next = _navigationSets[nextIndex];
    if (!next.ScreenType) {
        VandorLogger::LogError("Nav tab '" + next.Name + "' does not have a valid screen type.", LogCategory::UI);
        return;
    }
    // For the first tab, or after a clean hide, the previous screen is an empty id and the slide
    // gets -1 as its previous index.
    const UIViewId previous = previousIndex == NoTab ? UIViewId() : _navigationSets[previousIndex].ScreenType;
    Navigate.Raise(previous, next.ScreenType, std::make_shared<UISlideTransitionParams>(previousIndex, nextIndex));
}

void NavBarView::SetGlowColor(Color color, bool instant) {
    // A tint still running would go on writing over the colour set below.
    _glowTween.Kill();
    if (instant) {
        _glow->SetColor(color);
    } else {
        _glowTween = Tween::Tint(*_glow, color, GlowSeconds);
    }
}

void NavBarView::TriggerCardGainParticles(const Handle<Node>& source, int cardDelta, float delay) {
    _pendingCardsToGain += cardDelta;
    if (!source) {
        return;
    }
    // Held-back cards join this burst: 2 without a source and then 3 with one play as 5. The count
    // is cleared even when no burst follows, as when no tab is active.
    const int total = std::exchange(_pendingCardsToGain, 0);
    if (total > 0 && _activeTab) {
        _cardsGainParticles->PlayBurst(source, delay, total);
    }
}

Task<> NavBarView::FtueRevealLocks() {
    // Being a local of the coroutine, the lease is held until the final Delay ends, by which time
    // the fades have run: 0.3 s of waiting and 0.3 s of reveal.
    const UILease lease =
        ServiceController::Get<UIController>()->AcquireRaycastLease(RaycastBlockSource::NavigationBarUnlock);
    co_await Delay(RevealSeconds, LifetimeToken());
    UIFeedback::Play(HapticGroups::UiSmallImpact, "ScreenSwipe");
    for (const Handle<CanvasGroup>& group : _backCanvasGroups) {
        group->SetBlocksRaycasts(true);
        Tween::Fade(*group, 1.f, RevealSeconds).Ease(Ease::OutCubic);
    }
    for (const Handle<CanvasGroup>& group : _tabsCanvasGroups) {
        group->Owner().SetLocalScale({0.5f, 0.5f, 1.f});
        group->SetBlocksRaycasts(true);
        Tween::Fade(*group, 1.f, RevealSeconds).Ease(Ease::OutCubic);
        Tween::Scale(group->Owner(), 1.f, RevealSeconds).Ease(Ease::OutBack);
    }
    _selection->SetShown(true);
    SetInteractable(true);
    co_await Delay(RevealSeconds, LifetimeToken());
}

} // namespace Corvel
