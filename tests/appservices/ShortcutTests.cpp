#include "app/scenes/ServiceHost.h"
#include "appservices/TrackedEvents.h"
#include "appservices/shortcuts/IShortcutsPlatform.h"
#include "appservices/shortcuts/ShortcutRouter.h"
#include "appservices/shortcuts/ShortcutsConfig.h"
#include "appservices/shortcuts/ShortcutsService.h"
#include "chests/ChestsController.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/Json.h"
#include "engine/platform/Files.h"
#include "engine/text/Localization.h"
#include "features/FeatureTest.h"
#include "meta/home/config/SocialLinksConfig.h"
#include "sdk/QuorvinTallixBehaviour.h"

#include <fmt/format.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {
namespace {

/// A launcher that keeps each set it is handed, and fails while told to.
class RecordingLauncher final : public IShortcutsPlatform {
public:
    void SetShortcuts(std::span<const ShortcutDefinition> shortcuts) override {
        if (Fails) {
            throw std::runtime_error("the launcher is busy");
        }
        Sets.emplace_back(shortcuts.begin(), shortcuts.end());
    }

    std::vector<std::string> LastIds() const {
        std::vector<std::string> ids;
        for (const ShortcutDefinition& shortcut : Sets.back()) {
            ids.push_back(shortcut.id);
        }
        return ids;
    }

    std::vector<std::vector<ShortcutDefinition>> Sets;
    bool Fails = false;
};

class ShortcutTest : public FeatureTest {
protected:
    ShortcutTest() { VandorStorage::Initialize(); }

    void Launch(bool withChests = true) {
        DestroyImmediate(_services);
        _services = Scenes::Active().Root().CreateChild("Services", /*active=*/false);
        ServiceHost host(*_services, ServiceControllerIds::ProjectMain, ServiceLayers::Scene);
        if (withChests) {
            host.Assign(MakeRef<ChestsController>());
        }
        host.Assign(MakeRef<ShortcutRouter>());
        const auto shortcuts = MakeRef<ShortcutsService>();
        shortcuts->Construct(_launcher);
        host.Assign(shortcuts);
        _services->SetActive(true);
        RunFrames(2);
    }

    static void SetSupportLink(std::string link) {
        SocialLinksConfig links;
        links.SupportLink = std::move(link);
        Features().SocialLinksConfig.Initialize(links);
    }

    static ShortcutsService& Shortcuts() { return *ServiceController::Get<ShortcutsService>(); }
    static ShortcutRouter& Router() { return *ServiceController::Get<ShortcutRouter>(); }

