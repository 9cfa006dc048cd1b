/*
 * Checks that a match can leave the machine's memory as a file and come back the same. A replay
 * stores the recording of a whole match, which is played again from the configuration in the file,
 * and both ends are compared by checksum and bytes. A snapshot stores one frame with its human
 * players detached, so that a new session can start from it and link its own player. LocalMatch
 * drives the sessions in these tests, and the two services place their files below the test's
 * temporary folder.
 */
#include "engine/data/JsonSerializer.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Files.h"
#include "online/lockstep/frame/Game.h"
#include "online/lockstep/session/DefaultRunner.h"
#include "online/lockstep/session/SessionCallbacks.h"
#include "online/lockstep/session/SessionRunner.h"
#include "online/party/replays/LockstepReplayService.h"
#include "online/party/replays/LockstepSnapshotService.h"
#include "online/party/replays/VandorReplayFile.h"
#include "online/party/replays/VandorRuntimeConfigCodec.h"
#include "online/party/replays/VandorSnapshotFile.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/model/MatchComponents.h"
#include "online/simulation/model/PlayerComponents.h"
#include "online/simulation/support/SampleMatch.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

using namespace Simulation;
using namespace Lockstep;
using testing::HasSubstr;

/// A session on this machine whose human drives in loops.
struct LocalMatch {
    // Runner must be declared before Polling, since the subscription is made on its events.
    // Members are destroyed in reverse order, so the subscription also ends before the runner
    // does.
    explicit LocalMatch(SessionArguments arguments, const std::optional<RuntimePlayer>& human)
        : Runner(std::move(arguments)), Polling(Runner.Events().Subscribe<CallbackPollInput>([](const auto& poll) {
              poll.SetInput(LoopingInput(poll.Slot, poll.Tick));
          })) {
        // No human is added for a replay or a match of bots.
        if (human) {
            Runner.AddPlayer(human->Encode());
        }
    }

    // Dereferences the verified frame, so there must be one; call it after the session has run far
    // enough.
    Frame& Verified() const { return *MatchGame::VerifiedFrame(Runner); }

    void RunSeconds(int seconds) {
        // 60 ticks make a second of the match, so 6 seconds are 360 updates.
        for (int tick = 0; tick < seconds * 60; ++tick) {
            Runner.Update(TickTime);
        }
    }

    SessionRunner Runner;
    EventSubscription Polling;
};

/// The snapshot's text with one byte of its frame changed, as a bad disk or a careless edit leaves it.
std::string Damaged(VandorSnapshotFile snapshot) {
    Bytes frame = *snapshot.FrameData();
    // Flips four bits of the middle byte. The length stays the same, so the size can't give the
    // damage away.
    frame[frame.size() / 2] ^= 0x55;
    snapshot.SetFrameData(frame);
    return JsonSerializer::Serialize(snapshot);
}

class ReplayFiles : public EngineTest {
protected:
    // One human and three bots give the four players that the snapshot checks expect.
    ReplayFiles() : _sample({.Humans = 1, .Bots = 3, .Seconds = 8, .ArenaSize = 18}) {}

    SampleMatch _sample;
    Ref<LockstepReplayService> _replays = MakeRef<LockstepReplayService>();
    Ref<LockstepSnapshotService> _snapshots = MakeRef<LockstepSnapshotService>();
};

TEST_F(ReplayFiles, AReplayWrittenAndReadBackEndsOnTheOriginalsFinalFrame) {
    SessionArguments recorded = _sample.Arguments();
    // Must be set before the arguments are moved into the session, as recording is chosen when the
    // session is made.
    recorded.RecordsReplay = true;
    LocalMatch original(std::move(recorded), _sample.Humans[0]);
    // Verified() is tested first because the frame is dereferenced after it; the first updates may
    // not have produced one.
    while (!original.Runner.Verified() || !original.Verified().IsMatchFinished()) {
        original.Runner.Update(OneSecond);
    }
    // Runs on a little past the finish, so the recording also covers frames after the match has
    // ended.
    original.RunSeconds(1);
    _replays->WriteReplayFile(VandorReplayFile(*original.Runner.Recording()));
    EXPECT_TRUE(Files::Exists(TempFolder() / "corvel" / "Replays" / "Replay.json"));

    // Played back as the party-mode state plays it: from the configuration that the file holds.
    const VandorReplayFile file = _replays->ReadReplayFile();
    const auto config = file.GetRecordedRuntimeConfig();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->Seed, _sample.Config.Seed);
    SessionArguments arguments = MatchGame::Arguments(*config, _sample.Assets);
    arguments.Replay = file.Record();
    // The session settings come from the recording too, so that the replay runs under the ones the
    // match was played with.
    arguments.Session = arguments.Replay->Session;
    LocalMatch replay(std::move(arguments), std::nullopt);
    // Stopping on Failed as well turns a broken replay into a failed check below instead of an
    // endless loop.
    while (replay.Runner.State() != SessionState::ReplayEnded && replay.Runner.State() != SessionState::Failed) {
        replay.Runner.Update(OneSecond);
    }

    ASSERT_EQ(replay.Runner.State(), SessionState::ReplayEnded);
    EXPECT_TRUE(replay.Verified().IsMatchFinished());
    // The frame number comes first because frames from different ticks would differ anyway. Equal
    // checksums and saved bytes then show that the simulation took the same course.
    EXPECT_EQ(replay.Verified().Number(), original.Verified().Number());
    EXPECT_EQ(Game::Checksum(replay.Verified()), Game::Checksum(original.Verified()));
    EXPECT_EQ(Game::Save(replay.Verified()), Game::Save(original.Verified()));
}

