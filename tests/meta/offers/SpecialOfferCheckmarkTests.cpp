/*
 * Checks how a reward card swaps its plain check mark for a special offer's animated one. The
 * special view is built under the card's node and handed over with SetSpecialOfferCheckmark; from
 * then on EnableCheckMark shows it and leaves the plain one hidden. SetReward hides both again, so
 * a card must be filled before it is checked.
 */
#include "economy/display/RewardView.h"
#include "engine/canvas/CanvasGroup.h"
#include "meta/offers/SpecialOfferCheckmarkView.h"
#include "ui/UITest.h"

namespace Corvel {

namespace {

class SpecialOfferCheckmark : public UIFixture<> {
protected:
    SpecialOfferCheckmark() { StartUI(); }

    Node& Page() const { return *_ui->LayerRoot(UIViewLayerType::Screens); }

    // Finds the node by name whether or not it is active, so the tests can also assert that it is
    // hidden.
    static Node& PlainCheckMark(const RewardView& card) { return *card.Owner().Find("CheckMark"); }
    static float Alpha(const SpecialOfferCheckmarkView& checkmark) {
        return checkmark.Owner().Get<CanvasGroup>()->Alpha();
    }
};

TEST_F(SpecialOfferCheckmark, ItLandsOnTheCardFromTwiceItsSizeInPlaceOfThePlainOne) {
    const Ref<RewardView> card = RewardView::Build(Page());
    const Ref<SpecialOfferCheckmarkView> special = SpecialOfferCheckmarkView::Build(card->Owner());
    card->SetSpecialOfferCheckmark(special);
    card->SetReward({Currency::GE, 300});
    RunFrames();
    EXPECT_FALSE(special->Owner().ActiveSelf());

    card->EnableCheckMark(/*animate=*/true);
    // A single frame catches the animation near its start, at almost double size and nearly
    // transparent.
    RunFrames(1);
    EXPECT_TRUE(special->Owner().ActiveSelf());
    EXPECT_FALSE(PlainCheckMark(*card).ActiveSelf());
    EXPECT_GT(special->Owner().LocalScale().x, 1.8f);
    EXPECT_LT(Alpha(*special), 0.2f);

    // The extra 0.05 seconds carries the clock past the end of the animation, so the exact final
    // values can be compared.
    RunSeconds(SpecialOfferCheckmarkView::ShowSeconds + 0.05f);
    EXPECT_FLOAT_EQ(special->Owner().LocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(Alpha(*special), 1.f);

    // A new fill takes every check mark away.
    card->SetReward({Currency::CO, 50});
    EXPECT_FALSE(special->Owner().ActiveSelf());
    EXPECT_FALSE(PlainCheckMark(*card).ActiveSelf());
}

TEST_F(SpecialOfferCheckmark, ACardWithoutOneKeepsItsPlainCheckMark) {
    const Ref<RewardView> card = RewardView::Build(Page());
    card->SetReward({Currency::GE, 300});
    RunFrames();
    card->EnableCheckMark(/*animate=*/true);
    RunSeconds(0.4f);
    EXPECT_TRUE(PlainCheckMark(*card).ActiveSelf());
    EXPECT_FLOAT_EQ(PlainCheckMark(*card).LocalScale().x, 1.f);
}

} // namespace
} // namespace Corvel
