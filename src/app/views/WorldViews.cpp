#include "app/views/GameViews.h"

namespace Corvel {

void GameViews::AddWorld([[maybe_unused]] UIConfiguration& views) {
    // TODO(meta/world): the world map and the level's end
}

} // namespace Corvel
