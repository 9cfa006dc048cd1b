/*
 * Tests the economy through its real controllers, storage and configuration, from spending and
 * granting to the text of an amount. Tests of the wallet alone run on the bare fixture. Those that
 * need the table of ids or the chests call Launch, which builds the services anew over the same
 * storage and so also plays a restart. Configuration is changed before the launch that should meet
 * it, and errors that a test provokes are matched with TakeError.
 */
#include "app/scenes/ServiceHost.h"
#include "chests/ChestsController.h"
#include "chests/PowersChestController.h"
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "economy/CurrencyValue.h"
#include "economy/EconomyBaseConfig.h"
#include "economy/EconomyController.h"
#include "economy/EconomyFormulaHelper.h"
#include "economy/EconomyMultipliersConfig.h"
#include "economy/StartingCurrenciesConfig.h"
#include "economy/display/CurrencyFormatHelperExtensions.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/data/Enum.h"
#include "engine/data/JsonSerializer.h"
#include "engine/platform/Locale.h"
#include "engine/render/Sprite.h"
#include "engine/text/Localization.h"
#include "features/FeatureTest.h"
#include "meta/bonus/BonusGameV2DataModel.h"
#include "meta/bonus/config/BonusGameV2Config.h"
#include "meta/bonus/prizes/BonusGamePrizeCatalogue.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

using enum Currency;
using Wallet = CurrenciesController;

class Economy : public FeatureTest {
protected:
    Economy() {
        VandorStorage::Initialize();
        Locale::Override("en_US");
    }
    ~Economy() override { Locale::Override(""); }

    /// Calling it again is the next launch.
    EconomyController& Launch() {
        // The old services go before the cache is cleared, so the new ones find only what reached
        // the storage.
        DestroyImmediate(_services);
        Wallet::ClearCache();
        // Stays inactive while the controllers are assigned, and is switched on once all three are
        // in place.
        _services = Scenes::Active().Root().CreateChild("Services", /*active=*/false);
        ServiceHost host(*_services, ServiceControllerIds::ProjectMain, ServiceLayers::Scene);
        host.Assign(MakeRef<EconomyController>());
        host.Assign(MakeRef<ChestsController>());
        host.Assign(MakeRef<PowersChestController>());
        _services->SetActive(true);
        return *ServiceController::Get<EconomyController>();
    }

    static void Override(std::string json) { Features().EconomyBase.Config().CurrencyAmountJson = std::move(json); }

    Handle<Node> _services;
};

TEST_F(Economy, OnlyACoveredSpendChangesAndAnnouncesABalance) {
    Wallet::SetCurrency(GE, 99, /*broadcast=*/false);
    std::vector<std::pair<int64_t, int64_t>> changes;
    Wallet::OnCurrencyChanged.Subscribe([&](Currency, int64_t balance, int64_t change, const CurrencyHudOptions&) {
        changes.emplace_back(balance, change);
    });

    // A balance of 99 does not cover 100, and a negative spend would be a grant in disguise, so
    // both are refused. A spend of FREE succeeds with no balance behind it, and none of the three
    // is announced.
    EXPECT_FALSE(Wallet::SpendCurrency(GE, 100, Placement::debug));
    EXPECT_FALSE(Wallet::SpendCurrency(GE, -100, Placement::debug));
    EXPECT_TRUE(Wallet::SpendCurrency(FREE, 100, Placement::debug));
    Wallet::AddCurrency(GE, 1, Placement::debug);
    EXPECT_TRUE(Wallet::SpendCurrency(GE, 100, Placement::debug));

    // Each pair is the new balance and the signed change: the grant of 1 takes 99 to 100, and the
    // covered spend takes 100 to 0.
    EXPECT_EQ(changes, (decltype(changes){{100, 1}, {0, -100}}));
    EXPECT_EQ(VandorStorage::GetString("Currency.GE"), "0");
}

