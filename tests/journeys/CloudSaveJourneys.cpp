#include "backend/client/package/NakamaApiService.h"
#include "backend/services/CorvelNakamaPackage.h"
#include "backend/services/CorvelStorageService.h"
#include "characters/CharactersManager.h"
#include "characters/model/CharacterModel.h"
#include "cloudsave/DataManager.h"
#include "cloudsave/DataSavingController.h"
#include "cloudsave/DataSavingMergeAccountsView.h"
#include "cloudsave/data/ServerDatas.h"
#include "core/storage/VandorStorage.h"
#include "core/time/TrustedTime.h"
#include "economy/CurrenciesController.h"
#include "engine/data/Json.h"
#include "engine/data/Preferences.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/net/Reachability.h"
#include "engine/platform/window/Gamepads.h"
#include "engine/scene/Scenes.h"
#include "flow/GameReloader.h"
#include "gameplay/match/PlayerDataModel.h"
#include "journeys/BackendJourney.h"
#include "journeys/PadKeys.h"
#include "meta/home/signin/EmailSignInPopupView.h"
#include "meta/missions/MissionDayModel.h"
#include "meta/missions/MissionInstanceModel.h"
#include "meta/missions/MissionsStateModel.h"
#include "meta/missions/MissionsV2Manager.h"
#include "meta/missions/WeeklyMissionsController.h"
#include "meta/missions/daily/V2Achievement.h"
#include "meta/missions/weekly/MissionsScreenView.h"
#include "meta/world/ProfileController.h"
#include "meta/world/WorldCountryController.h"
#include "meta/world/WorldSimulationController.h"
#include "sdk/ads/Placement.h"
#include "sdk/core/services/QuorvinTallixServices.h"
#include "server/support/BusyServer.h"
#include "skins/SkinController.h"
#include "skins/outfits/CharacterOutfitsServerData.h"
#include "skins/outfits/SkinOutfitData.h"
#include "ui/framework/UIController.h"
#include "ui/kit/parts/PadKeyboard.h"
#include "ui/motion/Rotators.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Corvel {
namespace {

constexpr const char* Address = "odile@corvel.test";

class CloudSaveJourney : public BackendJourney {
protected:
    void SetUp() override {
        ConfigureVariant("cloud-save");
        OpenHome();
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady(); }));
    }

    static DataSavingController& CloudSave() { return *ServiceController::Get<DataSavingController>(); }

    /// Through the sign-in popup, as a player does: the address (and a password), then the code read from the mail,
    /// where one is asked for.
    void SignInFromTheProfile(std::string_view password = {}, bool isCodeAsked = true) {
        OpenTheSignIn();
        // The popup remembers the address that this computer signed in with last, and waits for the password then.
        if (!Shows(Address)) {
            _game->Type(Address);
            _game->Press(Key::Tab);
            _game->Wait(0.1f);
        }
        _game->Type(password);
        _game->Press(Key::Enter);
        if (isCodeAsked) {
            TypeTheMailedCode();
        }
    }

    /// From the profile, with the first field ready for typing.
    void OpenTheSignIn() {
        if (CurrentPopup() != "PlayerProfilePopupView") {
            Tap("Profile");
        }
        Tap("SignIn");
        ASSERT_TRUE(Reaches("Send code"));
        _game->Wait(0.1f);
    }

    /// Waits for the question for a code, reads the mail that the server has just sent and answers it.
    void TypeTheMailedCode() {
        ASSERT_TRUE(Reaches("We sent a code to odile@corvel.test.", 20.f));
        _game->Wait(0.1f);
        _game->Type(_server.EmailCode(Address));
        _game->Press(Key::Enter);
    }

    /// The backend's copy of the save, by record.
    std::vector<Backend::CorvelStorageObject> BackendSave() {
        const auto storage = Backend::CorvelNakamaPackage::TryGet<Backend::CorvelStorageService>();
        const Task<std::vector<Backend::CorvelStorageObject>> read =
            storage->ReadObjectsAsync("PlayerData", {"CurrencyServerData", "SkinsServerData"}, Session().UserId(), {});
        EXPECT_TRUE(_game->WaitUntil([&] { return read.IsCompleted(); }));
        return read.Result();
    }

    /// Plays on until the server holds the records that a sign-in sends up together.
    bool SaveReachesTheServer() {
        constexpr float Step = 0.25f;
        for (float waited = 0.f; waited < 20.f && BackendSave().size() < 2u; waited += Step) {
            _game->Wait(Step);
        }
        return BackendSave().size() == 2u;
    }

    std::string ReachTheMergeQuestion(std::string_view password = {});

    /// Stops the server and takes its port with one that takes connections and never answers, until the answer is
    /// closed.
    int SilenceTheServer() {
        const int port = std::stoi(_server.Url().substr(_server.Url().rfind(':') + 1));
        _server.Stop();
        const int silent = socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt(silent, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
        EXPECT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(silent, 16), 0);
        return silent;
    }

    /// Whether the session stands, as another user than the one given; false while the game starts again.
    static bool IsSignedInAsAnotherThan(const std::string& user) {
        const auto session = ServiceController::TryGet<NakamaService>();
        return session && session->IsReady() && !session->UserId().empty() && session->UserId() != user;
    }

    /// The sign-out that the player confirms: the game starts again, as this computer's own device, at home.
    void ConfirmTheSignOutAndStartAgain(bool isServerThere = true) {
        const Handle<NakamaService> before = Session();
        Tap("SignOut");
        Tap("Confirm");
        ASSERT_TRUE(_game->WaitUntil([&] { return !before && ServiceController::TryGet<NakamaService>(); }, 30.f));
        ASSERT_TRUE(_game->WaitUntil(
            [&] {
                return (Session().IsReady() || !isServerThere) &&
                       (CloudSave().IsReady() || CloudSave().IsUnavailable());
            },
            30.f));
        _game->Wait(2.f);
    }

    void Restart() {
        const Handle<NakamaService> before = Session();
        GameReloader::ReloadGame();
        ASSERT_TRUE(_game->WaitUntil([&] { return !before && ServiceController::TryGet<NakamaService>(); }));
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady() && CloudSave().IsReady(); }));
        // Home again.
        _game->Wait(2.f);
    }
};

TEST_F(CloudSaveJourney, ASignedInPlayersGemsGoUpAndComeBackAfterTheStoreLostThem) {
    CurrenciesController::AddCurrency(Currency::GE, 40, Placement::debug);
    const std::int64_t gems = Gems();
    SignInFromTheProfile();
    ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsLoggedIn(); }));
    _game->Wait(1.f);
    Look("signed-in");
    EXPECT_EQ(BackendSave().size(), 2u) << "every record goes up at the sign-in";

    VandorStorage::DeleteKey("Currency.GE");
    Restart();
    EXPECT_EQ(VandorStorage::GetString("Currency.GE"), std::to_string(gems));
}

