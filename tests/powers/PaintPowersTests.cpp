/*
 * Covers the paint and zone powers in two ways. Shapes, speeds, gauge texts and sink depths are
 * computed from plain values and compared with worked numbers. Mines, shared health and the health
 * bar run on the engine fixture, where recording listeners or the view itself show what happened.
 * In the health tests the set of registered sources is the state that matters: it decides whether
 * damage counts, who is told and whether the bar is visible.
 */
#include "characters/health/CharacterHealthController.h"
#include "characters/health/CharacterHealthbarView.h"
#include "engine/scene/Node.h"
#include "powers/paint/PowerPaintCreator.h"
#include "powers/paint/bowling/PaintBowlingPowerView.h"
#include "powers/paint/circle/PaintCirclePower.h"
#include "powers/paint/effects/PaintEffectView.h"
#include "powers/paint/mines/SpawnablePaintMine.h"
#include "powers/paint/trailpulse/TrailPulsePower.h"
#include "powers/zone/damage/DamageZonePower.h"
#include "powers/zone/muddy/MuddyTerrainPower.h"
#include "powers/zone/viscosity/TerritoryViscosityPower.h"
#include "support/EngineTest.h"

#include <cmath>

namespace Corvel {
namespace {

constexpr float Near = 1e-4f;

// Gives degrees from the positive x axis, counterclockwise, in the range -180 to 180.
float AngleOf(Vector2 v) {
    return std::atan2(v.y, v.x) * 180.f / 3.14159265f;
}

TEST(PaintShapes, ACircleHasEnoughPointsForItsSizeAndStartsOnItsRight) {
    const struct {
        float radius;
        int points;
    } cases[] = {{1.f, 15}, {1.5f, 15}, {1.68f, 15}, {2.f, 18}, {3.f, 26}, {4.f, 35}, {5.f, 43}};
    for (const auto& each : cases) {
        std::vector<Vector2> shape;
        PowerPaintCreator::BuildCircle({2.f, -1.f}, each.radius, shape);
        ASSERT_EQ(static_cast<int>(shape.size()), each.points) << "radius " << each.radius;
        EXPECT_NEAR(shape[0].x, 2.f + each.radius, Near);
        EXPECT_NEAR(shape[0].y, -1.f, Near);
        // Clockwise: the second point lies below the first.
        EXPECT_LT(shape[1].y, -1.f);
        for (const Vector2 point : shape) {
            EXPECT_NEAR(Distance(point, {2.f, -1.f}), each.radius, Near);
        }
    }
}

TEST(PaintShapes, AConeOpensFromBehindItsSpotTheWayItFacesAndIsTheSameEachTime) {
    std::vector<Vector2> cone;
    // The direction is normalized: length 2 here and length 1 below give the same cone. The apex
    // sits 1.5 behind the spot, so the arc's radius is 4 + 1.5 = 5.5.
    PowerPaintCreator::BuildCone({0.f, 0.f}, {0.f, 2.f}, 4.f, 1.5f, 45.f, cone);
    ASSERT_EQ(cone.size(), 7u);
    const Vector2 apex{0.f, -1.5f};
    // The apex closes the list after six arc points. The arc runs clockwise across the 45 degrees
    // centred on the facing of 90, from 112.5 down to 67.5.
    EXPECT_NEAR(cone.back().x, apex.x, Near);
    EXPECT_NEAR(cone.back().y, apex.y, Near);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(Distance(cone[i], apex), 5.5f, Near);
    }
    EXPECT_NEAR(AngleOf(cone.front() - apex), 112.5f, 1e-3f);
    EXPECT_NEAR(AngleOf(cone[5] - apex), 67.5f, 1e-3f);

    std::vector<Vector2> again;
    PowerPaintCreator::BuildCone({3.f, 7.f}, {0.f, 1.f}, 4.f, 1.5f, 45.f, again);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_NEAR(again[i].x - 3.f, cone[i].x, Near);
        EXPECT_NEAR(again[i].y - 7.f, cone[i].y, Near);
    }

    PowerPaintCreator::BuildCone({1.f, 1.f}, {0.f, 0.f}, 4.f, 1.5f, 45.f, cone);
    EXPECT_NEAR(cone.back().x, 1.f, Near) << "with no direction, the apex stays on the spot";
}

