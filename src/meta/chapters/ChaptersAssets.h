#pragma once

namespace Corvel {

/// The chapter overlay's parts and pictures, loaded by key.
class ChaptersAssets {
public:
    static constexpr const char* LevelPanelKey = "ChaptersLevelPanel";
    static constexpr const char* CurrencyTransitionKey = "ChaptersCurrencyTransition";
    static constexpr const char* StadiumEntranceKey = "ChaptersStadiumEntrance";
    static constexpr const char* StadiumIconKey = "ChaptersStadiumIcon";

    static void Register();
};

} // namespace Corvel
