/*
 * Plays matches by stepping the game directly, with no relay or link between. A SteppedMatch holds
 * the current frame, the commands for the next tick and the events so far; a test fills in the
 * commands where humans play, calls Step, and reads the rest. The tests look at the outcome of
 * whole bot matches, at whether equal input gives equal checksums and snapshots, at random
 * commands and damaged snapshots, and at the team revive rules. Randomness comes from fixed seeds,
 * so a failure can be run again.
 */
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/support/FramePicture.h"
#include "online/simulation/support/SimulationTest.h"
#include "online/simulation/zones/ZoneCommit.h"

namespace Corvel::Simulation {
namespace {

using enum MultiplayerGameMode;
using Lockstep::Game;

class WholeMatch : public SimulationTest, public testing::WithParamInterface<MatchRecipe> {};

// Names both the test cases and the gallery pictures. GoogleTest wants unique names, so two
// recipes in the list must differ in mode, arena or bots; a different seed or size alone gives the
// same name twice.
std::string NameOf(const MatchRecipe& recipe) {
    return fmt::format("{}_{}_{}", recipe.Mode, recipe.Arena, recipe.Bots);
}

TEST_P(WholeMatch, BotsPlayToASensibleScore) {
    constexpr int TicksBetweenPictures = 900;
    SteppedMatch match{SampleMatch(GetParam())};
    const Frame& frame = match.State;
    while (!frame.IsMatchFinished()) {
        match.Step();
        if (frame.Number() % TicksBetweenPictures == 0) {
            // The frame number is padded to four digits, so that 0900 sorts before 1800 and
            // pictures list in the order of play.
            SaveToGallery(frame, fmt::format("{}_{:04}", NameOf(GetParam()), frame.Number()));
        }
    }

    Fixed painted;
    for (const Entity zone : frame.Filter<ZoneArea>()) {
        painted += ZoneUtils::GetZonePercentage(frame, frame.Get<ZoneArea>(zone).Value);
    }
    EXPECT_GT(painted.AsFloat(), 15.f);
    // The zones' shares add up to about 100 at most when zones do not overlap; the bound leaves
    // one point of slack.
    EXPECT_LT(painted.AsFloat(), 101.f);

    const auto& ranking = frame.TryGetSingleton<Leaderboard>()->Entries;
    EXPECT_GE(std::ssize(ranking), GetParam().Bots);
    // Largest area first; equal areas may stand in either order.
    EXPECT_TRUE(std::ranges::is_sorted(ranking, std::greater(), &LeaderboardEntry::Area));

    int kills = 0;
    int deaths = 0;
    for (const Entity bot : frame.Filter<Bot>()) {
        kills += frame.Get<KillCount>(bot).Value;
        deaths += frame.Get<DeathCount>(bot).Value;
        EXPECT_TRUE(frame.Arena().Contains(EntityHelpers::PositionOf(frame, bot)));
    }
    EXPECT_GT(kills, 0);
    // At least four deaths in five must be somebody's kill: 40 kills for 50 deaths pass (200
    // against 200), 39 do not (195 against 200).
    EXPECT_GE(kills * 5, deaths * 4) << "bots should seldom die by themselves";
    // Ties the events to the counters in the frame: a death announced twice, or counted without an
    // event, shows up here.
    EXPECT_EQ(std::ssize(match.Events<EventOnPlayerDeath>()), deaths);
    EXPECT_EQ(match.Events<EventOnMatchFinished>().size(), 1u);
    EXPECT_EQ(match.Events<EventOnTeamWon>().size(), GetParam().Mode == TeamBattle ? 1u : 0u);
    RecordProperty("summary",
                   fmt::format("{} ticks, painted {}, top {}, {} kills, {} deaths, {} warnings", frame.Number(),
                               painted, ranking.front().Area, kills, deaths, Warnings().size()));
}

INSTANTIATE_TEST_SUITE_P(Arenas, WholeMatch,
                         testing::Values(MatchRecipe{}, MatchRecipe{.Seed = 2, .Arena = "square", .ArenaSize = 40},
                                         MatchRecipe{.Seed = 3, .Arena = "flower", .ArenaSize = 36},
                                         MatchRecipe{.Bots = 20, .Seed = 4, .Arena = "octagon", .ArenaSize = 60},
                                         MatchRecipe{.Mode = TeamBattle, .ArenaSize = 24},
                                         MatchRecipe{.Mode = TeamBattle, .Seed = 2, .Arena = "cross", .ArenaSize = 36},
                                         MatchRecipe{.Mode = TeamBattle, .Seed = 3, .Arena = "hexagon"}),
                         [](const auto& info) { return NameOf(info.param); });

using Determinism = SimulationTest;

// Call it before each Step, since it reads the frame's present number. The input depends on slot
// and tick alone, so two matches at the same tick get the same commands.
void DriveHumans(SteppedMatch& match, int humans) {
    for (PlayerSlot slot{0}; slot.Index < humans; ++slot.Index) {
        match.Next.SetCode(slot, LoopingInput(slot, match.State.Number()));
    }
}

// Any change to the rules or the content moves these: pin the new values, and raise Protocol::Version with them.
// What they guard is that every build, optimised or sanitized, arrives at the same ones.
TEST_F(Determinism, ChecksumsArePinned) {
    for (const auto [mode, pinned] :
         {std::pair(PaintBrawl, 0xc41e49945cb0749aull), std::pair(TeamBattle, 0xb3fe7022ef4baed9ull)}) {
        SteppedMatch match{SampleMatch({.Mode = mode, .Humans = 2, .Bots = 4, .Seconds = 30, .Arena = "hexagon"})};
        while (!match.State.IsMatchFinished()) {
            DriveHumans(match, 2);
            match.Step();
        }
        // Prints the checksum that was reached in hex, in the form in which the pins are written.
        EXPECT_EQ(Game::Checksum(match.State), pinned) << std::hex << "0x" << Game::Checksum(match.State);
    }
}

TEST_F(Determinism, ARunRestoredAtEveryTickMatchesAnUnbrokenOne) {
    for (const auto mode : {PaintBrawl, TeamBattle}) {
        const SampleMatch sample({.Mode = mode, .Humans = 1, .Bots = 5, .Seconds = 12, .ArenaSize = 20});
        SteppedMatch unbroken(sample);
        // Two games take turns, so that nothing but the snapshot carries over from one tick to the next.
        std::array<SteppedMatch, 2> relay{SteppedMatch(sample), SteppedMatch(sample)};
        Lockstep::Bytes snapshot = Game::Save(relay[0].State);
        while (!unbroken.State.IsMatchFinished()) {
            // Even ticks go to the first game and odd ones to the second. The chosen one last
            // stepped two ticks ago, so its state is stale and anything that Restore fails to
            // replace shows as a difference.
            SteppedMatch& restored = relay[static_cast<std::size_t>(unbroken.State.Number() % 2)];
            restored.Game.Restore(restored.State, snapshot);
            DriveHumans(unbroken, 1);
            // Copied before either match steps, so both take this tick with the same commands.
            restored.Next = unbroken.Next;
            restored.Step();
            unbroken.Step();
            snapshot = Game::Save(restored.State);
            // Stops at the first tick that differs, since each later one builds on it and would
            // say nothing new.
            ASSERT_TRUE(snapshot == Game::Save(unbroken.State)) << "tick " << unbroken.State.Number();
        }
        // A match without deaths would leave the state around dying and coming back out of the
        // comparison.
        EXPECT_FALSE(unbroken.Events<EventOnPlayerDeath>().empty());
    }
}

TEST_F(Determinism, WhatOnlyOneClientSeesStaysOutOfChecksumsAndSnapshots) {
    // Both humans wear the same skin; only a client that plays one of them marks the twins.
    const SampleMatch sample({.Humans = 2, .Bots = 2, .Seconds = 10});
    SteppedMatch playing(sample);
    SteppedMatch watching(sample);
    // Set before the first step, and the only difference between the two matches.
    playing.Game.Context().LocalSlot = {0};
    playing.Step(120);
    watching.Step(120);

    EXPECT_EQ(playing.State.Filter<DuplicatedSkin>().Collect().size(), 2u);
    EXPECT_EQ(playing.Events<EventOnDuplicatedSkinFound>().size(), 1u);
    EXPECT_TRUE(watching.State.Filter<DuplicatedSkin>().Collect().empty());
    // The marks were just shown to be in one frame and not in the other, so equality here means
    // that they are left out and not merely absent.
    EXPECT_EQ(Game::Checksum(playing.State), Game::Checksum(watching.State));
    EXPECT_TRUE(Game::Save(playing.State) == Game::Save(watching.State));
}

TEST_F(Determinism, EachOtherTwinOfTheLocalSkinTakesTheNextLook) {
    // Three humans in one skin, seen by the one in the middle seat: the other two must not look alike.
    const SampleMatch sample({.Humans = 3, .Bots = 1, .Seconds = 10});
    // Each seat takes its turn as the local one, the first and the last as well as the middle.
    for (const int local : {0, 1, 2}) {
        SteppedMatch match(sample);
        match.Game.Context().LocalSlot = {local};
        match.Step(60);
        std::vector<int> others;
        for (const Entity twin : match.State.Filter<DuplicatedSkin, PlayerLink>()) {
            const int variant = EntityHelpers::SkinVariantOf(match.State, twin);
            if (EntityHelpers::IsLocalPlayer(match.State, twin)) {
                EXPECT_EQ(variant, 0) << "local " << local;
            } else {
                others.push_back(variant);
            }
        }
        // Which twin gets which look does not matter, only that the two looks are 1 and 2.
        std::ranges::sort(others);
        EXPECT_THAT(others, testing::ElementsAre(1, 2)) << "local " << local;
    }
}

using HostileData = SimulationTest;

// Gives zero to four bytes. About half of them are kept below 6, so that small values turn up far
// more often than evenly spread bytes would bring them; the others may be anything.
Lockstep::Bytes RandomBytes(Lockstep::RandomStream& random) {
    Lockstep::Bytes bytes(random.NextIndex(5));
    std::ranges::generate(bytes, [&] {
        return static_cast<std::uint8_t>(random.NextIndex(2) == 0 ? random.NextIndex(6) : random.Next());
    });
    return bytes;
}

TEST_F(HostileData, RandomCodesAndMessagesAreHarmless) {
    for (int seed = 0; seed < 4; ++seed) {
        // Seeds 0 and 2 play PaintBrawl, 1 and 3 TeamBattle.
        SampleMatch sample(
            {.Mode = seed % 2 == 0 ? PaintBrawl : TeamBattle, .Humans = 4, .Bots = 2, .Seed = seed, .ArenaSize = 16});
        sample.Config.IsDebugMatch = true;
        sample.Config.AllowOwnTrailHit = false;
        SteppedMatch match(sample);
        Frame predicted(match.Game.Context());
        auto random = Lockstep::RandomStream::Seeded(seed);
        for (int tick = 0; tick < 3000; ++tick) {
            // Slots run up to 29, far past the four humans and two bots, so most codes name a slot
            // that nobody holds.
            match.Next.SetCode({static_cast<int>(random.NextIndex(30))},
                               static_cast<Lockstep::InputCode>(random.NextIndex(4000)));
            if (random.NextIndex(8) == 0) {
                // Nineteen messages in twenty are of kind 2; the twentieth draws from 0 to 3.
                const auto kind =
                    static_cast<Lockstep::SlotMessageKind>(random.NextIndex(20) == 0 ? random.NextIndex(4) : 2);
                // The slot lies between -1 and 7, so some messages name none that can exist.
                // Values inside braces are evaluated left to right, which keeps the order of the
                // draws the same everywhere.
                match.Next.Messages.push_back({{static_cast<int>(random.NextIndex(9)) - 1}, kind, RandomBytes(random)});
            }
            match.Step();
            // The prediction starts from the verified frame each tick and takes the same commands,
            // so the predicted step meets the random input as well.
            predicted.CopyFrom(match.State);
            match.Game.StepPredicted(predicted, match.Next);
        }
    }
    // The result is ignored, because the random input may or may not lead to this error.
    TakeError("No seat resolvable");
}

TEST_F(HostileData, DamagedSnapshotsAreRefusedOrHarmless) {
    const SampleMatch sample({.Mode = TeamBattle, .ArenaSize = 20});
    SteppedMatch original(sample);
    original.Step(600);
    const Lockstep::Bytes snapshot = Game::Save(original.State);
    // A view and not a copy of its own, so the snapshot has to stay unchanged while it is used;
    // the damage below is done to a copy.
    const Lockstep::ByteView content = Lockstep::Unseal(snapshot);

    auto random = Lockstep::RandomStream::Seeded(1);
    for (int attempt = 0; attempt < 200; ++attempt) {
        SteppedMatch match(sample);
        Lockstep::Bytes damaged = snapshot;
        // Most of a snapshot is paths, which check themselves; the entities come first.
        const std::size_t index = random.NextIndex(attempt % 2 == 0 ? content.size() : content.size() / 20);
        // Flipping one bit is sure to change the byte, where writing a random one could leave it
        // as it was and the refusal would not be due.
        damaged[index] ^= static_cast<std::uint8_t>(1 << random.NextIndex(8));
        EXPECT_THROW(match.Game.Restore(match.State, damaged), Lockstep::SimulationError);
        // Cut short and sealed anew, so the seal is right and the refusal has to come from reading
        // content that ends too soon. The index is below the size, so at least one byte is
        // missing.
        EXPECT_THROW(match.Game.Restore(match.State, Lockstep::Seal({content.begin(), content.begin() + index})),
                     Lockstep::SimulationError);

        // Forged rather than damaged: the seal holds. The runner ends a session on the error.
        damaged.resize(content.size());
        try {
            // Either outcome will do: the state loads and plays 20 ticks, or a SimulationError
            // comes. Any other exception fails the test. The match has two refused restores behind
            // it and must still be usable.
            match.Game.Restore(match.State, Lockstep::Seal(damaged));
            match.Step(20);
        } catch (const Lockstep::SimulationError&) {
        }
    }
    TakeError("");
}

} // namespace
} // namespace Corvel::Simulation

