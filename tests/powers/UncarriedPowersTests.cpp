/*
 * Pins the numbers behind several powers without playing a game: the factory's coverage of the
 * power types, the gauge texts of the settings, and four small calculations. The catalogue test
 * needs the engine fixture and registers all assets before it asks the factory anything. The
 * others call static or free functions on plain values, so they share no state and can run in any
 * order. A changed default in a settings struct can break them, since several cases leave the
 * settings untouched.
 */
#include "app/catalogue/AssetCatalogue.h"
#include "powers/bombs/BombPowers.h"
#include "powers/bombs/BombProjectiles.h"
#include "powers/coins/CoinDropPower.h"
#include "powers/core/PowersFactory.h"
#include "powers/electric/DisruptorPower.h"
#include "powers/electric/ElectricFieldPower.h"
#include "powers/electric/TeslaTowerPower.h"
#include "powers/fire/FireMeteoriteRainPower.h"
#include "powers/fire/FireTailPower.h"
#include "powers/fire/FirecrackersPower.h"
#include "powers/fire/FlameThrowerPower.h"
#include "powers/fire/InfernoPower.h"
#include "powers/fire/LavaSplatterPower.h"
#include "powers/freezing/FreezingFieldPower.h"
#include "powers/paint/WavePaintPower.h"
#include "powers/spawnable/SpawnableFollower.h"
#include "powers/speed/ExplorerPower.h"
#include "powers/vision/TowerRadarPower.h"
#include "support/EngineTest.h"

#include <cmath>
#include <functional>

