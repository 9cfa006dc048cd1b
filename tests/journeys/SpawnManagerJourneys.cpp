/*
 * Runs the spawn manager inside a live match and checks how many items it places, where, and what
 * becomes of them when they are collected, swallowed or left behind by a match. The fixture
 * registers one kind of item, and a test changes that kind's settings before it starts a match
 * again. Spawning takes game time, so the tests let the game run before they look at the manager's
 * list.
 */
#include "core/services/ServiceController.h"
#include "features/FeatureManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/config/SpawnBalanceConfig.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/match/spawning/SpawnPlacement.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zones/Zone.h"
#include "journeys/MatchJourney.h"
#include "support/Shapes.h"

#include <algorithm>

namespace Corvel {

namespace {

class Crate final : public Spawnable {
public:
    static Ref<Crate> Build(Node& parent) { return parent.CreateChild("Crate").Add<Crate>(); }

    void OnSpawn(Vector3 position) override { Owner().SetPosition(position); }

    // Listeners are told before the instance is released, so the crate they are handed has not
    // been given back yet.
    void DoCollect() override {
        onCollected(this);
        ReleaseInstance();
    }
};

/// A player at rest in a wide square, with crates as the only kind of item.
class SpawnManagerJourney : public MatchJourney {
protected:
    SpawnManagerJourney() {
        StartEmptyMatch({});
        // The tower test passes the same second argument when it lets the player move again.
        Local().SetMovementEnabled(false, &Match());
        Arena().GenerateNewLevel(Shapes::Box(-100.f, -100.f, 100.f, 100.f));
        _game->WaitUntil([] { return Arena().IsReady(); });
        FeatureManager::Configuration().SpawnBalance.Config().IsEnabled = true;
        _crates->Prefabs = {Crate::Build};
        Manager().RegisterSpawnee(_crates);
    }

    ~SpawnManagerJourney() override { _crates.Reset(); }

    static SpawnManager& Manager() { return *ServiceController::Get<SpawnManager>(); }

    // Gives spawning 1.5 s, then returns a filtered copy of the manager's list. Empty handles are
    // dropped before their type is read, and other kinds, such as the giants, are not counted.
    std::vector<Handle<Spawnable>> Settle() {
        _game->Wait(1.5f);
        std::vector<Handle<Spawnable>> crates = Manager().SpawnedObjects();
        std::erase_if(crates, [](const auto& item) { return !item || item->type != "crate"; });
        return crates;
    }

    std::vector<Handle<Spawnable>> Restart() {
        Manager().OnGameEnd();
        Manager().OnGameStart();
        return Settle();
    }

