/*
 * Tests that preferences reach the disk, and what happens when the file is damaged, can't be
 * written or is cut off by a kill. Preferences is shared by the whole process, so the tests call
 * Unload to drop the values in memory and make the next access read the file. Logged errors are
 * collected with TakeError, which uses up what it finds. The last test forks a real child process
 * and kills it in the middle of saving.
 */
#include "engine/data/Preferences.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Engine.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace Corvel {
namespace {

using PreferencesTest = EngineTest;

TEST_F(PreferencesTest, KeepsTypedValuesOnceSaved) {
    Preferences::SetInt("count", 3);
    Preferences::SetFloat("ratio", 3.f);
    Preferences::SetString("name", "3 \"é\"\n");
    // The background save starts with ratio at 3; the later Save must win, so an older write may
    // not land on top of it.
    Preferences::SaveInBackground();
    Preferences::SetFloat("ratio", 0.1f);
    EXPECT_TRUE(Preferences::Save());
    Preferences::SetInt("unsaved", 1);
    Preferences::Unload();

    EXPECT_EQ(Preferences::GetInt("count"), 3);
    EXPECT_EQ(Preferences::GetFloat("ratio"), 0.1f);
    EXPECT_EQ(Preferences::GetString("name"), "3 \"é\"\n");
    // Asking for a float as an integer gives the caller's fallback, not a rounded value.
    EXPECT_EQ(Preferences::GetInt("ratio", -1), -1);
    EXPECT_FALSE(Preferences::HasKey("unsaved"));

    Preferences::DeleteKey("count");
    // No Save follows the deletion, yet count must still be gone after the shutdown.
    Engine::Shutdown();
    EXPECT_EQ(Preferences::Keys(), (std::vector<std::string>{"name", "ratio"}));
}

TEST_F(PreferencesTest, SetsEachDamagedFileAside) {
    // The first text is cut short; the second is valid JSON but not an object.
    for (const char* damaged : {"{\"count\": 3", "[]"}) {
        Preferences::Unload();
        Files::Replace(Paths::Data("preferences.json"), damaged);
        Preferences::SetInt("count", 1);
        EXPECT_TRUE(Preferences::Save());
        EXPECT_TRUE(TakeError("damaged"));
    }
    // The second damaged file gets a name of its own, so the first one's contents survive.
    EXPECT_EQ(Files::List(Paths::DataDirectory(), ".damaged").size(), 2U);
    EXPECT_EQ(Files::Read(Paths::Data("preferences.json.damaged")), "{\"count\": 3");
}

TEST_F(PreferencesTest, AFailedSaveIsReportedOnceAndRetried) {
    // The handler holds a share of the list, so the list lives as long as the subscription does.
    const auto reported = std::make_shared<std::vector<std::string>>();
    Preferences::SavingFailed().Subscribe([reported](const std::string& reason) { reported->push_back(reason); });
    Preferences::SetInt("count", 1);
    // With a plain file where the directory belongs, writes below it fail with "Not a directory",
    // whatever the user's permissions.
    Files::Replace(Paths::DataDirectory(), "a file in the directory's place");
    // A full disk refuses every write until space is freed: the first says so, the others add nothing.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Preferences::SetInt("count", attempt + 2);
        EXPECT_FALSE(Preferences::Save());
        Preferences::SaveInBackground();
        RunFrames();
    }
    // The first call takes the message away; the second finds none, so three rounds of failures
    // logged just one.
    EXPECT_TRUE(TakeError("not saved"));
    EXPECT_FALSE(TakeError("not saved"));
    ASSERT_EQ(reported->size(), 1u);
    EXPECT_THAT(reported->front(), testing::HasSubstr("Not a directory"));
    EXPECT_EQ(Preferences::SaveFailure(), reported->front());

    // Removing the file clears the way for the directory, and the next Save succeeds with the
    // value of the last attempt, 2 + 2.
    Files::Delete(Paths::DataDirectory());
    EXPECT_TRUE(Preferences::Save());
    EXPECT_FALSE(Preferences::SaveFailure());
    Preferences::Unload();
    EXPECT_EQ(Preferences::GetInt("count"), 4) << "what was won meanwhile is kept once the disk takes it";

    // A new spell of failures is news again.
    std::filesystem::remove_all(Paths::DataDirectory());
    Files::Replace(Paths::DataDirectory(), "a file in the directory's place");
    Preferences::SetInt("count", 5);
    EXPECT_FALSE(Preferences::Save());
    RunFrames();
    EXPECT_TRUE(TakeError("not saved"));
    EXPECT_EQ(reported->size(), 2u);
    Files::Delete(Paths::DataDirectory());
}

TEST_F(PreferencesTest, SurvivesBeingKilledWhileSaving) {
    // Both values carry the generation, so a file mixing two saves shows up as a mismatch. The
    // bulk makes each write longer and easier to interrupt.
    const auto save = [](int generation) {
        Preferences::SetInt("generation", generation);
        Preferences::SetString("bulk", std::string(50'000, 'x') + std::to_string(generation));
        Preferences::Save();
    };
    // Puts a complete file in place, because the first child may die before it has saved anything.
    save(0);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child loops until it is killed and so never returns into the test framework.
            for (int generation = 1;; ++generation) {
                save(generation);
            }
        }
        // The delay grows from 0 to 13,300 microseconds, so the kill lands at different points of
        // a save.
        usleep(static_cast<useconds_t>(attempt) * 700);
        kill(child, SIGKILL);
        // Waits until the child is gone, so nothing is still writing when the file is read.
        waitpid(child, nullptr, 0);
        Preferences::Unload();
        // The x in front of the number keeps generation 1 from matching a bulk that ends in 11.
        EXPECT_TRUE(Preferences::GetString("bulk").ends_with("x" + std::to_string(Preferences::GetInt("generation"))));
    }
}

} // namespace
} // namespace Corvel