/// The driver's clock stands while the game waits on the network: the cloud is seen in the frame that sends the
/// request.
TEST_F(CloudSaveJourney, WhileTheServerWorksOnTheSignInACloudTurns) {
    OpenTheSignIn();
    _game->Type(Address);
    const int silent = SilenceTheServer();
    // Down alone: the frame that sends the request ends before the driver waits for its answer.
    Input::PostKey(Key::Enter, /*down=*/true);
    _game->Wait(Driver::FrameSeconds);
    ASSERT_TRUE(Shows("Just a moment..."));
    const auto spinners = Scenes::FindAll<LoadingRotation>();
    const auto turning =
        std::ranges::find_if(spinners, [](const auto& spinner) { return spinner->Owner().Name() == "Spinner"; });
    ASSERT_NE(turning, spinners.end());
    const Handle<Node> spinner = (*turning)->Owner();
    EXPECT_TRUE(spinner->ActiveInHierarchy());
    Look("working");
    Input::PostKey(Key::Enter, /*down=*/false);
    close(silent);
    _server.Start();
    EXPECT_TRUE(Reaches("Send code", 30.f));
    EXPECT_FALSE(spinner->ActiveInHierarchy()) << "it goes with the wait";
}

TEST_F(CloudSaveJourney, TheClickThatTakesAFieldLeavesTheCaretAfterTheTextItKeeps) {
    OpenTheSignIn();
    _game->Type(Address);
    _game->Press(Key::Tab);
    _game->Wait(0.1f);
    // Back in the address by a click on its middle, which lies inside the address: typing goes on after it.
    Tap("Address");
    _game->Type(".org");
    _game->Wait(0.1f);
    EXPECT_TRUE(Shows(std::string(Address) + ".org")) << _game->Ui().Dump();
}

TEST_F(CloudSaveJourney, APadAloneSignsInByEMailOnThePadsKeyboard) {
    OpenTheSignIn();
    // The address's field is ready for typing; the pad's first press raises its keyboard.
    _game->Press(PadButton::Down);
    _game->Wait(0.3f);
    ASSERT_TRUE(Kit::PadKeyboard::Showing());
    TypeOnPadKeys(*_game, Address);
    PressPadKey(*_game, "Done");
    ASSERT_TRUE(Reaches("We sent a code to odile@corvel.test.", 20.f));
    _game->Wait(0.3f);
    ASSERT_TRUE(Kit::PadKeyboard::Showing()) << "the code's field takes the typing, on the keys again";
    TypeOnPadKeys(*_game, _server.EmailCode(Address));
    Look("pad-code");
    PressPadKey(*_game, "Done");
    ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsLoggedIn(); }));
    EXPECT_TRUE(Reaches("Signed in as odile@corvel.test"));
    EXPECT_FALSE(Kit::PadKeyboard::Showing());
}

TEST_F(CloudSaveJourney, AMistypedCodeIsAskedForAgainAndSigningOutLeavesTheProgressHere) {
    // The address page's button: it mails a code, or with a password signs in with it.
    const auto sendText = [this] {
        for (const Json& button : _game->Ui()["buttons"].Items()) {
            if (button["path"].AsString().ends_with("/Send")) {
                return button["text"].AsString();
            }
        }
        return std::string();
    };
    OpenTheSignIn();
    EXPECT_EQ(sendText(), "Send code");
    _game->Type("not an address");
    _game->Press(Key::Enter);
    EXPECT_TRUE(Reaches("That doesn't look like an e-mail address."));
    // A refusal used to stay under the fields after they were mended, until the next press: it goes once the field
    // that it was about changes, and the hint is back.
    const auto isRefusalGone = [this](std::string_view refusal, std::string_view hint) {
        _game->Wait(0.1f);
        return !Shows(refusal) && Shows(hint);
    };
    _game->Press(Key::Backspace);
    EXPECT_TRUE(isRefusalGone("That doesn't look like", "We'll mail you a code.")) << _game->Ui().Dump();
    for (int i = 0; i < 13; ++i) {
        _game->Press(Key::Backspace);
    }
    _game->Type(Address);
    _game->Press(Key::Tab);
    _game->Wait(0.1f);
    _game->Type("short");
    EXPECT_EQ(sendText(), "Sign in");
    Look("with-password");
    _game->Press(Key::Enter);
    EXPECT_TRUE(Reaches("A password needs at least 8 characters."));
    for (int i = 0; i < 5; ++i) {
        _game->Press(Key::Backspace);
    }
    EXPECT_TRUE(isRefusalGone("A password needs", "We'll mail you a code.")) << _game->Ui().Dump();
    EXPECT_EQ(sendText(), "Send code");
    _game->Press(Key::Enter);
    ASSERT_TRUE(Reaches("We sent a code to odile@corvel.test.", 20.f));
    const std::string code = _server.EmailCode(Address);
    _game->Wait(0.1f);
    _game->Type(code == "000000" ? "111111" : "000000");
    _game->Press(Key::Enter);
    EXPECT_TRUE(Reaches("That code is wrong or has expired.", 20.f));
    Look("wrong-code");
    _game->Type(code.substr(0, 1));
    EXPECT_TRUE(isRefusalGone("That code is wrong", "Type the code from the mail.")) << _game->Ui().Dump();
    Look("wrong-code-mended");
    _game->Type(code.substr(1));
    _game->Press(Key::Enter);
    ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsLoggedIn(); }));
    EXPECT_TRUE(Reaches("Signed in as odile@corvel.test"));
    EXPECT_EQ(_game->State()["errors"], 0) << "a mistyped code is the player's to mend, not a fault";

    const std::string gems = VandorStorage::GetString("Currency.GE");
    ConfirmTheSignOutAndStartAgain();
    EXPECT_FALSE(CloudSave().IsLoggedIn());
    EXPECT_EQ(VandorStorage::GetString("Currency.GE"), gems);
    EXPECT_FALSE(Preferences::HasKey(EmailSignInPopupView::AddressKey));
    // Escape closes the popup, even while the player types.
    OpenTheSignIn();
    EXPECT_FALSE(Shows(Address)) << "signed out, the popup forgets the address";
    _game->Press(Key::Escape);
    _game->Wait(1.f);
    EXPECT_EQ(CurrentPopup(), "PlayerProfilePopupView");
}

TEST_F(CloudSaveJourney, FiveWrongCodesEndTheTriesWithAMessageToWait) {
    OpenTheSignIn();
    _game->Type(Address);
    _game->Press(Key::Enter);
    ASSERT_TRUE(Reaches("We sent a code to odile@corvel.test.", 20.f));
    const std::string wrong = _server.EmailCode(Address) == "000000" ? "111111" : "000000";
    for (int attempt = 0; attempt < 5; ++attempt) {
        _game->Wait(0.2f);
        _game->Type(wrong);
        _game->Press(Key::Enter);
        _game->Wait(0.5f);
    }
    EXPECT_TRUE(Reaches("Too many tries. Wait a few minutes and try again.", 20.f));
    EXPECT_TRUE(Shows("Send code")) << "the player is back at the address, to try again later";
    EXPECT_FALSE(CloudSave().IsLoggedIn());
    EXPECT_EQ(_game->State()["errors"], 0);
}

