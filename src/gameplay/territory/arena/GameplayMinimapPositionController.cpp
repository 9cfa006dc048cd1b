/*
 * Moves the minimap container to one of two marker rectangles, picked by a setting that is read
 * afresh on each Enable, so this class takes up a change of side only at the next call.
 */
#include "gameplay/territory/arena/GameplayMinimapPositionController.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/RectTransform.h"
#include "meta/home/settings/SettingsController.h"

namespace Corvel {

GameplayMinimapPositionController::GameplayMinimapPositionController(RectTransform& container, RectTransform& left,
                                                                     RectTransform& right)
    : _minimapContainer(container), _minimapPositionLeft(left), _minimapPositionRight(right) {}

void GameplayMinimapPositionController::Enable() {
    const bool isOnRight = ServiceController::Get<SettingsController>()->Model.IsMinimapOnRight();
    const RectTransform& place = isOnRight ? *_minimapPositionRight : *_minimapPositionLeft;
    // The position goes with the anchors it was laid out for, so both come from the same marker.
    _minimapContainer->SetAnchors(place.AnchorMin(), place.AnchorMax());
    _minimapContainer->SetAnchoredPosition(place.AnchoredPosition());
}

} // namespace Corvel
