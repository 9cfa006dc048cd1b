#include "engine/platform/SingleInstance.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Corvel {
namespace {

class SingleInstanceTest : public EngineTest {
protected:
    /// The game keeps its folder on a worker of its own, on the real clock.
    static bool RunUntilInRealTime(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            RunFrames(1);
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
};

TEST_F(SingleInstanceTest, ASecondStartOnTheSameSaveHandsItsLinkAndIntentToTheFirst) {
    const auto save = TempFolder() / "save";
    std::vector<SingleInstance::Start> received;
    auto first = SingleInstance::Claim(save, [&](const SingleInstance::Start& start) { received.push_back(start); });
    ASSERT_TRUE(first);
    EXPECT_FALSE(SingleInstance::Claim(save, [](const SingleInstance::Start&) {}));

    const LaunchIntent::Intent reminder{.Action = "com.quorvin.corvel.NOTIFICATION_OPENED",
                                        .Extras = {{"notification_id", "203"}, {"from", "a=b"}}};
    EXPECT_TRUE(SingleInstance::HandOver(save, {.Link = "com.quorvin.corvel://stay", .Intent = std::nullopt}));
    EXPECT_TRUE(SingleInstance::HandOver(save, {}));
    EXPECT_TRUE(SingleInstance::HandOver(save, {.Link = "", .Intent = reminder}));
    ASSERT_TRUE(RunUntil([&] { return received.size() == 3; }, 10.f));
    EXPECT_EQ(received[0].Link, "com.quorvin.corvel://stay");
    EXPECT_FALSE(received[0].Intent);
    EXPECT_EQ(received[1].Link, "");
    EXPECT_FALSE(received[1].Intent);
    EXPECT_EQ(received[2].Link, "");
    ASSERT_TRUE(received[2].Intent);
    EXPECT_EQ(received[2].Intent->Action, reminder.Action);
    EXPECT_EQ(received[2].Intent->Extras, reminder.Extras);
    // A start is one line, so one with a line break in its link or intent is no start of the game's.
    EXPECT_FALSE(SingleInstance::HandOver(save, {.Link = "one\ntwo", .Intent = std::nullopt}));
    EXPECT_FALSE(SingleInstance::HandOver(
        save, {.Link = "", .Intent = LaunchIntent::Intent{.Action = "go", .Extras = {{"text", "one\ntwo"}}}}));

    // Another save is another game, and the save is free again once its game has ended.
    EXPECT_TRUE(SingleInstance::Claim(TempFolder() / "other", [](const SingleInstance::Start&) {}));
    first.reset();
    EXPECT_TRUE(SingleInstance::Claim(save, [](const SingleInstance::Start&) {}));
}

TEST_F(SingleInstanceTest, ASaveFolderTakenAwayWhileTheGameRunsIsMadeAgainAndNoSecondStartTakesIt) {
    const char* given = std::getenv("XDG_RUNTIME_DIR");
    const std::optional<std::string> runtimeBefore = given ? std::optional<std::string>(given) : std::nullopt;
    const auto runtime = TempFolder() / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    for (const bool hasRuntimeDirectory : {true, false}) {
        SCOPED_TRACE(hasRuntimeDirectory ? "with a runtime directory" : "without one");
        if (hasRuntimeDirectory) {
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), /*replace=*/1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        const auto save = TempFolder() / (hasRuntimeDirectory ? "save" : "save-alone");
        std::vector<std::string> links;
        int remade = 0;
        auto first = SingleInstance::Claim(
            save, [&](const SingleInstance::Start& start) { links.push_back(start.Link); }, [&] { ++remade; });
        ASSERT_TRUE(first);
        std::filesystem::remove_all(save);
        if (hasRuntimeDirectory) {
            // Before the game has seen it go: the lock that counts was never in the folder.
            EXPECT_FALSE(SingleInstance::Claim(save, [](const SingleInstance::Start&) {}));
        }
        ASSERT_TRUE(RunUntilInRealTime([&] { return remade == 1; })) << "the game never made its folder again";
        EXPECT_TRUE(std::filesystem::exists(save / "instance.lock"));
        EXPECT_FALSE(SingleInstance::Claim(save, [](const SingleInstance::Start&) {})) << "a second game took the save";
        // A second start still finds the game, also where its socket went with the folder.
        EXPECT_TRUE(SingleInstance::HandOver(save, {.Link = "com.quorvin.corvel://stay", .Intent = std::nullopt}));
        ASSERT_TRUE(RunUntilInRealTime([&] { return links.size() == 1; }));
        EXPECT_EQ(links.front(), "com.quorvin.corvel://stay");
        EXPECT_EQ(remade, 1) << "a folder that stands is made only once";
        first.reset();
        EXPECT_TRUE(SingleInstance::Claim(save, [](const SingleInstance::Start&) {}));
    }
    if (runtimeBefore) {
        setenv("XDG_RUNTIME_DIR", runtimeBefore->c_str(), /*replace=*/1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}

TEST_F(SingleInstanceTest, ASaveThatCannotBeWrittenIsRefusedWithItsReason) {
    // A file where the folder should be: as the superuser, who may write anywhere, this is what stays unwritable.
    const auto blocked = TempFolder() / "blocked";
    std::ofstream(blocked) << "a file";
    try {
        SingleInstance::Claim(blocked / "corvel", [](const SingleInstance::Start&) {});
        FAIL() << "a game that cannot save played on";
    } catch (const SaveFolderError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr((blocked / "corvel").string()));
        EXPECT_THAT(error.what(), testing::HasSubstr("Not a directory"));
    }
    EXPECT_EQ(std::filesystem::file_size(blocked), 6u) << "what stood there is left alone";
    // The folder itself a file: the player is told that a file is in the way, not to give rights.
    try {
        SingleInstance::Claim(blocked, [](const SingleInstance::Start&) {});
        FAIL() << "a game that cannot save played on";
    } catch (const SaveFolderError& error) {
        EXPECT_EQ(error.What(), SaveFolderError::Kind::IsAFile);
        EXPECT_THAT(error.what(), testing::HasSubstr("a file of that name is in the way"));
    }
    EXPECT_EQ(std::filesystem::file_size(blocked), 6u);
    // So is a folder that the save keeps beside it.
    try {
        SingleInstance::EnsureFolder(blocked);
        FAIL() << "a game that cannot keep its identity played on";
    } catch (const SaveFolderError& error) {
        EXPECT_EQ(error.What(), SaveFolderError::Kind::IsAFile);
    }
    SingleInstance::EnsureFolder(TempFolder() / "corvel-identity");
    EXPECT_TRUE(std::filesystem::is_directory(TempFolder() / "corvel-identity"));
}

} // namespace
} // namespace Corvel
