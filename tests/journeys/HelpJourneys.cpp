#include "appservices/shortcuts/ShortcutsService.h"
#include "engine/async/Task.h"
#include "engine/net/Http.h"
#include "engine/platform/IncomingLinks.h"
#include "engine/platform/Links.h"
#include "engine/text/Localization.h"
#include "journeys/HomeJourney.h"
#include "server/support/TestPages.h"
#include "utils/BuildInfo.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace Corvel {
namespace {

/// The settings' Help and the launcher's support shortcut, which lead to the help page that the game's own server
/// serves beside its privacy and configuration services.
class HelpJourney : public HomeJourney {
protected:
    ~HelpJourney() override {
        Stop();
        unsetenv("CORVEL_SDK_HOST");
    }

    /// The game's own server comes up where the game finds its pages, as `./play` has it.
    void StartTheServersPages() {
        _pages.emplace();
        setenv("CORVEL_SDK_HOST", _pages->Url().c_str(), /*replace=*/1);
    }

    /// Opens the settings and taps Help; answers the link that it opened.
    std::string TapHelp() {
        Tap("Settings");
        EXPECT_TRUE(Shows("/Help\""));
        Look("settings");
        const std::size_t opened = Links::Recorded().size();
        Tap("Help");
        EXPECT_EQ(Links::Recorded().size(), opened + 1);
        _game->Press(Key::Escape);
        _game->Wait(0.5f);
        return Links::Recorded().empty() ? std::string() : Links::Recorded().back();
    }

    HttpResponse Fetch(const std::string& url) {
        const Task<HttpResponse> answer = Http::GetAsync(url, 5.f);
        EXPECT_TRUE(_game->WaitUntil([&] { return answer.IsCompleted(); }));
        return answer.Result();
    }

    std::optional<Server::TestPages> _pages;
};

TEST_F(HelpJourney, HelpOpensTheServersPageInThePlayersLanguageAndTheCommunityStaysHidden) {
    OpenHome();
    Tap("Settings");
    EXPECT_FALSE(Shows("/Help\"")) << "with no server of its own, the game has no page to lead to";
    EXPECT_FALSE(Shows("/Community\""));
    _game->Press(Key::Escape);
    _game->Wait(0.5f);

    StartTheServersPages();
    const std::string link = TapHelp();
    EXPECT_EQ(link, _pages->Url() + "/help?lang=en");
    EXPECT_FALSE(Shows("/Community\"")) << "no community exists";
    const HttpResponse page = Fetch(link);
    ASSERT_TRUE(page.IsSuccess()) << page.Error;
    for (const char* part : {"<html lang=\"en\" dir=\"ltr\">", "<h1>Corvel help</h1>", "<h2>Controls</h2>",
                             "<h2>Your save</h2>", "~/.local/share/corvel", "<h2>Play with friends</h2>",
                             "<b>Settings</b>, <b>Server</b> shows the link of your game", "href=\"?lang=ar\""}) {
        EXPECT_NE(page.Body.find(part), std::string::npos) << part;
    }
    // Where the link is: the server that the game starts for itself prints nothing that the player sees.
    EXPECT_EQ(page.Body.find("prints a link"), std::string::npos);

    // In Arabic the page reads from the right, and names the buttons as the game does.
    Localization::SetCurrentLanguage("Arabic");
    _game->Wait(0.5f);
    const std::string arabic = TapHelp();
    EXPECT_EQ(arabic, _pages->Url() + "/help?lang=ar");
    const HttpResponse translated = Fetch(arabic);
    EXPECT_NE(translated.Body.find("<html lang=\"ar\" dir=\"rtl\">"), std::string::npos);
    EXPECT_NE(translated.Body.find("<b>الإعدادات</b>، <b>الخادم</b>"), std::string::npos) << "Settings, Server";
    EXPECT_EQ(translated.Body.find("HelpPage/"), std::string::npos) << "every text is there";
}

TEST_F(HelpJourney, TheLaunchersSupportShortcutGoesThroughTheGameToThePage) {
    OpenHome();
    StartTheServersPages();
    const auto set = ShortcutsService::BuildActiveSet();
    const auto support = std::ranges::find_if(set, [](const auto& shortcut) { return shortcut.id == "ReportBug"; });
    ASSERT_NE(support, set.end());
    // The server's address changes with each start, so the launcher keeps the game's own link.
    EXPECT_EQ(support->uri, std::string(BuildInfo::ApplicationId) + "://help");
    EXPECT_EQ(support->actionKind, "deeplink");

    IncomingLinks::Open(support->uri);
    _game->Wait(0.5f);
    ASSERT_FALSE(Links::Recorded().empty());
    EXPECT_EQ(Links::Recorded().back(), _pages->Url() + "/help?lang=en");
    EXPECT_TRUE(Fetch(Links::Recorded().back()).IsSuccess());
}

} // namespace
} // namespace Corvel
