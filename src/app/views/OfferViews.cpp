#include "app/views/GameViews.h"

namespace Corvel {

void GameViews::AddOffers([[maybe_unused]] UIConfiguration& views) {
    // TODO(meta/offers): the popups of offers and rewards
}

} // namespace Corvel
