/*
 * Drives the header through real balance changes and simulated seconds, then reads back the
 * counter's text and whether it is active. Each test starts at a balance of 1000 with the header
 * initialized, and later steps build on the balance that earlier ones left.
 */
#include "core/storage/VandorStorage.h"
#include "economy/CurrenciesController.h"
#include "economy/header/CurrencyView.h"
#include "economy/header/HeaderView.h"
#include "engine/particles/ParticleImage.h"
#include "features/FeatureTest.h"
#include "ui/kit/Kit.h"

namespace Corvel {
namespace {

class Header : public FeatureTest {
protected:
    Header() {
        VandorStorage::Initialize();
        CurrenciesController::SetCurrency(Currency::CO, 1000, false);
        _header->OnServiceInitialize();
        RunSeconds(0.3f);
    }

    static void Fly(int coins) {
        const auto options = CurrencyHudOptions::BurstParticles(Vector3(270.f, 300.f, 0.f));
        CurrenciesController::AddCurrency(Currency::CO, coins, Placement::debug, {.HudOptions = options});
    }

    std::string Shown() const { return _header->CounterOf(Currency::CO)->Text().Text(); }
    bool IsInSight() const { return _header->CounterOf(Currency::CO)->Owner().ActiveInHierarchy(); }

    // Built before the constructor's body runs, so the view exists before storage and balance are
    // set; OnServiceInitialize follows both.
    Ref<HeaderView> _header = HeaderView::Build(Kit::ScreenCanvas(Scenes::Active().Root(), "Screen"));
};

TEST_F(Header, CountsOnceTheFirstCoinHasArrivedAndLeavesNothingBehind) {
    Fly(11345);
    RunSeconds(0.5f);
    // The balance is already 12345, but the text waits for the coins; once counted, it is
    // shortened to 12.35K.
    EXPECT_EQ(Shown(), "1000");
    EXPECT_EQ(_header->Owner().Find("Particles/Flight")->Get<ParticleImage>()->ParticleCount(), 50);
    RunSeconds(2.f);
    EXPECT_EQ(Shown(), "12.35K");
    EXPECT_FALSE(_header->Owner().Find("Particles/Flight"));
}

TEST_F(Header, NeverRestsOnAStaleBalance) {
    // The two changes overlap in flight: 1000 + 500 - 200 = 1300.
    Fly(500);
    Fly(-200);
    RunSeconds(3.f);
    EXPECT_EQ(Shown(), "1300");

    Fly(700);
    // No time runs before the check, so clearing must bring the text to 1300 + 700 at once.
    _header->ClearParticles();
    EXPECT_EQ(Shown(), "2000");

    Fly(1000);
    // Waits until the count is under way, so that Hide interrupts it midway.
    ASSERT_TRUE(RunUntil([&] { return Shown() != "2000"; }));
    _header->Hide();
    EXPECT_EQ(Shown(), "3000");
}

TEST_F(Header, TheLatestRequestDecidesWhetherItShows) {
    _header->Hide();
    _header->Show();
    _header->HideWithDelay(0.3f);
    _header->Show();
    // Outlasts the 0.3 second delay, which would expose a pending hide that the later Show had not
    // cancelled.
    RunSeconds(1.f);
    EXPECT_TRUE(IsInSight());

    // Here the later call does not win: the hide made with 2 outlasts the show made with 1.
    _header->SetVisibility(2, false);
    _header->SetVisibility(1, true);
    RunSeconds(1.f);
    EXPECT_FALSE(IsInSight());
}

} // namespace
} // namespace Corvel
