#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "journeys/BackendJourney.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace Corvel {
namespace {

constexpr std::string_view Dialog = "ServerTroubleNotice/Dialog/Canvas/Panel/Title";

class ServerTroubleJourney : public BackendJourney {
protected:
    int Dialogs() const {
        const std::string dump = _game->Ui().Dump();
        int count = 0;
        for (size_t at = dump.find(Dialog); at != std::string::npos; at = dump.find(Dialog, at + 1)) {
            ++count;
        }
        return count;
    }

    /// The game's own server did not start, for that reason, until what this gives back goes.
    [[nodiscard]] std::unique_ptr<const char, void (*)(const char*)> WithItsServerRefused(const char* reason) {
        _server.Stop();
        unsetenv("CORVEL_BACKEND_HOST");
        setenv("CORVEL_BACKEND_REFUSED", reason, /*replace=*/1);
        return {"CORVEL_BACKEND_REFUSED", [](const char* name) { unsetenv(name); }};
    }

    /// Dismisses the one dialog, and sees that the retries that follow bring no other.
    void ExpectToldOnce() {
        EXPECT_EQ(Dialogs(), 1);
        Tap("ServerTroubleNotice/Dialog/Canvas/Panel/Row/Ok");
        _game->Wait(30.f);
        EXPECT_EQ(Dialogs(), 0);
    }
};

TEST_F(ServerTroubleJourney, AGameWhoseOwnServerDidNotStartSaysSoOnce) {
    const auto refused = WithItsServerRefused("damaged");
    OpenHome();
    EXPECT_TRUE(Reaches("Whoever runs it can recover it."));
    ExpectToldOnce();
}

/// An older release put back over a newer one, whose server left its data in a layout that this one's cannot read.
TEST_F(ServerTroubleJourney, AGameWhoseOwnServerHoldsANewerReleasesDataSaysToInstallTheLatest) {
    const auto refused = WithItsServerRefused("newer");
    OpenHome();
    EXPECT_TRUE(Reaches("Install the latest version to play online again."));
    Look("newer-data");
    ExpectToldOnce();
}

/// A disk too full for the server to open its database on is said as a full disk, not as damage or a failed start.
TEST_F(ServerTroubleJourney, AGameWhoseOwnServerFoundItsDiskFullSaysSo) {
    const auto refused = WithItsServerRefused("full");
    OpenHome();
    EXPECT_TRUE(Reaches("The disk that holds your server's data is full"));
    Look("full-disk");
    ExpectToldOnce();
}

TEST_F(ServerTroubleJourney, AFirstStartTellsOfItsServerAfterTheMatchThatItStartsIn) {
    const auto refused = WithItsServerRefused("1");
    Configure(R"({"Corvel.FTUE.IngameStartConfig": {"IsEnabled": true}})");
    Boot(1);
    ASSERT_TRUE(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }, 10.f));
    _game->Wait(3.f);
    EXPECT_EQ(Dialogs(), 0) << "the notice stands over a match that plays on beneath it";
    Local().DebugFillLevelCompletely();
    EXPECT_TRUE(Reaches("you're playing offline", 40.f));
    Look("after-the-first-match");
    ExpectToldOnce();
}

TEST_F(ServerTroubleJourney, AServerWithAnotherCertificateIsNamedOnceHoweverOftenTheGameTriesIt) {
    setenv("CORVEL_BACKEND_PIN", "another", /*replace=*/1);
    OpenHome();
    EXPECT_TRUE(Reaches(_server.Url().substr(_server.Url().find("://") + 3) + " shows a new certificate", 20.f));
    EXPECT_FALSE(Session().IsAvailable());
    ExpectToldOnce();
}

} // namespace
} // namespace Corvel