    std::shared_ptr<RecordingLauncher> _launcher = std::make_shared<RecordingLauncher>();
    TrackedEvents _tracked;
    Handle<Node> _services;
};

TEST_F(ShortcutTest, TheSetFollowsTheSwitchesTheSupportLinkAndTheClaim) {
    struct Case {
        const char* Name;
        std::string SupportLink;
        bool FreeChest;
        bool Stay;
        bool Claimed;
        std::vector<std::string> Ids;
    };
    const std::vector<Case> cases{
        {"all", "https://support.example/corvel", true, true, false, {"FreeChest", "ReportBug", "Stay"}},
        {"no support link", "", true, true, false, {"FreeChest", "Stay"}},
        {"a blank support link", "   ", true, true, false, {"FreeChest", "Stay"}},
        {"claimed", "https://support.example/corvel", true, true, true, {"ReportBug", "Stay"}},
        {"switched off one by one", "", false, false, false, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        SetSupportLink(each.SupportLink);
        ShortcutsConfig config;
        config.FreeChestEnabled = each.FreeChest;
        config.StayEnabled = each.Stay;
        Features().ShortcutsConfig.Initialize(config);
        VandorStorage::SetBool(ShortcutsService::FreeChestClaimedKey, each.Claimed);
        std::vector<std::string> ids;
        for (const ShortcutDefinition& shortcut : ShortcutsService::BuildActiveSet()) {
            ids.push_back(shortcut.id);
        }
        EXPECT_EQ(ids, each.Ids);
    }
    ShortcutsConfig off;
    off.IsEnabled = false;
    Features().ShortcutsConfig.Initialize(off);
    EXPECT_TRUE(ShortcutsService::BuildActiveSet().empty());
}

TEST_F(ShortcutTest, TheLauncherGetsOneObjectWithTheSevenKeysInOrder) {
    SetSupportLink("https://support.example/corvel");
    const std::string json = ShortcutsPayload::ToJson(ShortcutsService::BuildActiveSet());
    const Json payload = Json::Parse(json);
    ASSERT_EQ(payload["shortcuts"].Size(), 3u);
    const Json& chest = payload["shortcuts"].At(0);
    EXPECT_EQ(chest["uri"].Dump(), R"("com.quorvin.corvel://freechest")");
    EXPECT_EQ(chest["actionKind"].Dump(), R"("deeplink")");
    EXPECT_EQ(chest["iconKey"].Dump(), R"("gift")");
    EXPECT_EQ(chest["title"].Dump(), R"("Get a free chest!")");
    EXPECT_EQ(payload["shortcuts"].At(1)["actionKind"].Dump(), R"("external")");
    EXPECT_EQ(payload["shortcuts"].At(2)["shortLabel"].Dump(), R"("Don't go!")");
    const std::vector<std::string> order{"id", "title", "subtitle", "shortLabel", "uri", "actionKind", "iconKey"};
    std::size_t at = 0;
    for (const std::string& key : order) {
        const std::size_t found = json.find("\"" + key + "\"", at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
}

TEST_F(ShortcutTest, ASetIsPushedOnceUntilItChangesAndAFailedPushIsTriedAgain) {
    Launch();
    ASSERT_EQ(_launcher->Sets.size(), 1u);
    EXPECT_EQ(_launcher->LastIds(), (std::vector<std::string>{"FreeChest", "Stay"}));

    Localization::Changed().Raise();
    Sdk::QuorvinTallixBehaviour::OnApplicationPauseEvent().Raise(true);
    EXPECT_EQ(_launcher->Sets.size(), 1u);

    _launcher->Fails = true;
    SetSupportLink("https://support.example/corvel");
    Shortcuts().PushActiveSet();
    EXPECT_TRUE(WasLogged("[Shortcuts] ShortcutsService.PushActiveSet failed: the launcher is busy"));
    EXPECT_EQ(_launcher->Sets.size(), 1u);
    _launcher->Fails = false;
    Sdk::QuorvinTallixBehaviour::OnApplicationPauseEvent().Raise(false);
    EXPECT_EQ(_launcher->Sets.size(), 1u);
    Sdk::QuorvinTallixBehaviour::OnApplicationPauseEvent().Raise(true);
    ASSERT_EQ(_launcher->Sets.size(), 2u);
    EXPECT_EQ(_launcher->LastIds(), (std::vector<std::string>{"FreeChest", "ReportBug", "Stay"}));
}

TEST_F(ShortcutTest, AFreeChestBeforeTheHomeScreenIsSavedWhenItShowsAndOnlyOnce) {
    Launch();
    Router().HandleFreeChest();
    EXPECT_TRUE(Router().IsFreeChestPending());
    EXPECT_FALSE(ShortcutsService::IsFreeChestClaimed());

    Router().OnHomeShown();
    EXPECT_FALSE(Router().IsFreeChestPending());
    EXPECT_TRUE(ShortcutsService::IsFreeChestClaimed());
    EXPECT_EQ(TrackedEvents::Count("shortcut_freechest"), 1);
    EXPECT_TRUE(TrackedEvents::Contains("Shortcuts free chest claimed"));
    EXPECT_EQ(_launcher->LastIds(), (std::vector<std::string>{"Stay"}));

    TrackedEvents::Lines().clear();
    Router().HandleFreeChest();
    Router().OnHomeShown();
    EXPECT_TRUE(TrackedEvents::Lines().empty());
}

TEST_F(ShortcutTest, WithoutTheChestsTheFreeChestStaysClaimable) {
    Launch(/*withChests=*/false);
    Router().OnHomeShown();
    Router().HandleFreeChest();
    EXPECT_TRUE(WasLogged("ShortcutRouter: ChestsController unavailable, dropping free chest route"));
    EXPECT_FALSE(ShortcutsService::IsFreeChestClaimed());
    EXPECT_TRUE(Router().IsFreeChestPending());
}

TEST_F(ShortcutTest, TheDesktopKeepsTheSetAndSetsADamagedOneAside) {
    DesktopShortcutsPlatform desktop;
    Files::Replace(DesktopShortcutsPlatform::Path(), "{\"shortcuts\": [");
    desktop.SetShortcuts(ShortcutsService::BuildActiveSet());
    EXPECT_TRUE(WasLogged("were damaged and are kept as"));
    const Json stored = Json::Parse(Files::Read(DesktopShortcutsPlatform::Path()));
    EXPECT_EQ(stored["shortcuts"].Size(), 2u);
    EXPECT_EQ(Files::List(DesktopShortcutsPlatform::Path().parent_path(), ".damaged").size(), 1u);
}

TEST(DesktopShortcuts, TheUsersEntryIsTheInstalledOneWithTheSetForItsActionsAndTheirTranslations) {
    const std::string installed =
        "[Desktop Entry]\nType=Application\nName=Corvel\nExec=/opt/bin/corvel %u\n"
        "Actions=FreeChest;Stay;\n\n[Desktop Action FreeChest]\nName=Get a free chest!\n"
        "Name[de]=Hol dir eine Gratistruhe!\nExec=/opt/bin/corvel com.quorvin.corvel://freechest\n"
        "\n[Desktop Action Stay]\nName=Stay with us!\nName[de]=Bleib bei uns!\n"
        "Exec=/opt/bin/corvel com.quorvin.corvel://stay\n";
    const std::vector<ShortcutDefinition> set = {
        {.id = "ReportBug",
         .title = "Share\nfeedback",
         .uri = "https://corvel.example/help?from=menu",
         .actionKind = "external"},
        {.id = "Stay", .title = "Stay with us!", .uri = "com.quorvin.corvel://stay", .actionKind = "deeplink"},
        // What a launcher would have to quote is not offered.
        {.id = "FreeChest", .title = "Free", .uri = "com.quorvin.corvel://free chest %f", .actionKind = "deeplink"},
    };
    EXPECT_EQ(DesktopShortcutsPlatform::EntryWithActions(installed, set, "/opt/bin/corvel"),
              "[Desktop Entry]\nType=Application\nName=Corvel\nExec=/opt/bin/corvel %u\nActions=ReportBug;Stay;\n"
              "\n[Desktop Action ReportBug]\nName=Sharefeedback\nExec=xdg-open https://corvel.example/help?from=menu\n"
              "\n[Desktop Action Stay]\nName=Stay with us!\nName[de]=Bleib bei uns!\n"
              "Exec=/opt/bin/corvel com.quorvin.corvel://stay\n");
    // A label that is not the installed one has no translations to keep.
    const std::vector<ShortcutDefinition> renamed = {
        {.id = "Stay", .title = "Don't go!", .uri = "com.quorvin.corvel://stay", .actionKind = "deeplink"}};
    EXPECT_EQ(DesktopShortcutsPlatform::EntryWithActions(installed, renamed, "/opt/bin/corvel"),
              "[Desktop Entry]\nType=Application\nName=Corvel\nExec=/opt/bin/corvel %u\nActions=Stay;\n"
              "\n[Desktop Action Stay]\nName=Don't go!\nExec=/opt/bin/corvel com.quorvin.corvel://stay\n");
    // An entry that starts the game through the shell starts it so for each action.
    const std::string throughShell = R"(sh -c "exec \\"\\$0\\" \\"\\$@\\"" /opt/bin/corvel)";
    EXPECT_EQ(DesktopShortcutsPlatform::EntryWithActions("[Desktop Entry]\nExec=" + throughShell + " %u\n",
                                                         std::span(set).subspan(1, 1), "/opt/bin/corvel"),
              "[Desktop Entry]\nExec=" + throughShell +
                  " %u\nActions=Stay;\n\n[Desktop Action Stay]\nName=Stay with us!\n" + "Exec=" + throughShell +
                  " com.quorvin.corvel://stay\n");
    // A claimed chest and a set without a support link leave no actions at all.
    EXPECT_EQ(DesktopShortcutsPlatform::EntryWithActions(installed, {}, "/opt/bin/corvel"),
              "[Desktop Entry]\nType=Application\nName=Corvel\nExec=/opt/bin/corvel %u\n");
}

/// An installed entry, as the install at that prefix writes it, with one action.
std::string EntryAt(std::string_view prefix) {
    return fmt::format("[Desktop Entry]\nName=Corvel\nExec={0}/libexec/corvel/start %u\nTryExec={0}/bin/corvel\n"
                       "Actions=Stay;\n\n[Desktop Action Stay]\nName=Stay with us!\n"
                       "Exec={0}/libexec/corvel/start com.quorvin.corvel://stay\n",
                       prefix);
}

// The user's copy of the entry hides every installed one: written by a game installed at one prefix, it went on
// starting that one after the game was installed at another, and started from there, until a set was pushed, which a
// start that ended early never did; and it named a program taken away since.
TEST(DesktopShortcuts, TheUsersEntryFollowsTheInstallThatStarts) {
    const std::string here = EntryAt("/opt/two");
    const std::vector<ShortcutDefinition> set = {
        {.id = "Stay", .title = "Stay with us!", .uri = "com.quorvin.corvel://stay", .actionKind = "deeplink"}};
    const std::string storedSet = ShortcutsPayload::ToJson(set);
    const std::string_view program = "/opt/two/bin/corvel";

    // This install's copy, with its set, stays as it is, whatever its actions.
    EXPECT_EQ(DesktopShortcutsPlatform::EntryFollowing(here, here, storedSet, program), std::nullopt);
    const std::string claimed = DesktopShortcutsPlatform::EntryWithActions(here, {}, program);
    EXPECT_EQ(DesktopShortcutsPlatform::EntryFollowing(claimed, here, storedSet, program), std::nullopt);

    // Another prefix's copy is written again for this one, with the stored set.
    EXPECT_EQ(DesktopShortcutsPlatform::EntryFollowing(EntryAt("/opt/one"), here, storedSet, program),
              DesktopShortcutsPlatform::EntryWithActions(here, set, program));
    EXPECT_EQ(
        DesktopShortcutsPlatform::EntryFollowing(EntryAt("/opt/one"), here, ShortcutsPayload::ToJson({}), program),
        claimed)
        << "a claimed chest stays claimed";
    // Without a whole set stored, the copy is the installed entry as it stands.
    for (const std::optional<std::string>& stored : {std::optional<std::string>(), std::optional<std::string>("{")}) {
        EXPECT_EQ(DesktopShortcutsPlatform::EntryFollowing(EntryAt("/opt/one"), here, stored, program), here);
    }
    // The same Exec with another TryExec looks for another program.
    std::string otherProgram = here;
    otherProgram.replace(otherProgram.find("TryExec=/opt/two"), 16, "TryExec=/opt/one");
    EXPECT_NE(DesktopShortcutsPlatform::EntryFollowing(otherProgram, here, storedSet, program), std::nullopt);
}

// A source install under /usr/local replaced by a package under /usr: the copy that named /usr/local went on hiding the
// package's entry, and its TryExec, gone, hid itself too, so the desktop's menu had no game at all. An install that
// the PATH finds is named so, and its copy starts whichever install the PATH finds next.
TEST(DesktopShortcuts, AnInstallThatThePathFindsIsStartedByNameSoThatItsCopyOutlivesAMoveToAnotherPrefix) {
    const std::string source = DesktopShortcutsPlatform::ByName(EntryAt("/usr/local"));
    EXPECT_EQ(source, "[Desktop Entry]\nName=Corvel\nExec=corvel --launch %u\nTryExec=corvel\nActions=Stay;\n\n"
                      "[Desktop Action Stay]\nName=Stay with us!\nExec=corvel --launch com.quorvin.corvel://stay\n");
    const std::vector<ShortcutDefinition> set = {
        {.id = "Stay", .title = "Stay with us!", .uri = "com.quorvin.corvel://stay", .actionKind = "deeplink"}};
    const std::string storedSet = ShortcutsPayload::ToJson(set);
    const std::string copy = DesktopShortcutsPlatform::EntryWithActions(source, {}, "/usr/local/bin/corvel");
    EXPECT_EQ(copy, "[Desktop Entry]\nName=Corvel\nExec=corvel --launch %u\nTryExec=corvel\n");
    // The package, found by name as well, finds its copy its own.
    const std::string package = DesktopShortcutsPlatform::ByName(EntryAt("/usr"));
    EXPECT_EQ(DesktopShortcutsPlatform::EntryFollowing(copy, package, storedSet, "/usr/bin/corvel"), std::nullopt);
    // An install that the PATH does not find names itself in full.
    EXPECT_EQ(DesktopShortcutsPlatform::EntryFollowing(copy, EntryAt("/opt/games"), storedSet, "/opt/games/bin/corvel"),
              DesktopShortcutsPlatform::EntryWithActions(EntryAt("/opt/games"), set, "/opt/games/bin/corvel"));
    // A build tree has no launcher to start.
    EXPECT_FALSE(DesktopShortcutsPlatform::InstalledStart());
}

} // namespace
} // namespace Corvel
