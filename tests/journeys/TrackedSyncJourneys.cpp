#include "core/services/ServiceController.h"
#include "engine/physics/world/PhysicsWorld.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/debug/PlayerDebugger.h"
#include "gameplay/match/player/SpawnPlayerModel.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "journeys/MatchJourney.h"

#include <bit>

namespace Corvel {
namespace {

std::uint64_t Mix(std::uint64_t digest, std::uint64_t value) {
    return (digest ^ value) * 0x100000001b3ull;
}

std::uint64_t Mix(std::uint64_t digest, Vector2 point) {
    return Mix(Mix(digest, std::bit_cast<std::uint32_t>(point.x)), std::bit_cast<std::uint32_t>(point.y));
}

/// The world after each frame of a seeded match, and the match at its end.
struct Playthrough {
    std::vector<std::uint64_t> Frames;
    std::string Result;
};

// The world's sync looks only at the colliders that changed since the last one, and its queries only at those whose
// bounds meet theirs. These matches are played again with a sync, or queries, that look at every collider, and must not
// differ in a single frame.
class TrackedSyncJourney : public CollisionPathJourney {
protected:
    ~TrackedSyncJourney() override {
        PhysicsWorld::SyncsEveryCollider = false;
        PhysicsWorld::OffersEveryCollider = false;
    }

    Playthrough Play(std::uint64_t seed, float seconds, int crowd, bool syncsEveryCollider,
                     bool offersEveryCollider = false) {
        PhysicsWorld::SyncsEveryCollider = syncsEveryCollider;
        PhysicsWorld::OffersEveryCollider = offersEveryCollider;
        StartMatch(seed);
        ServiceController::Get<PlayerDebugger>()->SetDebugInvincibility(true, /*silent=*/true);
        Playthrough played;
        for (int frame = 0; frame < static_cast<int>(seconds / Driver::FrameSeconds); ++frame) {
            _game->Steer(static_cast<float>(frame) * 1.7f);
            if (frame % 20 == 0 && Roster().GetNbPlayers() < crowd) {
                Roster().SpawnPlayer({.IsBot = true, .UseSpawnDelay = false, .UseSpawnChance = false});
            }
            _game->Wait(Driver::FrameSeconds);
            std::uint64_t digest = 0xcbf29ce484222325ull;
            for (const Handle<Player>& player : Roster().Players()) {
                digest = Mix(Mix(Mix(digest, player->Position2D()), player->IsDead()), player->Points().size());
                digest = Mix(digest, std::bit_cast<std::uint32_t>(player->ZonePercent()));
            }
            played.Frames.push_back(digest);
        }
        played.Result = _game->State()["match"].Dump();
        Stop();
        return played;
    }

    /// Against a full sync, or else against queries that offer every collider to the exact tests.
    void ExpectSamePlay(std::uint64_t seed, float seconds, int crowd, bool withoutBroadPhase = false) {
        const Playthrough reference = Play(seed, seconds, crowd, !withoutBroadPhase, withoutBroadPhase);
        const Playthrough tracked = Play(seed, seconds, crowd, /*syncsEveryCollider=*/false);
        ASSERT_EQ(tracked.Frames.size(), reference.Frames.size());
        const auto parted = std::ranges::mismatch(tracked.Frames, reference.Frames).in1 - tracked.Frames.begin();
        EXPECT_EQ(parted, std::ssize(reference.Frames)) << "seed " << seed << " parts at frame " << parted;
        EXPECT_EQ(tracked.Result, reference.Result);
    }
};

TEST_P(TrackedSyncJourney, SeededMatchesPlayAsWithAFullSync) {
    for (const std::uint64_t seed : {2, 7, 11}) {
        ExpectSamePlay(seed, 20.f, 0);
    }
}

TEST_P(TrackedSyncJourney, ALongCrowdedMatchPlaysAsWithAFullSync) {
    ConfigureVariant("untuned-bots");
    ExpectSamePlay(5, 60.f, 14);
}

// The broad phase only spares the exact tests the colliders that are too far to meet: play must not notice it.
TEST_P(TrackedSyncJourney, SeededMatchesPlayAsIfEveryColliderWereOffered) {
    for (const std::uint64_t seed : {3, 7}) {
        ExpectSamePlay(seed, 20.f, 0, /*withoutBroadPhase=*/true);
    }
}

TEST_P(TrackedSyncJourney, ALongCrowdedMatchPlaysAsIfEveryColliderWereOffered) {
    ConfigureVariant("untuned-bots");
    ExpectSamePlay(9, 60.f, 14, /*withoutBroadPhase=*/true);
}

INSTANTIATE_TEST_SUITE_P(, TrackedSyncJourney, testing::Bool(), CollisionPathJourney::NameOf);

} // namespace
} // namespace Corvel