TEST_F(CloudSaveJourney, FiveWrongPasswordsSayToWaitAndAMailedCodeStillSignsIn) {
    SignInFromTheProfile("long-enough-secret");
    ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsLoggedIn(); }));
    const std::string owner = Session().UserId();
    ConfirmTheSignOutAndStartAgain();

    for (int attempt = 0; attempt < 5; ++attempt) {
        SignInFromTheProfile(fmt::format("wrong-secret-{}", attempt), /*isCodeAsked=*/false);
        EXPECT_TRUE(Reaches(attempt < 4 ? "Wrong password. Try again, or leave it empty to get a code."
                                        : "Too many tries. Wait a few minutes and try again.",
                            20.f))
            << attempt;
        if (attempt < 4) {
            _game->Press(Key::Escape);
            _game->Wait(1.f);
        }
    }
    Look("password-tries-used-up");
    _game->Press(Key::Escape);
    _game->Wait(1.f);
    EXPECT_FALSE(CloudSave().IsLoggedIn());
    // The guesses slow the password alone: the owner's mailed code still signs in.
    SignInFromTheProfile();
    EXPECT_TRUE(_game->WaitUntil(
        [&] { return Shows("Choose your progress") || (CloudSave().IsLoggedIn() && Session().UserId() == owner); },
        60.f));
    EXPECT_EQ(_game->State()["errors"], 0) << "a slowed sign-in is the player's to wait out, not a fault";
}

TEST_F(CloudSaveJourney, ABusyServerIsSaidToBeBusyAndTheSameSignInWorksOnceItIsNot) {
    SignInFromTheProfile("long-enough-secret");
    ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsLoggedIn(); }));
    ConfirmTheSignOutAndStartAgain();

    constexpr const char* Busy = "The server is busy. Try again in a moment.";
    {
        // Players on the same network hold every try that it may have waiting for a hash of a password.
        const Server::BusyServer busy(_server);
        // Each hash that the others free is taken again at once, but the sign-in may still find one free: a wrong
        // password, so that it then tries again.
        bool isBusy = false;
        for (int attempt = 0; attempt < 4 && !isBusy; ++attempt) {
            SignInFromTheProfile(fmt::format("not-the-secret-{}", attempt), /*isCodeAsked=*/false);
            ASSERT_TRUE(_game->WaitUntil(
                [&] { return Shows(Busy) || Shows("Wrong password. Try again, or leave it empty to get a code."); },
                30.f));
            isBusy = Shows(Busy);
            if (!isBusy) {
                _game->Press(Key::Escape);
                _game->Wait(1.f);
            }
        }
        ASSERT_TRUE(isBusy);
        Look("server-busy");
        EXPECT_FALSE(CloudSave().IsLoggedIn());
        EXPECT_TRUE(Reachability::IsOnline()) << "a busy server is there: the game does not go offline for it";
        _game->Press(Key::Escape);
        _game->Wait(1.f);
    }
    // The same password, once the others have gone: the game asks which progress to keep, or signs in.
    SignInFromTheProfile("long-enough-secret", /*isCodeAsked=*/false);
    EXPECT_TRUE(_game->WaitUntil([&] { return Shows("Choose your progress") || CloudSave().IsLoggedIn(); }, 30.f));
    EXPECT_EQ(_game->State()["errors"], 0) << "a busy server is no fault of the game's";
}

TEST_F(CloudSaveJourney, ARelayThatTakesNoMailIsSaidSoAndTheGameStaysOnline) {
    // The server's relay is a port where nothing listens.
    const auto settings = _server.DataFolder() / "server.conf";
    const std::string own = (std::stringstream() << std::ifstream(settings).rdbuf()).str();
    _server.Stop();
    std::ofstream(settings, std::ios::app) << "smtp_url=smtp://127.0.0.1:1\nsmtp_from=codes@corvel.test\n";
    _server.Start();
    OpenTheSignIn();
    _game->Type(Address);
    _game->Press(Key::Enter);
    EXPECT_TRUE(Reaches("The code couldn't be mailed. Try again later.", 30.f));
    EXPECT_TRUE(Shows("Send code")) << "the address stays, to send again";
    Look("code-not-mailed");
    EXPECT_TRUE(Reachability::IsOnline()) << "the server answered: the game does not go offline for its relay";
    EXPECT_EQ(_game->State()["errors"], 0) << "a relay that fails is no fault of the game's";

    // Once the host has mended it, the same address is sent its code.
    _server.Stop();
    std::ofstream(settings, std::ios::trunc) << own;
    _server.Start();
    Tap("Send");
    EXPECT_TRUE(Reaches("We sent a code to odile@corvel.test.", 30.f));
}

TEST_F(CloudSaveJourney, AServerThatStopsBeforeTheCodeIsSaidSoAndTheNextTryWorksOnceItIsBack) {
    OpenTheSignIn();
    _game->Type(Address);
    _game->Press(Key::Enter);
    ASSERT_TRUE(Reaches("We sent a code to odile@corvel.test.", 20.f));
    const std::string lost = _server.EmailCode(Address);
    _server.Stop();
    _game->Wait(0.1f);
    _game->Type(lost);
    _game->Press(Key::Enter);
    EXPECT_TRUE(Reaches("The server didn't answer. Try again once it's back.", 30.f));
    EXPECT_TRUE(Shows("Send code")) << "the address stays, to send again";
    Look("server-stopped");
    EXPECT_FALSE(CloudSave().IsLoggedIn());
    EXPECT_EQ(_game->State()["errors"], 0) << "a server that went away is no fault of the game's";

    _server.Start();
    _game->Press(Key::Enter);
    TypeTheMailedCode();
    ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsLoggedIn(); }, 30.f));
    EXPECT_TRUE(Reaches("Signed in as odile@corvel.test"));
    EXPECT_EQ(_game->State()["errors"], 0);
}

