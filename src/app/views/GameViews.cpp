/*
 * Collects the views of the separate areas into one configuration, which callers receive as const.
 */
#include "app/views/GameViews.h"

namespace Corvel {

std::shared_ptr<const UIConfiguration> GameViews::CreateConfiguration() {
    const auto views = std::make_shared<UIConfiguration>();
    // An area's views are registered only if its function is called in this list.
    AddCommon(*views);
    AddHome(*views);
    AddMatch(*views);
    AddWorld(*views);
    AddChapterScreens(*views);
    AddSkins(*views);
    AddOffers(*views);
    return views;
}

} // namespace Corvel