TEST_F(Economy, AGrantStartsFromTheSaveAndNotTheCache) {
    // Reading a balance that was never saved gives 0 and must not write a key for it.
    EXPECT_EQ(Wallet::GetCurrency(CO), 0);
    EXPECT_FALSE(VandorStorage::HasKey("Currency.CO"));
    // Written past the wallet, so the next read still gives the cached 0. The grant below has to
    // start from this 70, and its least amount of 10 makes 80; from the cache it would make 10.
    VandorStorage::SetString("Currency.CO", "70");
    EXPECT_EQ(Wallet::GetCurrency(CO), 0);

    // With no yield, a share of it is the least amount.
    Wallet::AddCurrency(CurrencyValue(CO_Multiplier, 50), Placement::debug);
    EXPECT_EQ(Wallet::GetCurrency(CO), 80);
    // A quarter of 500 is 125, which lies halfway between two tens and goes to the even one, 120.
    EXPECT_EQ(CurrencyValue(CO_Multiplier, 25).GetQuantityCustom(10, 500).q, 120);

    // Deleting the storage has to drop the cached 80 as well.
    VandorStorage::DeleteStorage();
    EXPECT_EQ(Wallet::GetCurrency(CO), 0);
}

TEST_F(Economy, AChestAlwaysCallsBack) {
    int closed = 0;
    GrantOptions options{.OnChestClosed = [&] { ++closed; }};
    Wallet::AddCurrency(CurrencyAmount::Chest(ChestType::Rare), Placement::debug, options);
    // With no controller the chest cannot be opened, yet the callback still runs. That is the
    // first of the two closings counted below, since a caller may be waiting for it to go on.
    EXPECT_TRUE(TakeError("ChestsController is not registered"));

    Launch();
    Wallet::AddCurrency(CurrencyAmount::Chest(ChestType::Rare), Placement::debug, options);
    EXPECT_GT(Wallet::GetCurrency(CO), 0) << "a refused chest is paid out";
    EXPECT_EQ(closed, 2);

    options.HudOptions.delay = 1.5f;
    Wallet::AddCurrency(CurrencyAmount::Chest(ChestType::Classic), Placement::debug, options);
    // The two runs add up to 1.4 and then 1.6 seconds, on either side of the delay of 1.5, so the
    // callback is shown to be neither early nor lost.
    RunSeconds(1.4f);
    EXPECT_EQ(closed, 2);
    RunSeconds(0.2f);
    EXPECT_EQ(closed, 3);
}

TEST_F(Economy, AmountsAreRoundedHalfToEvenAndClamped) {
    // The amounts are held between 100 and 900 and rounded by 50. 225 is 4.5 steps and goes to 4,
    // or 200, while 275 is 5.5 steps and goes to 6, or 300. Division by zero ends at the upper
    // bound and 0/0 at the lower, and an unknown name counts as 1, so 700 stays 700.
    const std::pair<const char*, int> cases[] = {
        {"225", 200},
        {"275", 300},
        {"174", 150},
        {"0", 100},
        {"Pow(10,30)", 900},
        {"1/0", 900},
        {"0/0", 100},
        {"700*unknown", 700},
        {"if(countryLevel>2, 400, 500)", 400},
        {"100*Pow(2,countryLevel-2)", 200},
    };
    // The formulas read this shared value: with 3, the condition picks 400, and 100*Pow(2,1) is
    // 200.
    EconomyFormulaHelper::CountryLevel = 3;
    for (const auto& [formula, expected] : cases) {
        const CurrencyAmountConfig config{CurrencyType::Formula, CO, 0, 100, 900, 50, formula};
        EXPECT_EQ(config.Evaluate(1.f).Quantity, expected) << formula;
    }
    // A formula that cannot be parsed gives 0 and logs an error, unlike a division by zero, which
    // logs none here.
    EXPECT_EQ(EconomyFormulaHelper::EvaluateFormula("2*(3"), 0.f);
    EXPECT_TRUE(TakeError("Cannot evaluate"));
}

TEST_F(Economy, IdsAreLookedUpAndScaledByTheirKind) {
    Features().EconomyMultipliers.Config().MultiplierJson = R"([{"Multiplier":1.5,"Currency":1,"TransactionType":0}])";
    const EconomyController& economy = Launch();

    // The multiplier reaches what the player is given and not what the player pays: 1500 times 1.5
    // is 2250 as a tap, and the sink of the same id stays 1500.
    EXPECT_EQ(economy.GetTap("co_55"), (CurrencyAmount{CO, 2250}));
    EXPECT_EQ(economy.GetSink("co_55"), (CurrencyAmount{CO, 1500}));
    EXPECT_EQ(economy.GetSink("ge_51"), (CurrencyAmount{GE, 20}));
    EXPECT_EQ(economy.GetTap("sk_01"), economy.GetTap("ge_01"));
    EXPECT_EQ(economy.GetTap(""), CurrencyAmount());
    EXPECT_EQ(economy.GetTap("nothing"), CurrencyAmount());
    EXPECT_TRUE(TakeError("No currency amount found for id nothing"));
}

