#include "engine/data/Json.h"
#include "engine/platform/Files.h"
#include "engine/platform/Locale.h"
#include "engine/platform/Paths.h"
#include "engine/text/Localization.h"
#include "journeys/BackendJourney.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace Corvel {
namespace {

/// The first start of a game on an Arabic desktop, against a server that this version is too old for: the update wall,
/// like the loading screen and the privacy page, stands before anything of the game has loaded, and used to speak
/// English.
class FirstWordsJourney : public BackendJourney {
protected:
    FirstWordsJourney() { Locale::Override("ar_SA.UTF-8"); }
    ~FirstWordsJourney() override {
        Stop();
        Locale::Override("");
    }

    /// As the Arabic catalogue words it, whatever language the game has at the moment.
    static std::string Arabic(std::string_view file, std::string_view key) {
        return Json::Parse(Files::Read(Paths::Asset("text") / "ar" / file))[key].AsString();
    }
};

TEST_F(FirstWordsJourney, TheUpdateWallOfAFirstStartSpeaksTheDesktopsLanguage) {
    _server.Stop();
    std::ofstream(_server.DataFolder() / "server.conf", std::ios::app) << "min_version=9.0.0\n";
    _server.Start();
    Launch(1);
    ASSERT_TRUE(Reaches(Arabic("offers.json", "Update/Title"), 20.f)) << _game->Ui().Dump();
    EXPECT_EQ(Localization::CurrentLanguage(), "Arabic");
    for (const char* english : {"Update available", "Paint the world!", "Loading"}) {
        EXPECT_FALSE(Shows(fmt::format("\"text\":\"{}\"", english))) << english;
    }
    Look("first-start-arabic");
}

} // namespace
} // namespace Corvel
