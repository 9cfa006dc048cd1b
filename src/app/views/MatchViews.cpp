#include "app/views/GameViews.h"

namespace Corvel {

void GameViews::AddMatch([[maybe_unused]] UIConfiguration& views) {
    // TODO(gameplay/hud): the match's screen and popups
}

} // namespace Corvel
