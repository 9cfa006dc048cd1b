#include "app/views/GameViews.h"

namespace Corvel {

void GameViews::AddSkins([[maybe_unused]] UIConfiguration& views) {
    // TODO(characters/screens): the screens of skins and characters
}

} // namespace Corvel