TEST_F(Economy, AnOverrideWithAnyFaultIsRejectedWhole) {
    const CurrencyAmount shipped = Launch().GetTap("ge_01");
    for (const std::string entry : {R"({"C":1,"Q":1,"R":0})", R"({"T":7,"C":1,"Q":1,"R":1})", R"({"T":2,"C":1,"R":1})",
                                    R"({"T":1,"C":1,"Mi":2,"Ma":1,"R":1})", R"({"C":1,"R":1})", "{"}) {
        // The sound entry for ge_01 stands before the faulty one. If entries were applied one by
        // one, its 777 would already be in place when the fault is met, so an unchanged amount
        // shows that nothing was taken over.
        Override(R"({"ge_01":{"C":2,"Q":777,"R":1},"bad":)" + entry + "}");
        EXPECT_EQ(Launch().GetTap("ge_01"), shipped) << entry;
        EXPECT_TRUE(TakeError("could not apply economy Base")) << entry;
    }
}

TEST_F(Economy, ANewPlayerIsFundedOnceEvenWhenTheConfigurationIsBad) {
    LoadShipped();
    Override("{");
    Features().EconomyMultipliers.Config().MultiplierJson = "[{";
    Launch();
    // Both configurations are broken, and the new player still gets the starting amount from the
    // shipped table.
    EXPECT_EQ(Wallet::GetCurrency(CO), 6000);

    // Emptied and launched again: a balance of 0 must not be taken for that of a new player, or
    // spending everything would earn the starting amount anew.
    Wallet::SetCurrency(CO, 0, false);
    Wallet::SetCurrency(GE, 0, false);
    Launch();
    EXPECT_EQ(Wallet::GetCurrency(CO), 0);
    EXPECT_TRUE(TakeError("Error in multipliers"));
    EXPECT_TRUE(TakeError("could not apply economy"));
}

TEST_F(Economy, EveryIdOfTheShippedConfigurationExists) {
    LoadShipped();
    EconomyController& economy = Launch();
    EXPECT_TRUE(economy.Verify());

    // The same wrong id twice gives one message with a count, so a fault is found by its id
    // however often it is used.
    Features().StartingCurrencies.Config().TapIds = {"nothing", "nothing"};
    EXPECT_FALSE(economy.Verify());
    EXPECT_TRUE(TakeError("id nothing, used 2 times"));
}

TEST_F(Economy, TheTableNamesNoRewardOfTheBuiltInAmountsWithAnotherAmount) {
    // The built-in amounts lie over the table, so a table entry of the same id and another amount is never paid:
    // whoever reads the table, or gives the id to a new feature, is told a wrong price.
    const auto pays = [](const CurrencyAmountConfig& entry) {
        const std::string currency(Enum::Name(entry.Currency));
        switch (entry.Type) {
        case CurrencyType::Static:
            return fmt::format("{} {} by {}", entry.Quantity, currency, entry.Rounding);
        case CurrencyType::Range:
            return fmt::format("{} to {} {} by {}", entry.MinValue, entry.MaxValue, currency, entry.Rounding);
        case CurrencyType::Formula:
            return fmt::format("{} {} within {} to {} by {}", entry.Formula, currency, entry.MinValue, entry.MaxValue,
                               entry.Rounding);
        }
        return std::string("an amount of no kind");
    };
    LoadShipped();
    const auto table = JsonSerializer::LoadAsset<EconomyController::Table>("config/economy.json");
    const auto builtIn =
        JsonSerializer::Deserialize<EconomyController::Table>(Features().EconomyBase.Config().CurrencyAmountJson);
    // With no built-in amounts the loop would compare nothing and pass.
    ASSERT_FALSE(builtIn.empty());
    for (const auto& [id, entry] : table) {
        if (const auto laidOver = builtIn.find(id); laidOver != builtIn.end()) {
            EXPECT_EQ(pays(entry), pays(laidOver->second)) << id << " is paid as the built-in amounts say";
        }
    }
}