TEST_F(CloudSaveJourney, ASignedInGameThatLosesItsServerStartsAgainAndSignsOutWithoutAFault) {
    SignInFromTheProfile();
    ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsLoggedIn(); }));
    _game->Wait(1.f);
    Tap("Close");
    Tap("Close");
    _server.Stop();
    // The soft restart, with the stored e-mail sign-in and no server to load from.
    const Handle<NakamaService> before = Session();
    GameReloader::ReloadGame();
    ASSERT_TRUE(_game->WaitUntil([&] { return !before && ServiceController::TryGet<NakamaService>(); }));
    ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsReady() || CloudSave().IsUnavailable(); }, 30.f));
    _game->Wait(5.f);
    EXPECT_TRUE(CloudSave().IsLoggedIn()) << "the sign-in outlasts the server's absence";

    Tap("Settings");
    Tap("Account");
    EXPECT_TRUE(Reaches("Signed in as odile@corvel.test"));
    // The session outlived the restart, so the game cannot know yet that the server is gone; it starts again offline.
    ConfirmTheSignOutAndStartAgain(/*isServerThere=*/false);
    Look("signed-out-offline");
    EXPECT_FALSE(CloudSave().IsLoggedIn());
    _game->Wait(5.f);
    EXPECT_EQ(_game->State()["errors"], 0) << "playing on without the server is ordinary play";
}

TEST_F(CloudSaveJourney, AnotherAddressSignedInAfterASignOutHasAnAccountOfItsOwn) {
    CurrenciesController::AddCurrency(Currency::GE, 40, Placement::debug);
    SignInFromTheProfile();
    ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsLoggedIn(); }));
    ASSERT_TRUE(SaveReachesTheServer());
    const std::string first = Session().UserId();
    ConfirmTheSignOutAndStartAgain();
    EXPECT_NE(Session().UserId(), first)
        << "the computer left the account: the next address signed in here would take the place of its own";

    constexpr const char* Other = "paul@corvel.test";
    OpenTheSignIn();
    _game->Type(Other);
    _game->Press(Key::Enter);
    ASSERT_TRUE(Reaches("We sent a code to paul@corvel.test.", 20.f));
    _game->Wait(0.1f);
    _game->Type(_server.EmailCode(Other));
    _game->Press(Key::Enter);
    ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsLoggedIn(); }, 30.f));
    EXPECT_TRUE(Reaches("Signed in as paul@corvel.test"));
    EXPECT_NE(Session().UserId(), first);
    EXPECT_FALSE(Shows("Choose your progress")) << "a new address has no account yet";
    EXPECT_TRUE(SaveReachesTheServer()) << "the new account keeps the progress of this computer";

    // Signed out from the profile this time, the popup forgets the address too.
    Tap("Close");
    const std::string second = Session().UserId();
    ConfirmTheSignOutAndStartAgain();
    EXPECT_NE(Session().UserId(), second);
    OpenTheSignIn();
    EXPECT_FALSE(Shows(Other)) << "signed out, the popup forgets the address";
    _game->Type(Address);
    _game->Press(Key::Enter);
    TypeTheMailedCode();
    EXPECT_TRUE(Reaches("Choose your progress", 60.f));
    EXPECT_EQ(_game->State()["errors"], 0);
}

/// A game whose server is not there when it starts.
class OfflineSignInJourney : public CloudSaveJourney {
protected:
    void SetUp() override {
        ConfigureVariant("cloud-save");
        _server.Stop();
        OpenHome();
    }
};

TEST_F(OfflineSignInJourney, TheSignInSaysTheGamePlaysOfflineAndOpensOnceTheServerIsBack) {
    Tap("Profile");
    Tap("SignIn");
    EXPECT_TRUE(Reaches("The game can't reach its server, so you're playing offline.", 20.f));
    EXPECT_TRUE(Shows("Playing offline"));
    EXPECT_FALSE(Shows("Send code")) << "nothing is asked for that could not be sent";
    Look("offline");
    _game->Wait(20.f);
    EXPECT_EQ(_game->State()["errors"], 0) << "playing offline is ordinary play";

    _server.Start();
    ASSERT_TRUE(Reaches("Send code", 30.f)) << "the popup follows the server back, with no restart";
    _game->Wait(0.1f);
    _game->Type(Address);
    _game->Press(Key::Enter);
    TypeTheMailedCode();
    ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsLoggedIn(); }, 30.f));
    EXPECT_EQ(_game->State()["errors"], 0);
}

/// Links the address to a first account with a save, then starts over as a new account on this device and signs in with
/// the same address. Answers the first account's id.
std::string CloudSaveJourney::ReachTheMergeQuestion(std::string_view password) {
    CurrenciesController::AddCurrency(Currency::GE, 40, Placement::debug);
    SignInFromTheProfile(password);
    EXPECT_TRUE(_game->WaitUntil([] { return CloudSave().IsLoggedIn(); }));
    // The question is asked only of an account that holds a save. The sign-in's upload must reach the server first:
    // the logouts below end the session that it would still be on its way with, and leave the account with nothing.
    EXPECT_TRUE(SaveReachesTheServer());
    const std::string first = Session().UserId();
    // Signed out, the computer leaves the account and starts again as a device of its own.
    const Handle<NakamaService> before = Session();
    CloudSave().Logout().Forget();
    EXPECT_TRUE(_game->WaitUntil([&] { return !before && ServiceController::TryGet<NakamaService>(); }, 30.f));
    EXPECT_TRUE(_game->WaitUntil([] { return Session().IsReady() && CloudSave().IsReady(); }, 30.f));
    _game->Wait(2.f);
    EXPECT_NE(Session().UserId(), first);
    VandorStorage::SetString("Currency.GE", "5");

    // With the password the owner proves the address at once; without it, by a code mailed for signing in.
    SignInFromTheProfile(password, /*isCodeAsked=*/password.empty());
    // The question waits for the other account's save, which a busy machine's server may take a while to hand over.
    EXPECT_TRUE(Reaches("Choose your progress", 60.f));
    // The overlay of the sign-in fades out first.
    _game->Wait(1.f);
    return first;
}

TEST_F(CloudSaveJourney, KeepingThisDevicesProgressSignsInAndUploadsIt) {
    ReachTheMergeQuestion();
    Look("merge");
    ExpectTheDeclineInItsPanel(ServiceController::Get<UIController>()->CurrentPopup()->Owner(),
                               "Content/MergeAccounts/Panel/Decline");
    const std::string mine = Session().UserId();
    Tap("KeepCurrent");
    EXPECT_TRUE(_game->WaitUntil([] { return CloudSave().IsLoggedIn(); }, 20.f));
    EXPECT_TRUE(Reaches("Signed in as odile@corvel.test"));
    EXPECT_EQ(VandorStorage::GetString("Currency.GE"), "5");
}

TEST_F(CloudSaveJourney, NotNowKeepsThisComputersProgressOutOfTheAccountAndIsNoFailure) {
    ReachTheMergeQuestion();
    const std::string mine = Session().UserId();
    Tap("Decline");
    EXPECT_TRUE(Reaches("Send code"));
    EXPECT_FALSE(Shows("Couldn't sign in. Try again later."));
    EXPECT_FALSE(CloudSave().IsLoggedIn());
    EXPECT_EQ(Session().UserId(), mine);
    EXPECT_EQ(VandorStorage::GetString("Currency.GE"), "5");
}

