#include "engine/data/Preferences.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Engine.h"
#include "support/EngineTest.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace Corvel {
namespace {

using PreferencesTest = EngineTest;

TEST_F(PreferencesTest, KeepsTypedValuesOnceSaved) {
    Preferences::SetInt("count", 3);
    Preferences::SetFloat("ratio", 3.f);
    Preferences::SetString("name", "3 \"é\"\n");
    Preferences::SaveInBackground();
    Preferences::SetFloat("ratio", 0.1f);
    EXPECT_TRUE(Preferences::Save());
    Preferences::SetInt("unsaved", 1);
    Preferences::Unload();

    EXPECT_EQ(Preferences::GetInt("count"), 3);
    EXPECT_EQ(Preferences::GetFloat("ratio"), 0.1f);
    EXPECT_EQ(Preferences::GetString("name"), "3 \"é\"\n");
    EXPECT_EQ(Preferences::GetInt("ratio", -1), -1);
    EXPECT_FALSE(Preferences::HasKey("unsaved"));

    Preferences::DeleteKey("count");
    Engine::Shutdown();
    EXPECT_EQ(Preferences::Keys(), (std::vector<std::string>{"name", "ratio"}));
}

TEST_F(PreferencesTest, SetsEachDamagedFileAside) {
    for (const char* damaged : {"{\"count\": 3", "[]"}) {
        Preferences::Unload();
        Files::Replace(Paths::Data("preferences.json"), damaged);
        Preferences::SetInt("count", 1);
        EXPECT_TRUE(Preferences::Save());
        EXPECT_TRUE(TakeError("damaged"));
    }
    EXPECT_EQ(Files::List(Paths::DataDirectory(), ".damaged").size(), 2U);
    EXPECT_EQ(Files::Read(Paths::Data("preferences.json.damaged")), "{\"count\": 3");
}

TEST_F(PreferencesTest, AFailedSaveIsReportedAndRetried) {
    Preferences::SetInt("count", 1);
    Files::Replace(Paths::DataDirectory(), "a file in the directory's place");
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(TakeError("not saved"));
    Files::Delete(Paths::DataDirectory());
    EXPECT_TRUE(Preferences::Save());
}

TEST_F(PreferencesTest, SurvivesBeingKilledWhileSaving) {
    const auto save = [](int generation) {
        Preferences::SetInt("generation", generation);
        Preferences::SetString("bulk", std::string(50'000, 'x') + std::to_string(generation));
        Preferences::Save();
    };
    save(0);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int generation = 1;; ++generation) {
                save(generation);
            }
        }
        usleep(static_cast<useconds_t>(attempt) * 700);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        Preferences::Unload();
        EXPECT_TRUE(Preferences::GetString("bulk").ends_with("x" + std::to_string(Preferences::GetInt("generation"))));
    }
}

} // namespace
} // namespace Corvel