TEST_F(ReplayFiles, ReadingAMissingReplayNamesItsPathAndNamesStayInTheFolder) {
    const auto folder = TempFolder() / "corvel" / "Replays";
    try {
        _replays->ReadReplayFile();
        // Reached only if the read did not throw; without it, a read that succeeds would pass
        // unnoticed.
        ADD_FAILURE() << "read a replay that was never written";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to load replay file: " + (folder / "Replay.json").string() + ".");
    }
    // A name that is empty or has a path separator is not used: the replay goes back to
    // Replay.json, and a snapshot path stays directly in its own folder.
    for (const char* name : {"../escape", "/etc/passwd", "", "a/b"}) {
        _replays->SetFileName(name);
        EXPECT_EQ(_replays->ReplayPath(), folder / "Replay.json") << name;
        EXPECT_EQ(_snapshots->SnapshotPath(name).parent_path(), TempFolder() / "corvel" / "Snapshots") << name;
    }
    _replays->SetFileName("evening");
    EXPECT_EQ(_replays->ReplayPath(), folder / "evening.json");
}

TEST_F(ReplayFiles, ASavedSnapshotKeepsTheMatchLinkedAndResumesFromItsFrame) {
    LocalMatch original(_sample.Arguments(), _sample.Humans[0]);
    original.RunSeconds(6);
    // This reference is used to the end of the test. It keeps showing the saved moment because the
    // original match is not updated again.
    Frame& frame = original.Verified();
    const Entity character = EntityHelpers::TryGetEntities(frame, {0})->Player;
    // Taken before saving, because saving has to free the humans for the file. An equal checksum
    // afterwards shows that the running match was not changed by it.
    const auto checksum = Game::Checksum(frame);

    // SaveSnapshot takes no match; it finds the running one through DefaultRunner. The pointer is
    // cleared right after the save, as the runner belongs to this test and would otherwise be left
    // dangling.
    DefaultRunner::Set(&original.Runner);
    _snapshots->SetFileName("corner");
    _snapshots->SaveSnapshot();
    DefaultRunner::Set(nullptr);

    EXPECT_EQ(Game::Checksum(frame), checksum) << "the running match has its players back";
    EXPECT_TRUE(EntityHelpers::IsLocalPlayer(frame, character));
    EXPECT_TRUE(Files::Exists(TempFolder() / "corvel" / "Snapshots" / "corner.snapshot.json"));
    const VandorSnapshotFile snapshot = _snapshots->ReadSnapshotFile("corner");
    EXPECT_EQ(snapshot.Tick, frame.Number());
    EXPECT_EQ(snapshot.PlayerCount, 4);
    // Links slot 0 to the index of its character, which is how a resumed match can tell whose
    // character it is.
    EXPECT_THAT(snapshot.PlayerInfos,
                testing::ElementsAre(SnapshotPlayerInfo{0, static_cast<std::int32_t>(character.Index)}));
    EXPECT_EQ(snapshot.LocalPlayerSlot, 0);
    ASSERT_TRUE(snapshot.GetLocalPlayerInfo());
    EXPECT_EQ(snapshot.GetSessionConfig()->PlayerCount, 4);
    const auto config = snapshot.GetRuntimeConfig();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->Seed, _sample.Config.Seed);

    // The file holds the frame with its humans freed, for whoever resumes it.
    RuntimeConfig resumedConfig = *config;
    // Marks the configuration as resumed, which goes together with the initial frame set below.
    resumedConfig.IsFromSnapshot = true;
    SessionArguments arguments = MatchGame::Arguments(resumedConfig, _sample.Assets);
    arguments.InitialFrame = *snapshot.FrameData();
    // The human is added again as in a new match. Since the frame holds its character freed, the
    // player gets that one back and not a new one.
    LocalMatch resumed(std::move(arguments), _sample.Humans[0]);
    resumed.RunSeconds(1);
    ASSERT_EQ(resumed.Runner.State(), SessionState::Running);
    EXPECT_TRUE(EntityHelpers::IsLocalPlayer(resumed.Verified(), character));
    // A second has run, yet the character has not moved, so its looping input has no effect during
    // the pause.
    EXPECT_EQ(EntityHelpers::PositionOf(resumed.Verified(), character), EntityHelpers::PositionOf(frame, character))
        << "it starts paused where it was saved";
    // Pairs each player's entity index with its area, in leaderboard order, so the comparison
    // covers the order as well as the sizes.
    const auto areas = [](const Frame& at) {
        std::vector<std::pair<std::uint32_t, Fixed>> found;
        for (const LeaderboardEntry& entry : at.TryGetSingleton<Leaderboard>()->Entries) {
            found.emplace_back(entry.PlayerEntity.Index, entry.Area);
        }
        return found;
    };
    EXPECT_EQ(areas(resumed.Verified()), areas(frame));
}

