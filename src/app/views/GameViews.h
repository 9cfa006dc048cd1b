#pragma once

#include "ui/framework/UIConfiguration.h"

namespace Corvel {

/// The game's screens and popups, listed in one file for each area. See docs/ui.md.
class GameViews {
public:
    static std::shared_ptr<const UIConfiguration> CreateConfiguration();

private:
    static void AddCommon(UIConfiguration& views);
    static void AddHome(UIConfiguration& views);
    static void AddMatch(UIConfiguration& views);
    static void AddWorld(UIConfiguration& views);
    static void AddSkins(UIConfiguration& views);
    static void AddOffers(UIConfiguration& views);
    static void AddChapterScreens(UIConfiguration& views);
};

} // namespace Corvel
