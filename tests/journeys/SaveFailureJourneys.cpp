/*
 * Breaks the save's folder while the game runs and checks when the player is told: at once at
 * home, after a match that was lost, and only on the level end after one that was won. Each test
 * opens the game on a working folder, calls RefuseTheSave, then sets a value and saves in the
 * background. Once the dialog has been answered, GiveTheSaveBack restores the folder and a direct
 * save has to succeed. It needs the renamed folder that RefuseTheSave left.
 */
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/Preferences.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "flow/PlayInProgress.h"
#include "journeys/HomeJourney.h"
#include "meta/bonus/BonusGameController.h"
#include "sdk/mediation/AdsConfiguration.h"
#include "sdk/mediation/AdsManager.h"
#include "ui/framework/UIController.h"

#include <filesystem>

namespace Corvel {
namespace {

class SaveFailureJourney : public HomeJourney {
protected:
    /// A file where the save's folder stands refuses every write, even the superuser's, as a full disk does.
    void RefuseTheSave() {
        const std::filesystem::path save = Paths::DataDirectory();
        // The folder is moved and not deleted, so earlier saves come back with it; its name must
        // be free before the file can take it.
        std::filesystem::rename(save, save.string() + ".away");
        Files::Replace(save, "not a folder");
        ExpectErrors(1);
    }

    static void GiveTheSaveBack() {
        const std::filesystem::path save = Paths::DataDirectory();
        // The file goes first: a folder can't be renamed onto a name that a plain file holds.
        std::filesystem::remove(save);
        std::filesystem::rename(save.string() + ".away", save);
    }
};

TEST_F(SaveFailureJourney, ADiskThatRefusesTheSaveIsToldOnceAndTheGameSavesOnceItCan) {
    OpenHome();
    RefuseTheSave();

    VandorStorage::SetInt("Journey.Won", 1);
    Preferences::SaveInBackground();
    ASSERT_TRUE(Reaches("Progress not saved", 5.f));
    Look("save-failed");
    Tap("Dialog/Canvas/Panel/Row/Continue");
    EXPECT_FALSE(Shows("Progress not saved"));

    // Every later write fails as well, and says nothing more.
    for (int won = 2; won <= 4; ++won) {
        // Each value replaces the one before, so 4 is what must reach the disk once the folder is
        // back.
        VandorStorage::SetInt("Journey.Won", won);
        Preferences::SaveInBackground();
        _game->Wait(0.5f);
    }
    EXPECT_FALSE(Shows("Progress not saved"));

    // Room again: the next write keeps everything.
    GiveTheSaveBack();
    EXPECT_TRUE(Preferences::Save());
    EXPECT_FALSE(Preferences::SaveFailure());
    // Drops what is held in memory, so that the 4 read next has to come from the disk.
    Preferences::Unload();
    EXPECT_EQ(Preferences::GetInt("Journey.Won"), 4);
}

TEST_F(SaveFailureJourney, AFailureDuringAMatchIsToldOnceTheMatchIsOver) {
    OpenHome();
    PlayFromHome();
    RefuseTheSave();
    // The match's analytics find no folder either.
    ExpectErrors(1);
    VandorStorage::SetInt("Journey.Won", 1);
    Preferences::SaveInBackground();
    // Gives the write time to fail while the match still runs; checked at once, the absence of a
    // dialog would prove nothing.
    _game->Wait(3.f);
    EXPECT_FALSE(Shows("Progress not saved")) << "a dialog stood over the match going on beneath it";
    Local().KillPlayer(/*fromVictory=*/false);
    ASSERT_TRUE(Reaches("Progress not saved", 20.f)) << "not told at the match's end";
    EXPECT_FALSE(PlayInProgress::Now());
    Look("save-failed-after-the-match");
    Tap("Dialog/Canvas/Panel/Row/Continue");
    EXPECT_FALSE(Shows("Progress not saved"));
    GiveTheSaveBack();
    EXPECT_TRUE(Preferences::Save());
}

/// Saves that fail from the middle of a match that is won: the bonus round plays out, its offer of more time and the
/// interstitial that follows its refusal too, and the dialog waits for the level end.
TEST_F(SaveFailureJourney, AFailureDuringAWonMatchWaitsForTheEndOfItsBonusRound) {
    Configure(R"({"Corvel.BonusGame.BonusGameV2Config": {"BonusGameDuration": [6], "RvCountPerBonusGame": [-1]},
        "Corvel.AdaptiveFsFrequency.AdaptiveFsFrequencyConfig": {"FirstTimeAppearance": 0,
        "FSFirstSessionGracePeriod": 0, "FSSessionGracePeriod": 0, "FSMinGameDuration": 0}, "FSGracePeriodConfig": {"IsEnabled": false}})");
    OpenHome();
    Sdk::AdsManager::SetInterstitialAdsDisplayConditions({.delayInSecondsBeforeFirstInterstitialAd = 0}, 0.f);
    PlayFromHome();
    RefuseTheSave();
    ExpectErrors(1);
    VandorStorage::SetInt("Journey.Won", 1);
    Preferences::SaveInBackground();
    _game->Wait(1.f);
    const auto ui = [] { return ServiceController::Get<UIController>(); };
    const auto bonus = [] { return ServiceController::Get<BonusGameController>(); };
    const auto screenName = [&] {
        const auto screen = ui()->CurrentScreen();
        return screen ? screen->TypeName() : std::string();
    };
    Local().DebugFillLevelCompletely();

    bool offered = false;
    bool played = false;
    std::string toldOn;
    // At most 3600 steps of 1/60 s, about a minute of play. The loop ends early once toldOn names
    // a screen; a dialog seen while no screen is up leaves it empty and the loop goes on.
    for (int frame = 0; frame < 60 * 60 && toldOn.empty(); ++frame) {
        _game->Wait(1.f / 60.f);
        // Stays true once seen: the round must be over when the dialog shows, so asking only then
        // would miss it.
        played = played || bonus()->IsBonusGameOngoing();
        const auto popup = ui()->CurrentPopup();

        if (!offered && popup && popup->TypeName() == "BonusGameRvPopupView") {
            offered = true;
            EXPECT_FALSE(Shows("Progress not saved")) << "over the offer of more time";
            _game->Wait(0.5f);
            Look("more-time-with-the-save-failing");
            _game->Tap("Decline");
        }
        if (Shows("Progress not saved")) {
            toldOn = screenName();
            EXPECT_FALSE(bonus()->IsBonusGameOngoing()) << "over the bonus round";
            EXPECT_FALSE(PlayInProgress::Now());
        }
    }
    // Without these two checks, a win that skipped the round or its offer would pass as a dialog
    // that had waited.
    EXPECT_TRUE(played) << "the win led into the bonus round";
    EXPECT_TRUE(offered) << "the round's time ran out with nothing over it";
    EXPECT_EQ(toldOn, "LevelEndScreenView");
    Look("save-failed-after-the-bonus-round");
    Tap("Dialog/Canvas/Panel/Row/Continue");
    GiveTheSaveBack();
    EXPECT_TRUE(Preferences::Save());
}

} // namespace
} // namespace Corvel