TEST_F(ReplayFiles, ASnapshotWithoutHumansOrWithoutItsFrameIsToldApart) {
    SampleMatch botsOnly({.Humans = 0, .Bots = 3, .Seconds = 8, .ArenaSize = 18});
    LocalMatch match(botsOnly.Arguments(), std::nullopt);
    match.RunSeconds(1);
    const VandorSnapshotFile snapshot = LockstepSnapshotService::CreateSnapshot(match.Verified(), 3);
    EXPECT_TRUE(snapshot.PlayerInfos.empty());
    // With no human there is no local player: the slot is -1 and the player info is empty.
    EXPECT_EQ(snapshot.LocalPlayerSlot, -1);
    EXPECT_FALSE(snapshot.GetLocalPlayerInfo());

    const struct {
        std::string Text;
        std::string Message;
    } broken[] = {
        {"not a snapshot", "Failed to deserialize snapshot file: Clipboard"},
        {R"({"Tick": 3})", "Snapshot file contains no frame data: Clipboard"},
        {R"({"FrameDataBase64": ""})", "Snapshot file contains no frame data: Clipboard"},
        {Damaged(snapshot), "Failed to deserialize snapshot file: Clipboard"},
    };
    for (const auto& [text, message] : broken) {
        Clipboard::SetText(text);
        try {
            LockstepSnapshotService::ReadSnapshotFromClipboard();
            ADD_FAILURE() << text;
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
    // The undamaged text goes through the same path and gives the same frame, so the failure above
    // comes from the changed byte.
    Clipboard::SetText(JsonSerializer::Serialize(snapshot));
    EXPECT_EQ(LockstepSnapshotService::ReadSnapshotFromClipboard().FrameData(), snapshot.FrameData());
    EXPECT_THROW(_snapshots->ReadSnapshotFile("nothing here"), FileError);

    // Saving with no match running writes nothing.
    _snapshots->SaveSnapshot("idle");
    EXPECT_TRUE(WasLogged("Cannot save snapshot: No active Lockstep game"));
    EXPECT_FALSE(Files::Exists(_snapshots->SnapshotPath("idle")));
}

TEST_F(ReplayFiles, TheConfigurationCodecRoundTripsAndRefusesDamage) {
    const auto blob = VandorRuntimeConfigCodec::Encode(_sample.Config);
    ASSERT_TRUE(blob);
    // The configurations are compared in encoded form, which covers every field that the encoding
    // holds.
    EXPECT_EQ(VandorRuntimeConfigCodec::Decode(blob)->Encode(), _sample.Config.Encode());
    // Nothing in gives nothing out, both ways, and an empty blob also decodes to nothing.
    EXPECT_FALSE(VandorRuntimeConfigCodec::Encode(std::nullopt));
    EXPECT_FALSE(VandorRuntimeConfigCodec::Decode(std::nullopt));
    EXPECT_FALSE(VandorRuntimeConfigCodec::Decode(DataBlob{}));
    // This blob has content but is no configuration. It gives an empty result and a logged error
    // rather than an exception.
    EXPECT_FALSE(VandorRuntimeConfigCodec::Decode(DataBlob{"AAECAwQF"}));
    EXPECT_TRUE(TakeError("Failed to deserialize the recorded RuntimeConfig: "));
}

} // namespace
} // namespace Corvel