namespace Corvel {
namespace {

class PowerCatalogueTest : public EngineTest {};

TEST_F(PowerCatalogueTest, EveryPowerTypeHasItsClass) {
    AssetCatalogue::RegisterAll();
    // The loop walks the enum by its numbers, so it relies on the values from CoinDrop to Inferno
    // having no gaps. A type numbered after Inferno is not visited until the upper end is moved.
    for (int value = static_cast<int>(PowerType::CoinDrop); value <= static_cast<int>(PowerType::Inferno); ++value) {
        EXPECT_TRUE(PowersFactory::HasFactory(static_cast<PowerType>(value))) << "type " << value;
        EXPECT_TRUE(PowersFactory::MakeConfigEntry(static_cast<PowerType>(value))) << "type " << value;
    }
    EXPECT_FALSE(PowersFactory::HasFactory(PowerType::None));
}

// Starts from the default settings, lets the caller alter them and returns the resulting gauge
// text. T cannot be deduced from a lambda, so callers name it.
template <class T>
std::string Shown(const std::function<void(T&)>& set) {
    T settings;
    set(settings);
    return settings.UpgradableParameterValue();
}

TEST(UncarriedPowerSettings, TheGaugeShowsEachPowersOwnNumberInItsForm) {
    // 6.25 and 7.75 are exact in binary and lie halfway between two one-decimal values; both go to
    // the even digit, 6.2 and 7.8. A whole 4 loses its decimal. The flame's 4.05f is stored
    // slightly above 4.05 and would give 4.1 at one decimal, so its "4" pins a different form.
    const struct {
        std::string shown;
        std::string expected;
    } cases[] = {
        {Shown<ExplorerPowerSettings>([](auto&) {}), "0.1"},
        {Shown<ElectricFieldPowerSettings>([](auto& s) { s.FieldRadius = 6.25f; }), "6.2"},
        {Shown<TeslaTowerPowerSettings>([](auto&) {}), "10"},
        {Shown<DisruptorPowerSettings>([](auto& s) { s.Radius = 7.75f; }), "7.8"},
        {Shown<FreezingFieldPowerSettings>([](auto& s) { s.FieldRadius = 4.f; }), "4"},
        {Shown<FirecrackersPowerSettings>([](auto& s) { s.Amount = 3; }), "3"},
        {Shown<FirecrackersPowerSettings>([](auto& s) { s.Amount = 0; }), ""},
        {Shown<FireTailPowerSettings>([](auto& s) { s.fireCount = 6; }), "6"},
        {Shown<FlameThrowerPowerSettings>([](auto& s) { s.length = 4.05f; }), "4"},
        {Shown<InfernoPowerSettings>([](auto& s) { s.RotationSpeed = 90.f; }), "90"},
        {Shown<LavaSplatterPowerSettings>([](auto& s) { s.Count = 2; }), "2"},
        {Shown<FireMeteoriteRainPowerSettings>([](auto& s) { s.MeteoriteAmount = 0; }), ""},
        {Shown<BombPowerSettings>([](auto& s) { s.ExplosionRadius = 3.5f; }), "3.5"},
        {Shown<CoinDropPowerSettings>([](auto&) {}), "10"},
        {Shown<TowerRadarPowerSettings>([](auto&) {}), ""},
        {Shown<WavePaintPowerSettings>([](auto&) {}), ""},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(each.shown, each.expected);
    }
}

TEST(Explorer, TheBoostGrowsWithTheDistanceUpToItsCap) {
    ExplorerPowerSettings settings;
    // The factors fit 1 + 0.05 × distance: 10 gives 1.5, while 60 under a cap of 50 gives 3.5. A
    // cap of zero or below means no cap, so 60 gives 4 and 100 gives 6.
    const struct {
        int cap;
        float distance;
        float factor;
    } cases[] = {{50, 0.f, 1.f}, {50, 10.f, 1.5f}, {50, 60.f, 3.5f}, {0, 60.f, 4.f}, {-1, 100.f, 6.f}};
    for (const auto& each : cases) {
        settings.DistanceCap = each.cap;
        EXPECT_NEAR(ExplorerPower::SpeedFactor(settings, each.distance), each.factor, 1e-4f)
            << "cap " << each.cap << ", distance " << each.distance;
    }
}

TEST(WavePaint, PaintingsSpreadOverTheDurationFromTheActivationOn) {
    // The duration is divided by the gaps between paintings, not by their count: 6 / (3 - 1) = 3.
    // A single painting has no gap, and the infinite interval means a second one never falls due.
    EXPECT_NEAR(WavePaint::Interval(6.f, 3), 3.f, 1e-6f);
    EXPECT_NEAR(WavePaint::Interval(9.f, 4), 3.f, 1e-6f);
    EXPECT_TRUE(std::isinf(WavePaint::Interval(6.f, 1))) << "one painting, at activation only";
}

TEST(FireBomb, ItsTimerRingEmptiesAsTheBlastComes) {
    // The first argument is the time left, the second the whole fuse. The offset is linear between
    // the two end values, and more time left than the fuse holds, 5 of 2, is clamped to full.
    EXPECT_NEAR(FireBombProjectile::TimerOffset(2.f, 2.f), FireBombProjectile::TimerFullValue, 1e-5f);
    EXPECT_NEAR(FireBombProjectile::TimerOffset(1.f, 2.f), 0.28f - 0.5f * 5.28f, 1e-5f);
    EXPECT_NEAR(FireBombProjectile::TimerOffset(0.f, 2.f), FireBombProjectile::TimerEmptyValue, 1e-5f);
    EXPECT_NEAR(FireBombProjectile::TimerOffset(5.f, 2.f), FireBombProjectile::TimerFullValue, 1e-5f);
}

TEST(ScreenPointers, AMarkerStaysOnTheScreenAndPointsAtItsTarget) {
    const Vector2 screen{540.f, 960.f};
    const Vector2 marker{150.f, 150.f};
    // Positions are measured from the screen's centre. The marker may go as far as half the screen
    // less half its own size, 270 - 75 = 195, and y is clamped separately, so 10 stays 10.
    const Vector2 right = SpawnableFollower::EdgePosition(screen, marker, {1000.f, 10.f}, 0.f);
    EXPECT_NEAR(right.x, 195.f, 1e-4f);
    EXPECT_NEAR(right.y, 10.f, 1e-4f);
    // The margin of 24 comes off both limits: 195 - 24 = 171 across and 480 - 75 - 24 = 381 down.
    const Vector2 corner = SpawnableFollower::EdgePosition(screen, marker, {-900.f, -900.f}, 24.f);
    EXPECT_NEAR(corner.x, -171.f, 1e-4f);
    EXPECT_NEAR(corner.y, -381.f, 1e-4f);
    EXPECT_NEAR(SpawnableFollower::PointerDegrees({0.f, 0.f}, {0.f, 5.f}), 0.f, 1e-4f) << "up points up";
    // Angles grow counterclockwise from straight up, so a target to the right is at -90.
    EXPECT_NEAR(SpawnableFollower::PointerDegrees({0.f, 0.f}, {5.f, 0.f}), -90.f, 1e-4f);
}

} // namespace
} // namespace Corvel
