#include "core/storage/VandorStorage.h"
#include "engine/data/Preferences.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "journeys/HomeJourney.h"

#include <filesystem>

namespace Corvel {
namespace {

using SaveFailureJourney = HomeJourney;

TEST_F(SaveFailureJourney, ADiskThatRefusesTheSaveIsToldOnceAndTheGameSavesOnceItCan) {
    OpenHome();
    // A file where the save's folder stands refuses every write, even the superuser's, as a full disk does.
    const std::filesystem::path save = Paths::DataDirectory();
    const std::filesystem::path away = save.string() + ".away";
    std::filesystem::rename(save, away);
    Files::Replace(save, "not a folder");
    ExpectErrors(1);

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
    std::filesystem::remove(save);
    std::filesystem::rename(away, save);
    EXPECT_TRUE(Preferences::Save());
    EXPECT_FALSE(Preferences::SaveFailure());
    Preferences::Unload();
    EXPECT_EQ(Preferences::GetInt("Journey.Won"), 4);
}

} // namespace
} // namespace Corvel
