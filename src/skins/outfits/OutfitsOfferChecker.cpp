/*
 * Passes the home screen's calls on to the outfits controller; both do nothing when that service
 * is absent, and only `CheckAndShow` may open the popup.
 */
#include "skins/outfits/OutfitsOfferChecker.h"

#include "core/services/ServiceController.h"
#include "skins/outfits/CharacterOutfitsController.h"

namespace Corvel {

bool OutfitsOfferChecker::CheckAndShow() {
    const auto outfits = ServiceController::TryGet<CharacterOutfitsController>();
    return outfits && outfits->CheckAndShow(/*canShow=*/true);
}

void OutfitsOfferChecker::UpdateEventButton() {
    if (const auto outfits = ServiceController::TryGet<CharacterOutfitsController>()) {
        outfits->CheckAndShow(/*canShow=*/false);
    }
}

} // namespace Corvel