namespace Corvel::Simulation {
namespace {

TEST(TeamRevives, KilledPlayersWaitAtTheirGravesAndTeammatesBringThemBack) {
    SampleMatch sample({.Mode = MultiplayerGameMode::TeamBattle, .Bots = 6, .Seed = 5, .Seconds = 60, .ArenaSize = 20});
    sample.Config.TeamBattleReviveEnabled = true;
    sample.Config.RespawnTimeSeconds = 8;
    SteppedMatch match(sample);
    // Counts graves once per tick: a single grave that stands for 100 ticks adds 100. Being above
    // zero proves that the checks in the loop ran at all.
    int waitedAtGraves = 0;
    while (!match.State.IsMatchFinished()) {
        match.Step();
        for (const Entity dead : match.State.Filter<AwaitingTeamRevive>()) {
            // Each dead player's grave stands where he died, in his team.
            const auto& waiting = match.State.Get<AwaitingTeamRevive>(dead);
            // The grave may be gone while its player still waits, so it is looked up only if it
            // exists.
            if (match.State.Exists(waiting.Collectible)) {
                const auto& grave = match.State.Get<TeamReviveCollectible>(waiting.Collectible);
                ASSERT_EQ(grave.DeadPlayer, dead);
                ASSERT_EQ(grave.TeamId, match.State.Get<PlayerTeam>(dead).TeamId);
                ASSERT_EQ(EntityHelpers::PositionOf(match.State, waiting.Collectible), waiting.DeathPosition);
                ++waitedAtGraves;
            }
        }
    }
    // Events pile up over the whole match, so they are read once it has finished.
    const auto deaths = match.Events<EventOnPlayerDeath>();
    const auto graves = match.Events<EventOnTeamReviveCollectibleCreated>();
    const auto revived = match.Events<EventOnTeamPlayerRevived>();
    ASSERT_FALSE(deaths.empty());
    EXPECT_EQ(graves.size(), deaths.size()) << "one grave for each death";
    EXPECT_GT(waitedAtGraves, 0);
    EXPECT_FALSE(revived.empty()) << "no teammate reached a grave in a whole match";
    // Whoever came back by the timer first left no grave behind.
    int waiting = 0;
    for ([[maybe_unused]] const Entity dead : match.State.Filter<AwaitingTeamRevive>()) {
        ++waiting;
    }
    int standing = 0;
    for ([[maybe_unused]] const Entity grave : match.State.Filter<TeamReviveCollectible>()) {
        ++standing;
    }
    // Graves and waiting players are counted separately in the final frame, so a grave left
    // without its player, or a player without his grave, breaks the balance.
    EXPECT_EQ(standing, waiting);
}

} // namespace
} // namespace Corvel::Simulation
