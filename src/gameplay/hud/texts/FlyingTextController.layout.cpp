/*
 * Builds the anchor nodes that floating texts rise from and holds the figures for where
 * closed-loop toasts go. Build makes three zero-sized origins under one overlay root, and Origin()
 * later picks one of them for a text.
 */
#include "gameplay/hud/texts/FlyingTextController.h"

#include "engine/canvas/Anchor.h"
#include "engine/scene/Template.h"
#include "gameplay/territory/zonemanager/BotSpawnSearch.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<FlyingTextController> FlyingTextController::Build(Node& parent) {
    Draft root(parent, "FlyingTexts");
    auto& controller = Place(root).Fill().Lift(UISortingOrder::ScreensOverlay).Add<FlyingTextController>();
    // Just above the player, whom the camera keeps in the middle.
    controller._originCenter = Group(root, "Center").Size(0.f).On(Anchor::Center, 0.f, 70.f);
    // Clear of the name that stands above the player's head.
    controller._originAboveName = Group(root, "AboveName").Size(0.f).On(Anchor::Center, 0.f, 250.f);
    // Measured down from the top edge, so its distance from the middle of the screen changes with
    // the canvas height, unlike the two origins above.
    controller._originTopMiddle = Group(root, "Top").Size(0.f).On(Anchor::Top, 0.f, -860.f);
    controller._animation.MaxAngle = 7.f;
    controller._animation.WaveAmplitude = 36.f;
    controller._killToastAnimation.RiseDistance = 200.f;
    controller._killToastAnimation.FadeOutDelay = 0.5f;
    return root.Wake(controller);
}

// Branches on the same test as AnchorZoneToast, so the offsets always go with the matching anchor.
// Ask again for each toast, as the answer may change.
const ZoneToastPositionSettings& FlyingTextController::ActiveToastSettings() const {
    static constexpr ZoneToastPositionSettings top{-700.f, {0.6f, 0.78f, 0.95f}, -620.f};
    static constexpr ZoneToastPositionSettings bottom{210.f, {0.66f, 0.86f, 1.05f}, -480.f};
    return IsZoneToastTopPosition() ? top : bottom;
}

} // namespace Corvel