TEST_F(CloudSaveJourney, APasswordKeptWithTheAddressSignsInOnAnotherComputerWithoutACode) {
    const std::string first = ReachTheMergeQuestion("long-enough-secret");
    EXPECT_EQ(_server.Calls("/nakama.api.Nakama/AuthenticateEmailRequestCode"), 0)
        << "no code was mailed for signing in";
    Tap("SelectOther");
    ASSERT_TRUE(_game->WaitUntil([&] { return Session().IsReady() && Session().UserId() == first; }, 30.f));
    ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsReady(); }, 30.f));
    EXPECT_EQ(VandorStorage::GetString("Currency.GE"), "75");
}

TEST_F(CloudSaveJourney, TakingTheSavedAccountBringsItsProgressBackAfterARestart) {
    const std::string first = ReachTheMergeQuestion();
    Tap("SelectOther");
    ASSERT_TRUE(_game->WaitUntil([&] { return Session().IsReady() && Session().UserId() == first; }, 30.f));
    ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsReady(); }, 30.f));
    EXPECT_EQ(VandorStorage::GetString("Currency.GE"), "75");
    EXPECT_TRUE(CloudSave().IsLoggedIn());
}

TEST_F(CloudSaveJourney, DeletingTheAccountStartsTheGameAgainAsANewPlayer) {
    CurrenciesController::AddCurrency(Currency::GE, 40, Placement::debug);
    SignInFromTheProfile();
    ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsLoggedIn(); }));
    _game->Wait(1.f);
    const std::string deleted = Session().UserId();
    const std::string gems = VandorStorage::GetString("Currency.GE");
    const Handle<NakamaService> before = Session();
    Tap("Close");
    Tap("Delete");
    _game->Wait(1.f);
    Look("delete-question");
    Tap("Confirm");
    ASSERT_TRUE(_game->WaitUntil([&] { return !before && ServiceController::TryGet<NakamaService>(); }, 20.f));
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady() && CloudSave().IsReady(); }, 30.f));
    EXPECT_NE(Session().UserId(), deleted);
    EXPECT_FALSE(CloudSave().IsLoggedIn());
    // A new player may have been handed its starting gems by now, but not the old balance.
    EXPECT_NE(VandorStorage::GetString("Currency.GE"), gems) << "the store was wiped";
}

TEST_F(CloudSaveJourney, AChangeIsSavedAtTheEndOfItsFrameButNotDuringAMatch) {
    SignInFromTheProfile();
    ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsLoggedIn(); }));
    _game->Wait(1.f);
    const Ref<DataManager> data = CloudSave().GetDataManager();
    CurrenciesController::AddCurrency(Currency::GE, 3, Placement::debug);
    CurrenciesController::AddCurrency(Currency::CO, 3, Placement::debug);
    EXPECT_EQ(data->DataToSave().size(), 1u) << "two changes of one record, one save";
    _game->Wait(0.1f);
    EXPECT_TRUE(data->DataToSave().empty());

    Tap("Close");
    Tap("Close");
    PlayFromHome();
    CurrenciesController::AddCurrency(Currency::GE, 3, Placement::debug);
    _game->Wait(6.f);
    const bool isCurrencyPending = std::ranges::any_of(data->DataToSave(), [](const Ref<BaseServerData>& record) {
        return record->ClassName() == "CurrencyServerData";
    });
    EXPECT_TRUE(isCurrencyPending) << "nothing is written while a match runs";
}

/// A signed-in player who earns gems and then quits or signs out at once, on a save that outlives the game: the
/// sign-in's upload has just gone, so the backend's write throttle holds the gems back until then.
class CloudQuitJourney : public CloudSaveJourney {
protected:
    static constexpr const char* WriteCall = "/nakama.api.Storage/WriteStorageObjects";

    CloudQuitJourney() {
        // A run that was killed leaves its folder behind, and process ids come round again.
        std::filesystem::remove_all(_folder);
        SetSaveFolder(_folder / "save");
    }
    ~CloudQuitJourney() override {
        Stop();
        std::filesystem::remove_all(_folder);
    }

    void SetUp() override {
        CloudSaveJourney::SetUp();
        SignInFromTheProfile();
        ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsLoggedIn(); }));
        _game->Wait(1.f);
        CurrenciesController::AddCurrency(Currency::GE, 7, Placement::debug);
        _game->Wait(0.1f);
        _gems = VandorStorage::GetString("Currency.GE");
        ASSERT_NE(GemsOnTheServer(), _gems) << "the throttle holds the change back";
    }

    std::string GemsOnTheServer() {
        for (const Backend::CorvelStorageObject& record : BackendSave()) {
            if (record.Key == "CurrencyServerData") {
                return Json::Parse(record.Value).Find("GemsAmount")->AsString();
            }
        }
        return {};
    }

    /// Quits as the window does, and answers how long that took.
    double QuitSeconds() {
        const auto start = std::chrono::steady_clock::now();
        _game->Quit();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    /// From the signed-in page of the sign-in popup.
    void ConfirmTheSignOut() {
        Tap("SignOut");
        _game->Tap("Confirm");
    }

    /// The same player's next start, on this computer's save.
    void StartAgain() {
        OpenHome();
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady() && CloudSave().IsReady(); }, 30.f));
        _game->Wait(2.f);
    }

    const std::filesystem::path _folder =
        std::filesystem::temp_directory_path() / ("corvel-cloud-quit-" + std::to_string(getpid()));
    std::string _gems;
};

TEST_F(CloudQuitJourney, AChangeMadeJustBeforeTheQuitIsOnTheServerBeforeTheNextStart) {
    const int writes = _server.Calls(WriteCall);
    EXPECT_LT(QuitSeconds(), 1.0);
    EXPECT_EQ(_server.Calls(WriteCall), writes + 1) << "the quit sends the change";

    StartAgain();
    EXPECT_EQ(_server.Calls(WriteCall), writes + 1)
        << "the quit took in its answer: the next start has nothing to send";
    EXPECT_EQ(GemsOnTheServer(), _gems);
}

TEST_F(CloudQuitJourney, AChangeMadeWhileAWriteIsOnItsWayGoesAfterItAtTheQuit) {
    // The set-up's gems go with a periodic save once the throttle lets them, and then the throttle runs out again.
    const int before = _server.Calls(WriteCall);
    ASSERT_TRUE(_game->WaitUntil([&] { return _server.Calls(WriteCall) > before; }, 30.f));
    _game->Wait(15.f);
    // The end of the next frame sends these gems, and the answer is still to come when more are earned.
    const int writes = _server.Calls(WriteCall);
    CurrenciesController::AddCurrency(Currency::GE, 7, Placement::debug);
    _game->Wait(Driver::FrameSeconds);
    CurrenciesController::AddCurrency(Currency::GE, 7, Placement::debug);
    _gems = VandorStorage::GetString("Currency.GE");
    EXPECT_LT(QuitSeconds(), 1.0);
    EXPECT_EQ(_server.Calls(WriteCall), writes + 2);

    StartAgain();
    EXPECT_EQ(_server.Calls(WriteCall), writes + 2) << "the next start has nothing to send";
    EXPECT_EQ(GemsOnTheServer(), _gems);
}