    // Shared with the manager: tests change its fields after it is registered and expect the next
    // match to follow them.
    Ref<Spawnee> _crates = MakeRef<Spawnee>("crate");
};

TEST_F(SpawnManagerJourney, PlacesItemsApartInsideTheArenaAndOutOfSight) {
    // A fractional count evens out over matches: 8 crates in the first and 9 in the second make
    // 17, twice 8.5.
    _crates->CountPerLevel = 8.5f;
    EXPECT_EQ(Restart().size(), 8u);
    const auto crates = Restart();
    ASSERT_EQ(crates.size(), 9u);
    for (const auto& crate : crates) {
        const Vector3 position = crate->Owner().Position();
        EXPECT_TRUE(Arena().IsPositionInside(ToVector2(position), 10.f));
        EXPECT_TRUE(SpawnPlacement::IsOutsideCameraView(position));
        for (const auto& other : crates) {
            // A crate is compared with itself too, at distance 0, so that pair has to be let
            // through.
            EXPECT_TRUE(other == crate || Distance(position, other->Owner().Position()) > 20.f);
        }
    }
}

// A place kept an offset from the edge answers as its centre and the eight points around it do, on a coast rough
// enough that some of its inlets pass between them.
TEST_F(SpawnManagerJourney, APlaceAwayFromTheEdgeAnswersAsItsNinePointsDo) {
    // The fixed seed gives the same coast on each run.
    RandomStream random(7);
    Arena().GenerateNewLevel(Shapes::Coast(random, 90.f, 160, 0.12f));
    _game->WaitUntil([] { return Arena().IsReady(); });
    // The diagonals are not normalized: at offset 10 a corner lies about 14.1 from the centre, on
    // a square rather than a circle.
    constexpr Vector2 Around[] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    int inside = 0;
    int outside = 0;
    for (float x = -110.f; x <= 110.f; x += 3.7f) {
        for (float y = -110.f; y <= 110.f; y += 3.7f) {
            // With offset 0 the nine points fall together, so the answer must equal the plain
            // check.
            for (const float offset : {0.f, 2.5f, 10.f}) {
                const Vector2 point{x, y};
                const bool expected =
                    Arena().IsPositionInside(point) && std::ranges::all_of(Around, [&](Vector2 direction) {
                        return Arena().IsPositionInside(point + direction * offset);
                    });
                ASSERT_EQ(Arena().IsPositionInside(point, offset), expected) << x << ", " << y << " by " << offset;
                ++(expected ? inside : outside);
            }
        }
    }
    // Both answers must come up often among the 10,800 checks, or the comparison would prove
    // little.
    EXPECT_GT(inside, 1000);
    EXPECT_GT(outside, 1000);
}

TEST_F(SpawnManagerJourney, ReplacesWhatIsCollectedOrSwallowedButNotAComboSibling) {
    _crates->CountPerLevel = 3.f;
    _crates->Respawnable = true;
    _crates->RepositionIfInZone = true;
    Restart().at(0)->DoCollect();
    auto crates = Settle();
    ASSERT_EQ(crates.size(), 3u);

    const Handle<Spawnable> swallowed = crates[0];
    // The zone reaches from x = -5 to 60, so the crate is inside it at 2 and still at 55. Only the
    // second place is out of sight, and only there may the crate be replaced.
    Local().PlayerZone()->GenerateZoneMesh(Shapes::Box(-5.f, -5.f, 60.f, 5.f), false);
    swallowed->Owner().SetPosition({2.f, 0.f, 0.f});
    _game->Wait(0.1f);
    Manager().CheckIfInPlayerZone();
    Settle();
    ASSERT_TRUE(swallowed) << "it went while the player was looking";
    swallowed->Owner().SetPosition({55.f, 0.f, 0.f});
    crates = Settle();
    EXPECT_FALSE(swallowed);
    ASSERT_EQ(crates.size(), 3u);

    // A collected sibling leaves a gap, so three crates become two although the kind respawns.
    crates[0]->ComboSibling = true;
    crates[0]->DoCollect();
    EXPECT_EQ(Settle().size(), 2u);
}

TEST_F(SpawnManagerJourney, RemembersPositionsAndAKindWithNoRoomBlocksNoOther) {
    const auto giants = _crates->CopyDefinition();
    giants->id = "giant";
    giants->CountPerLevel = 1.f;
    // The square reaches only 100 from its centre, so no place can be 500 from the edge.
    giants->EdgeOffset = 500.f;
    Manager().RegisterSpawnee(giants);
    _crates->CountPerLevel = 1.f;
    _crates->KeepLastGameSpawnPosition = true;

    const Vector3 first = Restart().at(0)->Owner().Position();
    EXPECT_EQ(Restart().at(0)->Owner().Position(), first);
}

TEST_F(SpawnManagerJourney, AbandoningTheMatchOrUnregisteringLeavesNothingBehind) {
    _crates->CountPerLevel = 4.f;
    // These handles don't keep the crates alive, so they turn false once the crates are gone.
    const auto unregistered = Restart();
    Manager().UnregisterSpawnee(_crates);
    EXPECT_TRUE(Settle().empty());
    EXPECT_FALSE(unregistered.at(0));

    Manager().RegisterSpawnee(_crates);
    const auto abandoned = Restart();
    Match().TerminateGameWithoutProgress();
    EXPECT_TRUE(Settle().empty());
    EXPECT_FALSE(abandoned.at(0));
    // An item still queued could appear after the match was abandoned.
    EXPECT_TRUE(Manager().SpawnQueue().empty());
}

TEST_F(SpawnManagerJourney, AMatchEndTakesBackATowerInUse) {
    Manager().SpawnAtPositionAsync(std::string(SpawnManager::PumpTowerId), {0.f, 12.f}, {}).Forget();
    _game->Wait(0.1f);
    ASSERT_EQ(Manager().SpawnedObjects().size(), 1u);
    const Handle<Spawnable> tower = Manager().SpawnedObjects().front();
    // The fixture holds the player still, and the tower is 12 units away.
    Local().SetMovementEnabled(true, &Match());
    ASSERT_TRUE(_game->WaitUntil([] { return Local().IsPumping(); }, 3.f));
    ASSERT_EQ(Manager().TowersInUse().size(), 1u);

    Manager().OnGameEnd();
    EXPECT_TRUE(Manager().TowersInUse().empty());
    EXPECT_FALSE(Local().IsPumping());
    _game->Wait(0.1f);
    // The tower may be destroyed or just switched off; either counts as taken back.
    EXPECT_TRUE(!tower || !tower->Owner().ActiveSelf());
}

} // namespace

} // namespace Corvel
