#include "core/storage/VandorStorage.h"
#include "engine/data/Preferences.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "flow/PlayInProgress.h"
#include "journeys/HomeJourney.h"

#include <filesystem>

namespace Corvel {
namespace {

class SaveFailureJourney : public HomeJourney {
protected:
    /// A file where the save's folder stands refuses every write, even the superuser's, as a full disk does.
    void RefuseTheSave() {
        const std::filesystem::path save = Paths::DataDirectory();
        std::filesystem::rename(save, save.string() + ".away");
        Files::Replace(save, "not a folder");
        ExpectErrors(1);
    }

    static void GiveTheSaveBack() {
        const std::filesystem::path save = Paths::DataDirectory();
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
        VandorStorage::SetInt("Journey.Won", won);
        Preferences::SaveInBackground();
        _game->Wait(0.5f);
    }
    EXPECT_FALSE(Shows("Progress not saved"));

    // Room again: the next write keeps everything.
    GiveTheSaveBack();
    EXPECT_TRUE(Preferences::Save());
    EXPECT_FALSE(Preferences::SaveFailure());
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

} // namespace
} // namespace Corvel
