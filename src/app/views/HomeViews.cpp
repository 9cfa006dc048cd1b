#include "app/views/GameViews.h"

namespace Corvel {

void GameViews::AddHome([[maybe_unused]] UIConfiguration& views) {
    // TODO(meta/home): the home screen and its popups
}

} // namespace Corvel