TEST(PaintShapes, ABowlingLaneIsAClosedRingAsWideAsTheBall) {
    // Four corners and a repeat of the first make five points. Corners 0 and 1 span the lane's
    // length, corners 0 and 3 its width, so a changed corner order fails here.
    const std::vector<Vector2> lane = PaintBowlingPowerView::Ribbon({0.f, 0.f}, {0.f, 5.f}, {0.f, 1.f}, 1.f);
    ASSERT_EQ(lane.size(), 5u);
    EXPECT_EQ(lane.front(), lane.back());
    EXPECT_NEAR(Distance(lane[0], lane[3]), 1.f, Near);
    EXPECT_NEAR(Distance(lane[0], lane[1]), 5.f, Near);
}

TEST(PaintEffects, TheConesSprayRunsFasterForLongerPaints) {
    const PaintConeEffectView::SpeedVariation variation{.Short = 2.f, .Long = 1.f};
    const struct {
        float duration;
        float speed;
    } cases[] = {{0.1f, 2.f}, {0.2f, 2.f}, {0.35f, 1.5f}, {0.5f, 1.f}, {3.f, 1.f}};
    for (const auto& each : cases) {
        EXPECT_NEAR(PaintConeEffectView::VariableSpeed(variation, each.duration), each.speed, Near) << each.duration;
    }
}

TEST(PaintPowerSettings, TheGaugeShowsTheRadiusToOneDecimalAndTheOthersInTheirOwnForms) {
    PaintCirclePowerSettings circle;
    const struct {
        float radius;
        // 5.25 and 5.75 are exact in binary, so they are real ties, and both go to the even digit:
        // 5.2 and 5.8.
        std::string shown;
    } radii[] = {{5.f, "5"}, {5.25f, "5.2"}, {5.75f, "5.8"}, {6.5f, "6.5"}, {6.125f, "6.1"}};
    for (const auto& each : radii) {
        circle.PaintRadius = each.radius;
        EXPECT_EQ(circle.UpgradableParameterValue(), each.shown);
    }
    TrailPulsePowerSettings pulse;
    pulse.PaintWaves = 4;
    EXPECT_EQ(pulse.UpgradableParameterValue(), "4");
    DamageZonePowerSettings damage;
    damage.DamagePerSecond = 27.5f;
    EXPECT_EQ(damage.UpgradableParameterValue(), "28");
    TerritoryViscosityPowerSettings viscosity;
    viscosity.Viscosity = 1.3f;
    EXPECT_EQ(viscosity.UpgradableParameterValue(), "1.3");
    viscosity.Viscosity = 1.456f;
    EXPECT_EQ(viscosity.UpgradableParameterValue(), "1.46");
}

TEST(MuddyTerrain, ARivalSinksAsItsHealthDrops) {
    EXPECT_NEAR(MuddyTerrainPower::SinkDepth(1.f), 0.f, Near);
    EXPECT_NEAR(MuddyTerrainPower::SinkDepth(2.f), 0.f, Near);
    // The depth is 2.75 * (1 - health) with health clamped to 0..1, so 0.5 gives 1.375, and values
    // outside the range neither lift the rival nor sink it deeper.
    EXPECT_NEAR(MuddyTerrainPower::SinkDepth(0.5f), 1.375f, Near);
    EXPECT_NEAR(MuddyTerrainPower::SinkDepth(0.f), 2.75f, Near);
    EXPECT_NEAR(MuddyTerrainPower::SinkDepth(-0.1f), 2.75f, Near);
}

class SpawnableMineTest : public EngineTest {};

TEST_F(SpawnableMineTest, WithoutAnOwnerItIgnoresContactsAndItsTimerDrainsToAnEmptyRing) {
    const Ref<SpawnablePaintMine> mine = SpawnablePaintMine::Build(Node::Create("Arena"));
    int despawned = 0;
    mine->OnMineDespawned.Subscribe([&despawned](const Handle<SpawnablePaintMine>&) { ++despawned; });
    mine->OnSpawn({1.f, 2.f, 0.f});
    EXPECT_NEAR(mine->TimerOffset(), SpawnablePaintMine::TimerFullValue, Near);
    // Neither a collection nor a contact may despawn the mine here; the zero count checked further
    // down proves it.
    mine->DoCollect();
    mine->OnHeadEntered(nullptr);
    mine->SetLifespan(4.f);
    // The argument is the time passed since the last call, not a total: 1 and then 3 seconds use
    // up the lifespan of 4.
    mine->OnTimerUpdated(1.f);
    // A quarter of the life is gone, so 0.75 of the ring remains. The offset moves linearly from
    // -5 when full to 0.28 when empty, which gives -3.68 here.
    EXPECT_NEAR(mine->TimerOffset(), 0.28f + 0.75f * (-5.28f), Near);
    EXPECT_EQ(despawned, 0);
    mine->OnTimerUpdated(3.f);
    EXPECT_NEAR(mine->TimerOffset(), SpawnablePaintMine::TimerEmptyValue, Near);
    EXPECT_EQ(despawned, 1) << "an expired mine goes, far from any view at once";
}

