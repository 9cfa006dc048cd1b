/*
 * Builds the root of the interface under a given node: a canvas that carries the controller, one
 * group per view layer, and a blocker graphic that raycast leases switch on later. It then makes
 * sure that a keyboard focus ring and a pad keyboard exist, reusing those already standing, and
 * tells the ring when the current screen wants the arrow keys.
 */
#include "ui/framework/UIController.h"

#include "core/camera/UiCameraController.h"
#include "engine/data/Enum.h"
#include "engine/scene/Template.h"
#include "ui/framework/UIScreenView.h"
#include "ui/kit/Kit.h"
#include "ui/kit/parts/KeyboardFocus.h"
#include "ui/kit/parts/PadKeyboard.h"

namespace Corvel {

using namespace Kit;

namespace {

// Pairs each layer with the sorting order that its group is lifted to.
constexpr std::pair<UIViewLayerType, int> LayerOrders[] = {
    {UIViewLayerType::MainScreens, UISortingOrder::MainScreens},
    {UIViewLayerType::Screens, UISortingOrder::Screens},
    {UIViewLayerType::EventScreens, UISortingOrder::EventScreens},
    {UIViewLayerType::ScreensOverlay, UISortingOrder::ScreensOverlay},
    {UIViewLayerType::Popups, UISortingOrder::Popups},
    {UIViewLayerType::Overlay, UISortingOrder::Overlay},
};

} // namespace

Ref<UIController> UIController::Build(Node& parent, std::shared_ptr<const UIConfiguration> configuration,
                                      Handle<Camera> camera) {
    const auto canvas = ScreenCanvas(parent, "UI", std::move(camera));
    canvas.GetNode().SetLayer(UiCameraController::UiLayer);
    auto& controller = canvas.Add<UIController>();
    controller._canvas = canvas;
    controller._configuration = std::move(configuration);
    for (const auto& [layer, order] : LayerOrders) {
        controller._layers.push_back({layer, Group(canvas, Enum::Name(layer)).Lift(order)});
    }
    const auto blocker = Blocker(canvas, "RaycastBlocker").Lift(UISortingOrder::RaycastBlocker);
    // No lease is held yet, and the blocker touches its graphic only when a lease is taken or
    // released, so the graphic has to start disabled.
    blocker->SetEnabled(false);
    controller._raycastBlocker = MakeRef<UIRaycastBlocker>(*blocker);
    // The ring stands from the first start's privacy page on; a game without that page has it here.
    KeyboardFocus* focus = KeyboardFocus::Current();
    focus = focus ? focus : &KeyboardFocus::Build(parent);
    if (!PadKeyboard::Current()) {
        PadKeyboard::Build(parent);
    }
    // The ring may be older than this controller, so the callback holds a handle and tests it;
    // with no controller or no screen it answers false.
    focus->IsSteering = [ui = Handle<UIController>(controller)] {
        // A panel over a match (its pause, a revive) takes the arrows for its own buttons.
        const Handle<UIScreenView> screen = ui ? ui->CurrentScreen() : nullptr;
        return screen && screen->SteersWithKeys() && !ui->CurrentPopup();
    };
    return controller;
}

} // namespace Corvel
