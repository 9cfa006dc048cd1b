/*
 * Registers the templates of both bars and builds the controller's nodes: a hidden root with the
 * canvas, and a mover docked at the bottom, under which the loaded bar is placed. The handles set
 * here are what loading, showing and moving work on.
 */
#include "ui/navbar/NavBarController.h"

#include "engine/assets/Assets.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/kit/parts/KeyboardFocus.h"
#include "ui/navbar/NavBarScreens.h"
#include "ui/navbar/NavBarView.h"

namespace Corvel {

using namespace Kit;

Ref<NavBarController> NavBarController::Build(Node& parent) {
    Assets::RegisterTemplate(DefaultNavBarKey, NavBarView::BuildClassic);
    Assets::RegisterTemplate(ChaptersNavBarKey, NavBarView::BuildForChapters);

    const auto root = Group(parent, "NavBar").Lift(UISortingOrder::NavBar).Hidden();
    auto& controller = root.Add<NavBarController>();
    // Tab reads the page above first, and goes into the page that a tab opens.
    root.Add<ReadAfterPage>();
    controller._canvas = root;
    // The height is 190 + 296.88 = 486.88. With its pivot at the bottom and a resting height of
    // -296.88, the lower 296.88 hang below the edge and 190 remain in view.
    controller._rectTransform = Group(root, "Mover").Dock(Anchor::Bottom, BarHeight - DefaultYPosition);
    controller._rectTransform->SetPivot({0.5f, 0.f});
    // Needs the mover's handle from above.
    controller.SetVerticalOffset(0.f, /*animated=*/false);
    // IsNavBarScreen searches this list, which serves both bars; a screen left out does not count
    // as one of theirs.
    controller._screenTypes = {
        UIViewId::Of<CharactersShopScreenView>(), UIViewId::Of<CharacterSelectionScreenView>(),
        UIViewId::Of<HomeScreenView>(),           UIViewId::Of<MissionsScreenView>(),
        UIViewId::Of<MissionsV2ScreenView>(),     UIViewId::Of<WorldScreenView>(),
        UIViewId::Of<ChaptersSeasonScreenView>(),
    };
    return controller;
}

} // namespace Corvel