TEST_F(CloudQuitJourney, AQuitWithTheServerAwayStaysQuickAndTheNextStartSendsTheChange) {
    _server.Stop();
    EXPECT_LT(QuitSeconds(), 1.0) << "a server that is gone refuses at once";
    _server.Start();
    StartAgain();
    EXPECT_EQ(GemsOnTheServer(), _gems) << "the next start sends what the quit could not";

    // A server that takes the connection and never answers. The start's own write has just gone, so the throttle holds
    // this change back again.
    CurrenciesController::AddCurrency(Currency::GE, 7, Placement::debug);
    _game->Wait(0.1f);
    _gems = VandorStorage::GetString("Currency.GE");
    const int silent = SilenceTheServer();
    const double seconds = QuitSeconds();
    close(silent);
    EXPECT_GT(seconds, 1.5) << "the quit gives its last write its time";
    EXPECT_LT(seconds, 3.0) << "and no more";

    _server.Start();
    StartAgain();
    EXPECT_EQ(GemsOnTheServer(), _gems) << "the next start sends what the quit could not";
}

TEST_F(CloudQuitJourney, ASignOutEndsOnlyOnceTheServerHasTheLastChange) {
    const int writes = _server.Calls(WriteCall);
    const std::string first = Session().UserId();
    const Handle<NakamaService> before = Session();
    ConfirmTheSignOut();
    ASSERT_TRUE(_game->WaitUntil([] { return !CloudSave().IsLoggedIn(); }, 20.f));
    EXPECT_EQ(_server.Calls(WriteCall), writes + 1) << "the server has answered the sign-out's last save";
    // The computer starts again on an account of its own.
    ASSERT_TRUE(_game->WaitUntil([&] { return !before && IsSignedInAsAnotherThan(first); }, 30.f));
    ASSERT_TRUE(_game->WaitUntil(
        [] { return ServiceController::TryGet<DataSavingController>() && CloudSave().IsReady(); }, 30.f));
    _game->Wait(2.f);
    EXPECT_EQ(_game->State()["errors"], 0);

    // A server that ended the session with the sign-out would take nothing from it after this: this one goes now.
    _server.Stop();
    _server.Start();
    // Taking the address's saved progress back brings the change.
    const std::string mine = Session().UserId();
    VandorStorage::SetString("Currency.GE", "5");
    SignInFromTheProfile();
    ASSERT_TRUE(Reaches("Choose your progress", 60.f));
    _game->Wait(1.f);
    Tap("SelectOther");
    ASSERT_TRUE(_game->WaitUntil([&] { return IsSignedInAsAnotherThan(mine); }, 30.f));
    EXPECT_EQ(Session().UserId(), first);
    ASSERT_TRUE(_game->WaitUntil(
        [] { return ServiceController::TryGet<DataSavingController>() && CloudSave().IsReady(); }, 30.f));
    EXPECT_EQ(VandorStorage::GetString("Currency.GE"), _gems) << "the account holds the last change";
    EXPECT_NE(mine, first);
}

TEST_F(CloudQuitJourney, ASignOutThatTheServerDoesNotAnswerEndsInSecondsAndTheNextSignInSendsTheChange) {
    const int silent = SilenceTheServer();
    ConfirmTheSignOut();
    // The driver's clock stands while the game waits on the network, so the machine's clock tells how long it took.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(_game->WaitUntil([] { return !CloudSave().IsLoggedIn(); }, 20.f));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(silent);
    EXPECT_GT(seconds, 4.0) << "the sign-out gives its last save its time";
    EXPECT_LT(seconds, 7.0) << "and no more";
    _game->Wait(1.f);
    Look("signed-out-unanswered");
    EXPECT_EQ(VandorStorage::GetString("Currency.GE"), _gems) << "the progress stays on this computer";

    _server.Start();
    _game->Quit();
    StartAgain();
    SignInFromTheProfile();
    ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsLoggedIn(); }, 30.f));
    EXPECT_TRUE(_game->WaitUntil([&] { return GemsOnTheServer() == _gems; }, 20.f))
        << "the next sign-in sends what the sign-out could not";
}

/// One player on two computers of one server, the first with its clock a day ahead of the server's.
class TwoComputersJourney : public CloudSaveJourney {
protected:
    TwoComputersJourney() { std::filesystem::remove_all(_folder); }
    ~TwoComputersJourney() override {
        Stop();
        std::filesystem::remove_all(_folder);
    }

    void SetUp() override { ConfigureVariant("cloud-save"); }

    /// Starts the game on one of the computers, whose clock stands that far ahead of the server's.
    void StartOn(std::string_view computer, TimeSpan clockAhead) {
        SetSaveFolder(_folder / computer);
        SetDate(DateTime::FromUnixSeconds(_server.Now()) + clockAhead);
        OpenHome();
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady() && CloudSave().IsReady(); }, 30.f));
        _game->Wait(2.f);
    }

    std::string GemsOnTheServer() {
        for (const Backend::CorvelStorageObject& record : BackendSave()) {
            if (record.Key == "CurrencyServerData") {
                return Json::Parse(record.Value).Find("GemsAmount")->AsString();
            }
        }
        return {};
    }

    const std::filesystem::path _folder =
        std::filesystem::temp_directory_path() / ("corvel-two-computers-" + std::to_string(getpid()));
};

TEST_F(TwoComputersJourney, GemsEarnedOnTheOtherComputerOutlastAClockThatRunsADayAhead) {
    const TimeSpan dayAhead = TimeSpan::FromDays(1);
    StartOn("ahead", dayAhead);
    CurrenciesController::AddCurrency(Currency::GE, 40, Placement::debug);
    SignInFromTheProfile();
    ASSERT_TRUE(_game->WaitUntil([] { return CloudSave().IsLoggedIn(); }));
    ASSERT_TRUE(SaveReachesTheServer());
    _game->Quit();

    // An hour later by the server, on the other computer, whose clock is right.
    _server.Advance(3600);
    StartOn("right", {});
    SignInFromTheProfile();
    ASSERT_TRUE(Reaches("Choose your progress", 60.f));
    _game->Wait(1.f);
    Tap("SelectOther");
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady() && CloudSave().IsReady(); }, 30.f));
    _game->Wait(2.f);
    CurrenciesController::AddCurrency(Currency::GE, 500, Placement::debug);
    const std::string gems = VandorStorage::GetString("Currency.GE");
    EXPECT_TRUE(_game->WaitUntil([&] { return GemsOnTheServer() == gems; }, 30.f));
    _game->Quit();

    // Back on the first an hour later still, its clock as far ahead.
    _server.Advance(3600);
    StartOn("ahead", dayAhead);
    EXPECT_EQ(VandorStorage::GetString("Currency.GE"), gems) << "the other computer's copy is the newer";
    _game->Wait(2.f);
    EXPECT_EQ(GemsOnTheServer(), gems) << "and the older is not written over it";
    Look("ahead-again");
}

