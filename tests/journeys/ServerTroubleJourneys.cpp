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

/// Why the game's own server did not start, and what the game says of it.
struct Refusal {
    const char* Reason;
    std::string_view Said;
    const char* Moment;
};

class RefusedServerJourney : public ServerTroubleJourney, public testing::WithParamInterface<Refusal> {};

TEST_P(RefusedServerJourney, SaysWhyOnce) {
    const auto refused = WithItsServerRefused(GetParam().Reason);
    OpenHome();
    EXPECT_TRUE(Reaches(GetParam().Said));
    Look(GetParam().Moment);
    ExpectToldOnce();
}

INSTANTIATE_TEST_SUITE_P(Journeys, RefusedServerJourney,
                         testing::Values(
                             // An older release put back over a newer one, whose server left its data in a layout that
                             // this one's cannot read.
                             Refusal{"newer", "Install the latest version to play online again.", "newer-data"},
                             // A disk too full for the server to open its database on, which is no damage to the data.
                             Refusal{"full", "The disk that holds your server's data is full", "full-disk"}),
                         [](const testing::TestParamInfo<Refusal>& info) {
                             return std::string(info.param.Moment[0] == 'n' ? "NewerData" : "FullDisk");
                         });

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
