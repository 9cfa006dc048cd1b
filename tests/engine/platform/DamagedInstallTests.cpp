#include "engine/data/JsonSerializer.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "support/EngineTest.h"

#include <map>
#include <string>

namespace Corvel {
namespace {

using DamagedInstallTest = EngineTest;

// A reader's own catch still holds, and the error names the file as the installation does.
TEST_F(DamagedInstallTest, AShippedFileThatIsGoneOrNotJsonIsNamedAndStillCaughtAsBefore) {
    try {
        Files::Read(Paths::Asset("config/no-such-table.json"));
        FAIL();
    } catch (const FileError& error) {
        const auto* damage = dynamic_cast<const DamagedInstall*>(&error);
        ASSERT_NE(damage, nullptr);
        EXPECT_EQ(damage->File(), "assets/config/no-such-table.json");
    }
    // An instrument table where a map of prices is asked for is the wrong shape: so is a cut or garbled file.
    try {
        JsonSerializer::LoadAsset<std::map<std::string, int>>("sounds/instruments.json");
        FAIL();
    } catch (const JsonError& error) {
        const auto* damage = dynamic_cast<const DamagedInstall*>(&error);
        ASSERT_NE(damage, nullptr);
        EXPECT_EQ(damage->File(), "assets/sounds/instruments.json");
    }
    // What the player keeps is no file of the installation.
    EXPECT_THROW(
        {
            try {
                Files::Read(Paths::Data("no-such-save.data"));
            } catch (const DamagedInstall&) {
                FAIL();
            }
        },
        FileError);
    EXPECT_FALSE(Paths::ShippedName(Paths::Asset("../CMakeLists.txt")));
}

TEST_F(DamagedInstallTest, OneThatNobodyTookCareOfEndsTheGameNamingTheFirst) {
    ASSERT_FALSE(Application::IsQuitRequested());
    for (const char* file : {"config/fonts.json", "config/economy.json"}) {
        try {
            Files::Read(Paths::Asset(std::string(file) + ".gone"));
        } catch (const FileError&) {
            Log::Exception();
        }
    }
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(Application::DamagedInstallFile(), "assets/config/fonts.json.gone");
    EXPECT_TRUE(TakeError("cannot go on without assets/config/fonts.json.gone"));
    EXPECT_TRUE(TakeError("Cannot open"));
    Application::Reset();
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_FALSE(Application::DamagedInstallFile());
}

} // namespace
} // namespace Corvel