/// The records as the cloud save reads them: what this device stores, and a newer copy from another.
class CloudMergeJourney : public HomeJourney {
protected:
    template <class T>
    static std::pair<Ref<T>, Ref<T>> OursAndTheirs() {
        const auto ours = MakeRef<T>();
        const auto theirs = MakeRef<T>();
        ours->InitFromMissingLocalRaw();
        theirs->InitFromMissingLocalRaw();
        theirs->LastUpdateTime = TrustedTime::Timestamp() + 100;
        return {ours, theirs};
    }

    template <class T>
    static void Merge(T& ours, const T& theirs) {
        ours.MergeWith(&theirs, /*isMergeAccounts=*/false);
        ours.AfterMerge();
    }
};

// The player's record carries the name alone, not whether it was chosen. A player who chose one and then reinstalled
// has it back from the cloud as their own, on the profile and in the match; a name made up for a player without one,
// or a language's word for such a player, comes back as no choice, shown in the language of the moment.
TEST_F(CloudMergeJourney, ANameChosenBeforeAReinstallComesBackFromTheCloudAsTheirOwn) {
    OpenHome();
    const std::string unchosen = PlayerDataModel::GetLocalizedDefaultUserName();
    for (const auto& [restored, chosen] :
         {std::pair{"Painter Joe", true}, std::pair{"Player04711", false}, std::pair{"Toi", false},
          std::pair{"\u200F\u0623\u0646\u062A", false}, std::pair{"Player Joe", true}}) {
        // What a reinstall leaves of the profile.
        PlayerDataModel& player = PlayerDataModel::Instance();
        player.DeleteKey(PlayerDataModel::PlayerNameKey);
        player.DeleteKey(PlayerDataModel::HasCustomNameKey);
        const auto [ours, theirs] = OursAndTheirs<PlayerServerData>();
        theirs->PlayerName.Value = restored;
        Merge(*ours, *theirs);
        EXPECT_EQ(player.LocalPlayerName(), restored);
        EXPECT_EQ(player.HasCustomName(), chosen) << restored;
        EXPECT_EQ(ServiceController::Get<ProfileController>()->GetPlayerName(), chosen ? restored : unchosen);
    }
    // A merge that leaves the name as it was leaves the choice too.
    const auto [ours, theirs] = OursAndTheirs<PlayerServerData>();
    theirs->PlayerName.Value = "Player Joe";
    PlayerDataModel::Instance().SetHasCustomName(false);
    Merge(*ours, *theirs);
    EXPECT_FALSE(PlayerDataModel::Instance().HasCustomName());
    PlayerDataModel::Instance().SetHasCustomName(true);

    PlayFromHome();
    _game->Wait(2.f);
    Look("restored-name");
    EXPECT_TRUE(Shows("\"text\":\"Player Joe\"")) << "the ranking's row calls the player by the restored name";
    EXPECT_FALSE(Shows(fmt::format("\"text\":\"{}\"", unchosen)));
}

TEST_F(CloudMergeJourney, CountriesTakenOnAnotherDeviceAreShownAndKeptByTheNextConquest) {
    OpenHome();
    WorldSimulationController& world = *ServiceController::Get<WorldSimulationController>();
    std::vector<std::string> free;
    for (const auto& country : ServiceController::Get<WorldCountryController>()->AllActiveCountries()) {
        if (!world.Owns(*country)) {
            free.push_back(country->code);
        }
    }
    ASSERT_GE(free.size(), 2u);
    const int owned = world.OwnedCountryCount();
    Json elsewhere = Json::MakeArray();
    for (const std::string& code : world.LocalPlayer()->countries) {
        elsewhere.Add(code);
    }
    elsewhere.Add(free[0]);
    const auto [ours, theirs] = OursAndTheirs<WorldServerData>();
    theirs->WorldState.Value = Json::MakeObject({{"localPlayer", Json::MakeObject({{"countries", elsewhere}})}}).Dump();
    Merge(*ours, *theirs);
    EXPECT_EQ(world.OwnedCountryCount(), owned + 1);

    // This device's next conquest is saved beside the merged ones, not over them.
    world.Take(*ServiceController::Get<WorldCountryController>()->Find(free[1]));
    const std::string stored = VandorStorage::GetString(WorldSimulationController::StateKey);
    EXPECT_NE(stored.find(free[0]), std::string::npos) << stored;
    EXPECT_NE(stored.find(free[1]), std::string::npos) << stored;
}

TEST_F(CloudMergeJourney, ACountryThatANewerReleaseConqueredIsKeptByThisOnesConquests) {
    OpenHome();
    WorldSimulationController& world = *ServiceController::Get<WorldSimulationController>();
    const auto& countries = *ServiceController::Get<WorldCountryController>();
    const auto free = std::ranges::find_if(countries.AllActiveCountries(),
                                           [&](const auto& country) { return !world.Owns(*country); });
    ASSERT_NE(free, countries.AllActiveCountries().end());
    const int owned = world.OwnedCountryCount();
    Json elsewhere = Json::MakeArray();
    for (const std::string& code : world.LocalPlayer()->countries) {
        elsewhere.Add(code);
    }
    // A country of a map that this release does not have, and what else the newer release keeps of the world.
    elsewhere.Add("XN");
    const auto [ours, theirs] = OursAndTheirs<WorldServerData>();
    theirs->WorldState.Value =
        Json::MakeObject({{"localPlayer", Json::MakeObject({{"countries", elsewhere}, {"crowns", 7}})}, {"season", 2}})
            .Dump();
    Merge(*ours, *theirs);
    EXPECT_EQ(world.OwnedCountryCount(), owned) << "this release plays the countries that it has";

    world.Take(**free);
    const std::string stored = VandorStorage::GetString(WorldSimulationController::StateKey);
    EXPECT_NE(stored.find("\"XN\""), std::string::npos) << stored;
    EXPECT_EQ(Json::Parse(stored)["localPlayer"]["crowns"].AsInt(), 7) << stored;
    EXPECT_EQ(Json::Parse(stored)["season"].AsInt(), 2) << stored;
    EXPECT_NE(stored.find((*free)->code), std::string::npos) << stored;
    EXPECT_EQ(world.OwnedCountryCount(), owned + 1);
}

