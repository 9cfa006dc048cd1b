/*
 * Registers the general confirmation popup, with no condition and no required configuration.
 */
#include "app/views/GameViews.h"
#include "ui/widgets/GenericConfirmationPopup.h"

namespace Corvel {

void GameViews::AddCommon(UIConfiguration& views) {
    views.AddPopup<GenericConfirmationPopup>();
}

} // namespace Corvel
