/*
 * Puts a progress bubble at a position on the road, writes its texts and restarts its idle motion.
 * The same code serves both forms of the bubble, and the gauge handle tells them apart.
 */
#include "meta/chapters/season/PlayerProgressBubble.h"

#include "appservices/localization/LocalizationParametersController.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "ui/animations/MotionAnimations.h"

#include <fmt/format.h>

namespace Corvel {

void PlayerProgressBubble::Setup(Vector2 position, int levelIdx, int points, int threshold) {
    // Has to precede the translation of the level line below, which can then pick up the number;
    // index 4 is stored as 5.
    ServiceController::Get<LocalizationParametersController>()->SetParameter("SEASON_LEVEL",
                                                                             std::to_string(levelIdx + 1));
    _transform->SetAnchoredPosition(position);
    if (_gauge) {
        _gauge->SetFillAmount(static_cast<float>(points) / static_cast<float>(threshold));
    }
    // A threshold below 1 means there is no goal to show, so the points stand alone.
    _progressLabel->SetText(threshold < 1 ? std::to_string(points)
                                          : fmt::format(fmt::runtime(ProgressFormat), points, threshold));
    // The level label exists only in the form with a gauge, so the gauge's handle guards it.
    if (_gauge) {
        _levelLabel->SetText(Localization::Translate("Chapters/level_full"));
    }
    Owner().SetActive(true);
    if (_idleAnim->IsEnabled()) {
        _idleAnim->ForceRelaunch();
    } else {
        _idleAnim->SetEnabled(true);
    }
    // The last sibling is drawn on top, so the bubble set up most recently covers the other one.
    Owner().SetAsLastSibling();
}

void PlayerProgressBubble::SetHidden() {
    Owner().SetActive(false);
}

} // namespace Corvel
