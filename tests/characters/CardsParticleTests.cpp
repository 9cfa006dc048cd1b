/*
 * Plays card bursts on a small canvas until they are swept away, and checks the timing formulas of
 * the shop card animations as plain functions. The burst tests need running frames; the formula
 * tests need no scene.
 */
#include "characters/cards/CardsParticleController.h"
#include "characters/cards/ShopCardAnimations.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "support/EngineTest.h"
#include "ui/kit/Kit.h"

namespace Corvel {

namespace {

class CardBursts : public EngineTest {
protected:
    CardBursts() {
        _canvas = Kit::ScreenCanvas(Scenes::Active().Root(), "Canvas");
        _icon = Kit::Group(*_canvas, "Icon").Size(100.f).At(Anchor::BottomLeft, 100.f, 100.f);
        _source = Kit::Group(*_canvas, "Source").Size(100.f).At(Anchor::Center);
        _cards = Kit::Group(*_canvas, "Cards").Fill().Add<CardsParticleController>(_icon, _icon);
    }

    Handle<Node> _canvas;
    Handle<Node> _icon;
    Handle<Node> _source;
    Handle<CardsParticleController> _cards;
};

TEST_F(CardBursts, ABurstHoldsAtMostFiftyCardsAndIsSweptOnceItStops) {
    int firstHits = 0;
    // 120 cards are asked for and the rate is held at 50, while the 3 of the second burst pass
    // unchanged. The callback counts once for the burst, not once a card.
    _cards->PlayBurst(_source, 0.f, 120, [&] { ++firstHits; });
    _cards->PlayBurst(_source, 0.2f, 3);
    ASSERT_EQ(_cards->LiveBurstCount(), 2);
    // Inactive children are included so that the burst delayed by 0.2 seconds is found as well.
    const auto bursts = _cards->Owner().GetAllInChildren<ParticleImage>(Search::IncludeInactive);
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_FLOAT_EQ(bursts[0]->Effect().rateOverLifetime, 50.f);
    EXPECT_FLOAT_EQ(bursts[1]->Effect().rateOverLifetime, 3.f);

    EXPECT_TRUE(RunUntil([&] { return _cards->LiveBurstCount() == 0; }, 5.f));
    EXPECT_EQ(firstHits, 1);
    // A burst from nowhere, or of nothing, is not played.
    _cards->PlayBurst({}, 0.f, 5);
    _cards->PlayBurst(_source, 0.f, 0);
    EXPECT_EQ(_cards->LiveBurstCount(), 0);
}

// The streak covers 2.5 widths in its duration: at 0.4 that is 0.4 * 2700 - 1080 = 0, the middle.
// Past the end it stays at 1.5 widths.
TEST(ShopCardAnimations, AFlareCrossesFromOneWidthLeftToOneAndAHalfRight) {
    EXPECT_FLOAT_EQ(PrismFlare::StreakX(0.f, 1.f, 1080.f), -1080.f);
    EXPECT_FLOAT_EQ(PrismFlare::StreakX(0.4f, 1.f, 1080.f), 0.f);
    EXPECT_FLOAT_EQ(PrismFlare::StreakX(1.f, 1.f, 1080.f), 1.5f * 1080.f);
    EXPECT_FLOAT_EQ(PrismFlare::StreakX(3.f, 1.f, 1080.f), 1.5f * 1080.f);
    const WaveJumpsAnimation wave(std::vector<Handle<RectTransform>>(5), {.StepDelay = 0.1f, .PauseDuration = 1.f});
    // Five steps of 0.1 and the pause of 1 make 1.5.
    EXPECT_FLOAT_EQ(wave.CycleSeconds(), 1.5f);
}

} // namespace

} // namespace Corvel
