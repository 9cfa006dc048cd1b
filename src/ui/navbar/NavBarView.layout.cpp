#include "ui/navbar/NavBarView.h"

#include "characters/cards/CardsParticleController.h"
#include "engine/scene/Template.h"
#include "meta/missions/weekly/MissionsFooterButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/navbar/NavBarController.h"
#include "ui/navbar/NavBarHeightAdjuster.h"
#include "ui/navbar/NavBarKeys.h"
#include "ui/navbar/NavBarScreens.h"
#include "ui/navbar/NavBarSelection.h"
#include "ui/navbar/NavTabView.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr int SlotCount = 5;
constexpr int HomeSlot = 2;
constexpr int CharactersSlot = 1;
/// How far the bar and its marker reach below the screen, so that lifting the bar uncovers nothing.
constexpr float Skirt = 220.f;
constexpr float MarkerRise = 52.f;
constexpr float GlowHeight = 8.f;
/// How far the active tab's title may run over the bar beside it: short of the next tab's icon, and never past the
/// bar's ends.
constexpr float TitleReach = 36.f;
/// At the bar's ends it keeps in from the screen's edge.
constexpr float TitleEdgeRoom = 10.f;

/// The slots share the layout's width in the middle of the bar, so that a wide window does not stretch the tabs.
void PlaceInSlot(Node& node, int slot) {
    constexpr float SlotWidth = Theme::ScreenWidth / SlotCount;
    const float left = -Theme::ScreenWidth / 2.f + static_cast<float>(slot) * SlotWidth;
    RectTransform& rect = RectTransform::Of(node);
    rect.SetAnchors({0.5f, 0.f}, {0.5f, 1.f});
    rect.SetOffsets({left, 0.f}, {left + SlotWidth, 0.f});
}

NavBarSelection& BuildMarker(Node& bar, const Tone& tone) {
    const auto slot = Group(bar, "Selection");
    PlaceInSlot(slot, HomeSlot);
    const auto face = Make<Plate>(slot, "Marker", tone, PlateStyle{.lip = 0.f, .hasGloss = false, .hasShadow = false})
                          .Fill({0.f, -Skirt, 0.f, -MarkerRise});
    return slot.Add<NavBarSelection>(*face);
}

} // namespace

Ref<NavBarView> NavBarView::BuildClassic(Node& parent) {
    return Build(parent, /*hasChapters=*/false);
}

Ref<NavBarView> NavBarView::BuildForChapters(Node& parent) {
    return Build(parent, /*hasChapters=*/true);
}

Ref<NavBarView> NavBarView::Build(Node& parent, bool hasChapters) {
    Draft root(parent, "Bar");
    auto& view = Place(root).Dock(Anchor::Top, NavBarController::BarHeight).Add<NavBarView>();
    root->Add<NavBarHeightAdjuster>();
    const auto back = Box(root, Theme::Ink, 0.f).Named("Back").Fill({.bottom = -Skirt});
    back->SetRaycastTarget(true);
    view._glow = Box(root, Tones::Night.face, 0.f).Named("Glow").Dock(Anchor::Top, GlowHeight);
    view._backCanvasGroups = {back->Owner().Add<CanvasGroup>(), view._glow->Owner().Add<CanvasGroup>()};
    view._selection = BuildMarker(root, hasChapters ? Tones::Special : Tones::Neutral);

    const auto addTab = [&](int slot, const std::string& name, std::string_view art, const UIViewId& screen) -> Node& {
        const Ref<NavTabView> tab = NavTabView::Build(root, name, art);
        PlaceInSlot(tab->Owner(), slot);
        tab->SetTitleReach(slot == 0 ? -TitleEdgeRoom : TitleReach,
                           slot == SlotCount - 1 ? -TitleEdgeRoom : TitleReach);
        view._navigationSets.push_back({name, "NavBar/" + name, slot == HomeSlot, tab, screen});
        view._tabsCanvasGroups.emplace_back(tab->Owner().Add<CanvasGroup>());
        return tab->Owner();
    };
    addTab(0, "Shop", "shop", UIViewId::Of<CharactersShopScreenView>());
    Node& characters = addTab(CharactersSlot, "Characters", "characters", UIViewId::Of<CharacterSelectionScreenView>());
    // The tab screens have no back arrow: Escape takes the player home, once nothing open on them wants it.
    PressOnEscapeWhenNothingElseDoes(addTab(HomeSlot, "Home", "home", UIViewId::Of<HomeScreenView>()));
    Node& missions = addTab(MissionsIndex, "Missions", "missions", UIViewId::Of<MissionsScreenView>());
    MissionsFooterButtonView::Build(*missions.Get<NavTabView>());
    addTab(SlotCount - 1, "World", "world", UIViewId::Of<WorldScreenView>());
    if (hasChapters) {
        addTab(SlotCount - 1, "Chapters", "map", UIViewId::Of<ChaptersSeasonScreenView>()).SetActive(false);
    }
    const Handle<Node> cardsTarget = characters.Find("Origin/Picture");
    view._cardsGainParticles = Group(root, "Cards").Add<CardsParticleController>(cardsTarget, cardsTarget);
    root->Add<NavBarKeys>(view);
    return root.Wake(view);
}

} // namespace Corvel
