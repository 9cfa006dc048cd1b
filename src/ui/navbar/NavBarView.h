#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/math/Color.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"
#include "ui/framework/UIViewId.h"
#include "ui/transitions/UITransition.h"

namespace Corvel {

class CardsParticleController;
class NavBarSelection;
class NavTabView;

/// A tab, and the screen that it opens.
struct NavSet {
    /// The title when the term has no text.
    std::string Name;
    std::string LocalizationKey;
    bool ActivateOnStart = false;
    Handle<NavTabView> Tab;
    /// A tab without one is locked.
    UIViewId ScreenType;
};

/// The bar itself: its tabs in order, the marker under the active one, and the cards that fly into it.
class NavBarView final : public AsyncBehaviour {
public:
    static Ref<NavBarView> BuildClassic(Node& parent);
    /// Its last place holds the world tab or the chapters tab, as the home screen decides.
    static Ref<NavBarView> BuildForChapters(Node& parent);

    Event<UIViewId, UIViewId, UITransitionParamsPtr> Navigate;

    void Initialize();
    void OnShow();
    void OnHide(bool clean);
    /// Locked tabs stay as they are.
    void SetInteractable(bool active) const;
    bool CanvasVisible() const;

    const std::vector<NavSet>& NavigationSets() const { return _navigationSets; }
    Handle<NavTabView> FindTab(const UIViewId& screenType) const;
    void SetTabActive(const UIViewId& screenType);
    void SetGlowColor(Color color, bool instant);
    /// Without a source the cards are held back, and fly with the next that have one.
    void TriggerCardGainParticles(const Handle<Node>& source, int cardDelta, float delay);

private:
    static constexpr int MissionsIndex = 3;
    static constexpr int NoTab = -1;

    static Ref<NavBarView> Build(Node& parent, bool hasChapters);

    void InitializeTab(const NavSet& set);
    void OnToggleValueChanged(const Handle<NavTabView>& tab, bool value, bool openScreen);
    void ActivateTab(const Handle<NavTabView>& tab, bool openScreen);
    void RaiseNavigate(int previousIndex, int nextIndex) const;
    int IndexOf(const Handle<NavTabView>& tab) const;
    Task<> FtueRevealLocks();

    std::vector<NavSet> _navigationSets;
    std::vector<Handle<CanvasGroup>> _tabsCanvasGroups;
    /// The bar's own ground, which goes with its tabs while they are hidden, so that no empty strip stands there.
    std::vector<Handle<CanvasGroup>> _backCanvasGroups;
    Handle<NavBarSelection> _selection;
    Handle<Graphic> _glow;
    Handle<CardsParticleController> _cardsGainParticles;
    Handle<NavTabView> _activeTab;
    Tween _glowTween;
    int _pendingCardsToGain = 0;
};

} // namespace Corvel
