/*
 * Loads the shipped powers configuration through a real characters manager and checks what it
 * yields for each power type. A type needs three things before it can be built: a registered
 * factory, settings by rank and a view. The tests take these away or replace them and look for the
 * exact error that follows. Registrations and the remote text have to be in place before Start
 * loads the configuration, so tests that vary them do so first or pass the text in.
 */
#include "characters/CharactersManager.h"
#include "core/services/AbstractChildServiceController.h"
#include "core/services/ServiceController.h"
#include "engine/assets/Assets.h"
#include "features/FeatureTest.h"
#include "powers/bombs/BombPowers.h"
#include "powers/core/CharacterPowersConfig.h"
#include "powers/core/PowerBase.h"
#include "powers/core/PowersConfiguration.h"
#include "powers/core/PowersFactory.h"
#include "powers/electric/ElectricPowers.h"
#include "powers/fire/FirePowers.h"
#include "powers/freezing/FreezingPowers.h"
#include "powers/paint/PaintPowers.h"
#include "powers/shield/ShieldPowers.h"
#include "powers/shield/ShieldedAreaPower.h"
#include "powers/shock/ShockPowers.h"
#include "powers/speed/SpeedPowers.h"
#include "powers/tail/TailPowers.h"
#include "powers/vision/VisionPowers.h"
#include "powers/zone/ZonePowers.h"
#include "skins/SkinController.h"
#include "skins/catalogue/SkinAssets.h"
#include "skins/catalogue/SkinCatalogue.h"

#include <gtest/gtest.h>

namespace Corvel {

namespace {

/// The shipped characters and the shipped powers configuration.
class PowersConfigurationTest : public FeatureTest {
protected:
    // Registrations come first, then the services, and the load last, because it draws on all of
    // them. The remote text is empty by default, which leaves the shipped ranks in force.
    void Start(std::string remotePowers = {}) {
        ShieldPowers::Register();
        Features().CharacterPowers.Config().PowersConfigJson = std::move(remotePowers);
        SkinAssets::Register(SkinCatalogue::Shipped());
        Assets::Register(PowersConfiguration::AssetKey, [] { return PowersConfiguration::LoadShipped(); });
        _services = Node::Create("Services");
        _services->Add<SceneServiceController>(ServiceControllerIds::SceneMain, /*autoInitialize=*/true);
        ServiceController::Register(_services->Add<SkinController>());
        _characters = _services->Add<CharactersManager>();
        ServiceController::Register(_characters);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's next
        // lines would still run.
        ASSERT_TRUE(_characters->EnsurePowersConfigurationLoaded());
    }

    // Dereferences the loaded configuration, so it may be called only after Start has succeeded.
    const PowersConfiguration& Configuration() const { return *_characters->GetPowersConfiguration(); }

