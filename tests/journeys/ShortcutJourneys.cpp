#include "appservices/shortcuts/IShortcutsPlatform.h"
#include "appservices/shortcuts/ShortcutsService.h"
#include "chests/ChestsController.h"
#include "engine/data/Json.h"
#include "engine/data/Preferences.h"
#include "engine/platform/Files.h"
#include "engine/platform/IncomingLinks.h"
#include "engine/runtime/Log.h"
#include "journeys/HomeJourney.h"
#include "utils/BuildInfo.h"

namespace Corvel {
namespace {

class ShortcutJourney : public HomeJourney {
protected:
    ~ShortcutJourney() override { IncomingLinks::SetLaunchLink(""); }

    static std::vector<std::string> LauncherIds() {
        std::vector<std::string> ids;
        const Json payload = Json::Parse(Files::Read(DesktopShortcutsPlatform::Path()));
        for (const Json& shortcut : payload["shortcuts"].Items()) {
            ids.push_back(shortcut["id"].AsString());
        }
        return ids;
    }
};

TEST_F(ShortcutJourney, TheFreeChestShortcutPaysOnceAtHomeAndLeavesTheLauncher) {
    IncomingLinks::SetLaunchLink(std::string(BuildInfo::ApplicationId) + "://freechest");
    OpenHome();
    EXPECT_TRUE(ShortcutsService::IsFreeChestClaimed());
    EXPECT_EQ(LauncherIds(), std::vector<std::string>{"Stay"});
    // The chest is shown now, not only on some later start.
    EXPECT_TRUE(_game->WaitUntil([] { return CurrentPopup() == "PowersChestPopupView"; }, 5.f)) << CurrentPopup();
    EXPECT_EQ(Json::Parse(Preferences::GetString(ChestsController::PendingKey)).Size(), 1u);

    // The launcher may still offer it for a moment: a second tap does nothing.
    IncomingLinks::Open(std::string(BuildInfo::ApplicationId) + "://FreeChest");
    _game->Wait(0.5f);
    EXPECT_EQ(LauncherIds(), std::vector<std::string>{"Stay"});
}

/// A link comes from outside: one that is not a link at all is ignored, and its text, which may carry control
/// characters or a friend's token, never reaches the log.
TEST_F(ShortcutJourney, AGarbledLinkIsIgnoredAndItsTextIsNotLogged) {
    OpenHome();
    std::string logged;
    const Log::Listener listener([&](LogType, std::string_view message) { logged += message; });
    IncomingLinks::Open("\x1b[2J\rnot a link\ntoken=friends-secret");
    _game->Wait(0.5f);
    EXPECT_EQ(logged.find("friends-secret"), std::string::npos) << logged;
    EXPECT_EQ(logged.find('\x1b'), std::string::npos);
    EXPECT_EQ(CurrentPopup(), "");
}

TEST_F(ShortcutJourney, ANewPlayerIsOfferedTheFreeChestAndTheStay) {
    OpenHome();
    EXPECT_FALSE(ShortcutsService::IsFreeChestClaimed());
    EXPECT_EQ(LauncherIds(), (std::vector<std::string>{"FreeChest", "Stay"}));
}

} // namespace
} // namespace Corvel
