#include "engine/platform/SingleInstance.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <fstream>
#include <vector>

namespace Corvel {
namespace {

using SingleInstanceTest = EngineTest;

TEST_F(SingleInstanceTest, ASecondStartOnTheSameSaveHandsItsLinkToTheFirst) {
    const auto save = TempFolder() / "save";
    std::vector<std::string> received;
    auto first = SingleInstance::Claim(save, [&](const std::string& link) { received.push_back(link); });
    ASSERT_TRUE(first);
    EXPECT_FALSE(SingleInstance::Claim(save, [](const std::string&) {}));

    EXPECT_TRUE(SingleInstance::HandOver(save, "com.quorvin.corvel://stay"));
    EXPECT_TRUE(SingleInstance::HandOver(save, ""));
    ASSERT_TRUE(RunUntil([&] { return received.size() == 2; }, 10.f));
    EXPECT_EQ(received, (std::vector<std::string>{"com.quorvin.corvel://stay", ""}));
    // A link is one line, so one with a line break in it is no link of the game's.
    EXPECT_FALSE(SingleInstance::HandOver(save, "one\ntwo"));

    // Another save is another game, and the save is free again once its game has ended.
    EXPECT_TRUE(SingleInstance::Claim(TempFolder() / "other", [](const std::string&) {}));
    first.reset();
    EXPECT_TRUE(SingleInstance::Claim(save, [](const std::string&) {}));
}

TEST_F(SingleInstanceTest, ASaveThatCannotBeWrittenIsRefusedWithItsReason) {
    // A file where the folder should be: as the superuser, who may write anywhere, this is what stays unwritable.
    const auto blocked = TempFolder() / "blocked";
    std::ofstream(blocked) << "a file";
    try {
        SingleInstance::Claim(blocked / "corvel", [](const std::string&) {});
        FAIL() << "a game that cannot save played on";
    } catch (const SaveFolderError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr((blocked / "corvel").string()));
        EXPECT_THAT(error.what(), testing::HasSubstr("Not a directory"));
    }
    EXPECT_EQ(std::filesystem::file_size(blocked), 6u) << "what stood there is left alone";
}

} // namespace
} // namespace Corvel