    Handle<Node> _services;
    Handle<CharactersManager> _characters;
};

TEST_F(PowersConfigurationTest, EveryConfiguredTypeHasItsTenRanksAndItsView) {
    Start();
    for (const auto& [name, type] : PowersConfiguration::EntryNames()) {
        const PowerSettingsConfigBase* ranks = Configuration().GetPowerConfig(type);
        ASSERT_NE(ranks, nullptr) << name;
        EXPECT_EQ(ranks->RanksCount(), 10) << name;
        const PowerViewConfigBase* view = Configuration().GetView(type);
        ASSERT_NE(view, nullptr) << name;
        EXPECT_FALSE(view->Name.empty()) << name;
        EXPECT_FALSE(view->Icon.empty()) << name;
    }
}

// Every power type but the seventeen, read strictly from its own file, with the families of powers all registered.
TEST_F(PowersConfigurationTest, TheUncarriedPowersSwitchAddsEveryOtherTypeWithItsRanksAndView) {
    // The list holds plain function pointers. The shield family is absent because Start registers
    // it for every test.
    for (const auto registerFamily :
         {&PaintPowers::Register, &ZonePowers::Register, &SpeedPowers::Register, &ShockPowers::Register,
          &TailPowers::Register, &VisionPowers::Register, &ElectricPowers::Register, &FreezingPowers::Register,
          &BombPowers::Register, &FirePowers::Register}) {
        registerFamily();
    }
    // The switch is set before Start so that it is already on when the configuration loads.
    Features().CharacterPowers.Config().UncarriedPowers = true;
    Start();
    // The loop walks the numeric values, so it relies on the enum running without gaps from
    // CoinDrop to Inferno. A value in between without settings, view or factory fails with its
    // number shown.
    for (int value = static_cast<int>(PowerType::CoinDrop); value <= static_cast<int>(PowerType::Inferno); ++value) {
        const auto type = static_cast<PowerType>(value);
        const PowerSettingsConfigBase* ranks = Configuration().GetPowerConfig(type);
        ASSERT_NE(ranks, nullptr) << value;
        // These types need at least one rank, not the ten asked of the configured ones.
        EXPECT_GE(ranks->RanksCount(), 1) << value;
        const PowerViewConfigBase* view = Configuration().GetView(type);
        ASSERT_NE(view, nullptr) << value;
        EXPECT_FALSE(view->Name.empty()) << value;
        EXPECT_TRUE(PowersFactory::HasFactory(type)) << value;
    }
}

TEST_F(PowersConfigurationTest, AnUnconfiguredTypeIsRefusedWithItsThreeMessages) {
    Start();
    // The factory exists here, so creation gets as far as looking up both settings and view, and
    // each miss logs its own message before the factory reports the failure.
    EXPECT_EQ(PowersFactory::CreatePower(PowerType::CoinDrop, 2), nullptr);
    EXPECT_TRUE(TakeError("Settings for CoinDrop not found"));
    EXPECT_TRUE(TakeError("View for CoinDrop not found"));
    EXPECT_TRUE(TakeError("PowersFactory: missing settings or view for CoinDrop"));
    // None has no factory, so it stops earlier, with a single message and no lookups.
    EXPECT_EQ(PowersFactory::CreatePower(PowerType::None, 0), nullptr);
    EXPECT_TRUE(TakeError("PowersFactory: No factory found for power type None"));
}

TEST_F(PowersConfigurationTest, ARankBeyondTheLastBuildsTheLast) {
    Start();
    // Ten ranks have indices 0 to 9, so 25 is clamped to 9. The power built at 9 below must
    // therefore hold the very same settings object.
    const Ref<PowerBase> power = PowersFactory::CreatePower(PowerType::ShieldedArea, 25);
    const Ref<ShieldedAreaPower> shield = power.As<ShieldedAreaPower>();
    ASSERT_TRUE(shield);
    EXPECT_EQ(shield->Type(), PowerType::ShieldedArea);
    EXPECT_EQ(shield->EffectType(), PowerEffectType::Timer);
    EXPECT_FLOAT_EQ(shield->Settings().Radius, 10.5f);
    EXPECT_EQ(shield->Settings().UpgradableParameterValue(), "10.5");
    // Every power built at a rank shares that rank's record.
    const Ref<ShieldedAreaPower> other = PowersFactory::CreatePower(PowerType::ShieldedArea, 9).As<ShieldedAreaPower>();
    EXPECT_EQ(&other->Settings(), &shield->Settings());
    EXPECT_NE(Configuration().GetView<ShieldedAreaPowerViewConfig>(PowerType::ShieldedArea), nullptr);
}

TEST_F(PowersConfigurationTest, TheRemoteTextReplacesTheRanksItListsAndEmptiesTheRest) {
    // The text names one type and gives it two ranks, the second without any fields.
    Start(R"({"ShieldedArea": {"Settings": {"Ranks": [{"Radius": 3}, {}]}}})");
    const PowerSettingsConfigBase* ranks = Configuration().GetPowerConfig(PowerType::ShieldedArea);
    ASSERT_NE(ranks, nullptr);
    ASSERT_EQ(ranks->RanksCount(), 2);
    const auto radius = [&](int rank) {
        return std::dynamic_pointer_cast<const ShieldedAreaPowerSettings>(ranks->GetRankSettings(rank))->Radius;
    };
    EXPECT_FLOAT_EQ(radius(0), 3.f);
    // A field that the text leaves out keeps the class's default, not the shipped value.
    EXPECT_FLOAT_EQ(radius(1), 8.f);
    // The type still has its entry, but with no ranks in it. Creation therefore fails with the
    // factory's message, without the "not found" ones that a missing entry logs.
    EXPECT_EQ(Configuration().GetPowerConfig(PowerType::PaintCircle)->RanksCount(), 0);
    EXPECT_EQ(PowersFactory::CreatePower(PowerType::PaintCircle, 0), nullptr);
    EXPECT_TRUE(TakeError("PowersFactory: missing settings or view for PaintCircle"));
}

TEST_F(PowersConfigurationTest, AnUnreadableRemoteTextLeavesTheShippedRanks) {
    // The text breaks off before its closing brackets. It is all or nothing: the rank that could
    // be read is not applied either, and ShieldedArea keeps its ten.
    Start(R"({"ShieldedArea": {"Settings": {"Ranks": [{"Radius": 3})");
    EXPECT_TRUE(TakeError("PowersConfiguration: the remote powers text is unreadable"));
    EXPECT_EQ(Configuration().GetPowerConfig(PowerType::ShieldedArea)->RanksCount(), 10);
    EXPECT_EQ(Configuration().GetPowerConfig(PowerType::PaintCircle)->RanksCount(), 10);
}

TEST_F(PowersConfigurationTest, TheFirstRegistrationOfATypeWins) {
    Start();
    const PowerSettingsConfigBase* shipped = Configuration().GetPowerConfig(PowerType::ShieldedArea);
    // The second registration carries an empty rank list. Comparing pointers shows that it neither
    // replaced nor rebuilt the first entry.
    PowersConfiguration::AddPowerSettingsConfig(PowerType::ShieldedArea,
                                                std::make_shared<PowerSettingsConfig<ShieldedAreaPowerSettings>>());
    EXPECT_EQ(Configuration().GetPowerConfig(PowerType::ShieldedArea), shipped);
    // The table is static and shared by whoever asks, so after this even a configuration that is
    // already loaded finds nothing.
    PowersConfiguration::ResetPowerConfigs();
    EXPECT_EQ(Configuration().GetPowerConfig(PowerType::ShieldedArea), nullptr);
    EXPECT_TRUE(TakeError("Config for ShieldedArea not found"));
}

} // namespace

} // namespace Corvel