TEST_F(Economy, TheBonusRoundsCoinsPayPocketMoneyAndNotTheBuiltInRewardsOfTheSameId) {
    // The built-in amounts replace the table's entry of the same id, so a pick-up on a taken id paid thousands.
    LoadShipped();
    const EconomyController& economy = Launch();
    BonusGameV2DataModel table(BonusGamePrizeCatalogue::CurrencyDefinitions(),
                               BonusGamePrizeCatalogue::ClockDefinitions(),
                               BonusGamePrizeCatalogue::PowerupDefinitions());
    // The model is filled from the shipped configuration, so the test follows the ids that the
    // bonus round really hands out.
    table.Initialize(Features().BonusGameV2.Config());
    for (const BonusGamePrizeType kind : {BonusGamePrizeType::Coins, BonusGamePrizeType::CoinsSmall,
                                          BonusGamePrizeType::CoinsMedium, BonusGamePrizeType::CoinsBig}) {
        const auto prize = table.GetPrize(kind).As<BonusGameCurrencyPrize>();
        ASSERT_TRUE(prize) << static_cast<int>(kind);
        // The id can depend on the number of games played, so an early, a middle and a late player
        // are tried. The limit of 100 is what catches an id that has become one of the large
        // built-in rewards.
        for (const int games : {1, 10, 100}) {
            const CurrencyAmount paid = economy.GetTap(prize->GetTapId(games));
            EXPECT_EQ(paid.Currency, CO) << static_cast<int>(kind);
            EXPECT_GT(paid.Quantity, 0) << static_cast<int>(kind);
            EXPECT_LE(paid.Quantity, 100) << static_cast<int>(kind) << " after " << games << " games";
        }
    }
}

TEST_F(Economy, AmountsHaveAShortTextAndAPicture) {
    // A rounding that reaches the next whole number, or a thousand of the unit, gives that number or unit.
    const std::pair<int, const char*> texts[] = {
        {999, "999"},      {1000, "1K"},        {1100, "1.1K"},       {1234, "1.23K"}, {1500, "1.50K"},
        {1994, "1.99K"},   {1999, "2K"},        {999'499, "999.50K"}, {999'999, "1M"}, {2'000'000, "2M"},
        {1'999'999, "2M"}, {999'999'999, "1B"}, {2147483647, "2.15B"}};
    // 1994 is cut to two decimals as 1.99K, while 1999 would read 2.00 and becomes 2K. 999'499
    // still fits its unit as 999.50K, but 999'999 would read 1000K and so moves on to 1M.
    for (const auto& [number, text] : texts) {
        EXPECT_EQ(CurrencyFormatHelperExtensions::FormatCurrencyNumber(number), text);
    }
    EXPECT_EQ(CurrencySpriteHelper::FormatCurrency(CO_Multiplier, 1500), "1.50K <sprite name=CO>");
    // For a chest the number tells which chest it is, so it goes into the name of the sprite and
    // is not shown as a count.
    EXPECT_EQ(CurrencySpriteHelper::FormatCurrency(CHEST, 12), "<sprite name=CHEST_12>");
    Locale::Override("de_DE");
    // The decimal sign follows the locale, and a whole number such as 2M has none to change.
    EXPECT_EQ(CurrencyFormatHelperExtensions::FormatCurrencyNumber(1234), "1,23K");
    EXPECT_EQ(CurrencyFormatHelperExtensions::FormatCurrencyNumber(2'000'000), "2M");
    // In the words of the language of the texts.
    Locale::Override("ar_EG");
    Localization::SetCurrentLanguage("Arabic");
    EXPECT_EQ(CurrencyFormatHelperExtensions::FormatCurrencyNumber(1200), "1.20\u00A0ألف");
    Localization::SetCurrentLanguage("English");
    // 250 is the last quantity with picture 1, and 251 the first with picture 2.
    EXPECT_EQ(CurrencySpriteHelper::GetSpriteIndexForQuantity(CO, 250), 1);
    EXPECT_EQ(CurrencySpriteHelper::GetSpriteIndexForQuantity(CO, 251), 2);
    // Goes through the enum itself, so a currency added later is covered and fails here if it has
    // no picture. The translation is only called to see that it runs for each.
    for (const Currency currency : Enum::Values<Currency>()) {
        EXPECT_TRUE(CurrencySpriteHelper::GetSpriteForCurrency({currency, 99}, true));
        CurrencySpriteHelper::GetTranslation(currency);
    }
}

} // namespace
} // namespace Corvel