TEST_F(CloudMergeJourney, ASkinUnlockedOnAnotherDeviceIsOwnedHereAtOnce) {
    OpenHome();
    const auto skins = ServiceController::Get<SkinController>();
    const Handle<SkinModel> skin = skins->TryGetRandomClassicLockedSkin();
    ASSERT_TRUE(skin);
    const auto [ours, theirs] = OursAndTheirs<SkinsServerData>();
    theirs->AddUnlockedSkin(std::string(SkinModel::UnlockKeyPrefix) + skin->Id());
    Merge(*ours, *theirs);
    EXPECT_FALSE(skin->IsLocked()) << "neither sold again nor a chest's prize again";

    // An outfit bought on the other device is not offered for sale again.
    const Handle<SkinOutfitData> outfit = skins->GetSkinById("cubby_view")->SkinOutfits()[2];
    ASSERT_FALSE(outfit->IsUnlocked);
    const auto [ourOutfits, theirOutfits] = OursAndTheirs<CharacterOutfitsServerData>();
    theirOutfits->OutfitsValue.Value = Json::MakeObject({{"uo", Json::MakeArray({outfit->Id})}}).Dump();
    Merge(*ourOutfits, *theirOutfits);
    EXPECT_TRUE(outfit->IsUnlocked);
}

TEST_F(CloudMergeJourney, AHeroUpgradedOnAnotherDevicePlaysAtItsNewRankHere) {
    OpenHome();
    const auto characters = ServiceController::Get<CharactersManager>();
    characters->SelectCharacter("cubby_char");
    const Handle<CharacterModel> cubby = characters->GetCharacterById("cubby_char");
    ASSERT_FALSE(cubby->GetPowerModels().empty());
    ASSERT_EQ(cubby->InternalLevel(), 1.f);
    const int visible = cubby->VisibleLevel();
    const auto [ours, theirs] = OursAndTheirs<CharactersServerData>();
    theirs->FloatLevels.Find(std::string(CharactersServerData::FloatLevelPrefix) + "cubby_char")->Value = 3.f;
    Merge(*ours, *theirs);
    EXPECT_EQ(cubby->InternalLevel(), 3.f);
    EXPECT_GT(cubby->VisibleLevel(), visible) << "its powers are ranked by the merged level";
}

TEST_F(CloudMergeJourney, AWeekClaimedOnAnotherDeviceIsShownClaimedAndKeptHere) {
    ConfigureVariant("weekly-missions");
    // Tracked, and so saved, from the first start.
    Configure(R"({"Corvel.Missions.Model.WeeklyMissionsConfig": {"FirstTimeAppearance": -1}})");
    OpenHome();
    Tap("Bar/Missions");
    const auto weekly = ServiceController::Get<WeeklyMissionsController>();
    ASSERT_TRUE(WeeklyMissionsController::CanTrackMissions());
    const Handle<MissionsStateModel> week = weekly->State();
    ASSERT_TRUE(week);
    // The other device completed and claimed this day's first mission.
    const auto elsewhere = MissionsStateModel::Deserialize(week->Serialize(), *weekly->GetMissionAssetReferenceModel(),
                                                           *weekly->ConfigModel());
    const Handle<MissionInstanceModel> theirFirst = elsewhere->GetCurrentDay()->Missions[0];
    theirFirst->SetCompleted();
    theirFirst->TryMarkCompletionHandled();
    theirFirst->SetClaimed(true);
    int completions = 0;
    weekly->OnMissionComplete.Subscribe([&](const Handle<MissionInstanceModel>&) { ++completions; });
    const auto coins = CurrenciesController::GetCurrency(Currency::CO);

    const auto [ours, theirs] = OursAndTheirs<AchievementsServerData>();
    theirs->WeeklyMissions.Value = elsewhere->Serialize();
    Merge(*ours, *theirs);
    const auto today = weekly->State()->GetCurrentDay();
    EXPECT_TRUE(today->Missions[0]->IsClaimed());
    const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<MissionsScreenView>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->CurrentDay(), today) << "the open screen shows the merged week";
    _game->Wait(0.5f);
    Look("merged-week");

    // Claiming it here pays nothing, and the merge itself counted nothing.
    weekly->State()->EventBus()->FireMissionClaim(today->Missions[0]);
    _game->Wait(1.f);
    EXPECT_EQ(CurrenciesController::GetCurrency(Currency::CO), coins);
    EXPECT_EQ(completions, 0);
    // The next save writes the merged week, not the one read before it.
    weekly->Save();
    const auto stored =
        MissionsStateModel::Deserialize(VandorStorage::GetString(WeeklyMissionsController::WeeklyMissionsKey),
                                        *weekly->GetMissionAssetReferenceModel(), *weekly->ConfigModel());
    EXPECT_TRUE(stored->GetCurrentDay()->Missions[0]->IsClaimed());

    // A newer copy with no week of its own leaves this one in hand and in the store.
    const Handle<MissionsStateModel> merged = weekly->State();
    const auto [oursAgain, weekless] = OursAndTheirs<AchievementsServerData>();
    weekless->WeeklyMissions.Value.clear();
    Merge(*oursAgain, *weekless);
    EXPECT_EQ(weekly->State(), merged);
    EXPECT_EQ(VandorStorage::GetString(WeeklyMissionsController::WeeklyMissionsKey), merged->Serialize());
}

TEST_F(CloudMergeJourney, AnAchievementTierClaimedHereIsNotOpenedAgainByAnOlderClaimApplied) {
    Configure(R"({"Corvel.FTUE.IngameStartConfig": {"IsEnabled": false},
                  "Corvel.Missions.Model.MissionsV2Config": {"FirstTimeAppearance": 0}})");
    OpenHome();
    const auto missions = ServiceController::Get<MissionsV2Manager>();
    ASSERT_TRUE(missions->Initialized());
    const Handle<V2Achievement> kills = missions->GetAchievement("kills");
    ASSERT_TRUE(kills);
    kills->DebugForceCompleteTier();
    ASSERT_TRUE(kills->Claim({}));
    missions->SavePending();
    const int progress = kills->Progress();

    // The applied copy reached the tier too, but has not claimed it.
    const auto [ours, theirs] = OursAndTheirs<MissionsV2ServerData>();
    theirs->AchievementsProgress.Value =
        Json::MakeObject(
            {{"achievements",
              Json::MakeArray({Json::MakeObject({{"id", "kills"}, {"progress", progress}, {"claimed_tiers", 0}})})}})
            .Dump();
    Merge(*ours, *theirs);
    ServiceController::Get<DataSavingController>()->CloudDataApplied.Raise();
    EXPECT_EQ(kills->ClaimedTierCount(), 1);
    EXPECT_FALSE(kills->Claim({})) << "the tier would pay twice";
    EXPECT_EQ(kills->Progress(), progress);
    // Nor does the next start read the older claim.
    const Json stored = Json::Parse(VandorStorage::GetString(MissionsV2Manager::AchievementsProgressKey));
    bool found = false;
    for (const Json& entry : stored["achievements"].Items()) {
        if (entry["id"].AsString() == "kills") {
            found = true;
            EXPECT_EQ(entry["claimed_tiers"].AsInt(), 1);
        }
    }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace Corvel
