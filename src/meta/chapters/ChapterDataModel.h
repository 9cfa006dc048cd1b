#pragma once

#include "utils/saveddata/AbstractDataModel.h"

#include <cstdint>

namespace Corvel {

/// The progressions that the home screen and the next offline match can follow.
enum class ProgressionMode { World = 0, Chapter = 1 };

/// The player's saved standing in the chapter. Only `ChaptersController` writes it.
class ChapterDataModel final : public AbstractDataModel<ChapterDataModel> {
public:
    /// Of chapter 1, the only one.
    static constexpr std::string_view KeyPrefix = "chp_1";
    static constexpr std::string_view LevelKey = "Level";
    static constexpr std::string_view StadiumLevelKey = "StadiumLevel";
    static constexpr std::string_view GamesCountKey = "GamesCount";
    static constexpr std::string_view ClaimedKey = "Claimed";
    static constexpr std::string_view UnclaimedDropsKey = "UnclaimedDrops";
    static constexpr std::string_view LatestModeKey = "PrefMode";
    static constexpr std::string_view IntroSeen = "IntroSeen";
    static constexpr std::string_view ExplanationPopupKey = "Chapters.ExplanationPopup";

    /// The road level being filled, from 0; the level count once the stadium is reached.
    int Level() const { return GetInt(LevelKey); }
    void SetLevel(int level) { SetInt(LevelKey, level); }

    /// Stadium arenas painted whole after the road.
    int StadiumLevel() const { return GetInt(StadiumLevelKey); }
    void SetStadiumLevel(int level) { SetInt(StadiumLevelKey, level); }

    /// Matches started in the chapter.
    int GamesCount() const { return GetInt(GamesCountKey); }
    void SetGamesCount(int count) { SetInt(GamesCountKey, count); }

    /// Bit i: the reward of road level i was claimed.
    std::int64_t ClaimedRewards() const { return GetLong(ClaimedKey); }
    void SetClaimedRewards(std::int64_t bits) { SetLong(ClaimedKey, bits); }

    /// The drops of a season level end that is showing, which its continue grants; a start finds them there only
    /// when the game was closed on that screen.
    int UnclaimedDrops() const { return GetInt(UnclaimedDropsKey); }
    void SetUnclaimedDrops(int drops) { SetInt(UnclaimedDropsKey, drops); }

    ProgressionMode LatestProgressionMode() const {
        return GetInt(LatestModeKey) == static_cast<int>(ProgressionMode::Chapter) ? ProgressionMode::Chapter
                                                                                   : ProgressionMode::World;
    }
    void SetLatestProgressionMode(ProgressionMode mode) { SetInt(LatestModeKey, static_cast<int>(mode)); }

    /// The player came into the chapter through its intro.
    bool ModeEntered() const { return GetBool(IntroSeen); }
    void SetModeEntered(bool entered) { SetBool(IntroSeen, entered); }

    bool InitialExplanationShown() const { return GetBool(ExplanationPopupKey); }
    void SetInitialExplanationShown(bool shown) { SetBool(ExplanationPopupKey, shown); }
};

} // namespace Corvel
