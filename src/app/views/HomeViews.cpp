#include "app/views/GameViews.h"
#include "meta/home/HomeScreenView.h"

namespace Corvel {

void GameViews::AddHome(UIConfiguration& views) {
    views.AddScreen<HomeScreenView>().On(UIViewLayerType::MainScreens).Cached(UIPrewarmLevel::Core);
    // TODO(meta/home): its popups
}

} // namespace Corvel