/// A source of damage that writes down what it hears.
class RecordingSource final : public Object, public ICharacterHealthListener {
public:
    void OnHealthDepleted(const Handle<IPlayer>& /*player*/) override { ++Depletions; }
    void OnHealthUpdated(const Handle<IPlayer>& /*player*/, float health) override { Healths.push_back(health); }

    int Depletions = 0;
    std::vector<float> Healths;
};

class HealthTest : public EngineTest {
protected:
    Ref<RecordingSource> _first = MakeRef<RecordingSource>();
    Ref<RecordingSource> _second = MakeRef<RecordingSource>();
};

TEST_F(HealthTest, SourcesShareOneHealthAndTheLastAddedHearsItRunOut) {
    CharacterHealthController health({}, {});
    health.AddListener(_first);
    health.AddListener(_second);
    // Damage is counted against a full health of 100, reported as 1. The four hits leave 0.7, 0.4,
    // 0.1 and then 0, as the last is clamped from -0.2.
    for (int tick = 0; tick < 2; ++tick) {
        health.TryRemoveHealth(_first, 30.f);
        health.TryRemoveHealth(_second, 30.f);
    }
    EXPECT_EQ(_first->Depletions, 0);
    EXPECT_EQ(_second->Depletions, 1);
    // Both sources hear all four updates, including those caused by the other; the depletion goes
    // to one of them.
    EXPECT_EQ(_first->Healths.size(), 4u);
    EXPECT_NEAR(_first->Healths.back(), 0.f, Near);
    EXPECT_FALSE(health.HasListeners()) << "depletion starts it over";
    EXPECT_NEAR(health.Health(), 1.f, Near);
}

TEST_F(HealthTest, OnlyASourceThatAffectsThePlayerHurtsItAndNeverBelowNothing) {
    CharacterHealthController health({}, {});
    // This source has not been added yet, so its damage is dropped.
    health.TryRemoveHealth(_first, 50.f);
    EXPECT_NEAR(health.Health(), 1.f, Near);
    health.AddListener(_first);
    health.AddListener(_second);
    health.TryRemoveHealth(_first, 40.f);
    health.RemoveListener(_first);
    EXPECT_NEAR(health.Health(), 0.6f, Near) << "one source left keeps the damage";
    EXPECT_FALSE(health.HasListener(_first));
    EXPECT_FALSE(health.HasListener(nullptr));
    // With 0.6 left, a hit of 150 would end at -0.9; the source must be told 0 and hear one
    // depletion.
    health.TryRemoveHealth(_second, 150.f);
    EXPECT_NEAR(_second->Healths.back(), 0.f, Near);
    EXPECT_EQ(_second->Depletions, 1);
    // The depletion has already removed the listeners, so this source is the sole one, and its
    // removal leaves nobody affecting the player and health full.
    health.AddListener(_first);
    health.RemoveListener(_first);
    EXPECT_NEAR(health.Health(), 1.f, Near);
}

TEST_F(HealthTest, TheBarShowsOnlyWhileASourceAffectsThePlayer) {
    const Ref<CharacterHealthbarView> bar = CharacterHealthbarView::Build(Node::Create("Tag"));
    CharacterHealthController health({}, {});
    health.BindView(bar);
    EXPECT_FALSE(bar->IsShown());
    health.AddListener(_first);
    EXPECT_TRUE(bar->IsShown());
    health.TryRemoveHealth(_first, 25.f);
    EXPECT_NEAR(bar->ShownHealth(), 0.75f, Near);
    health.RemoveListener(_first);
    EXPECT_FALSE(bar->IsShown());
    // The bar is destroyed through its parent node when it has one, so that the parent does not
    // stay behind in the scene.
    Destroy(bar->Owner().Parent() ? *bar->Owner().Parent() : bar->Owner());
}

} // namespace
} // namespace Corvel
