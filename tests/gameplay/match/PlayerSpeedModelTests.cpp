/*
 * Checks how speed multipliers combine, ease in and out, and end. A multiplier carries a linear
 * and an angular factor under one id, and frames have to run before a change shows in the speeds.
 */
#include "features/FeatureTest.h"
#include "gameplay/match/player/PlayerSpeedModel.h"

namespace Corvel {
namespace {

class PlayerSpeedModelTest : public FeatureTest {
protected:
    Ref<PlayerSpeedModel> _speed = MakeRef<PlayerSpeedModel>(10.f, 4.f, 1.f);
};

TEST_F(PlayerSpeedModelTest, MultipliersCompoundOverTheKillBonusAndUnderTheCeiling) {
    _speed->AdditiveLinearSpeed = 2.f;
    _speed->AddMultiplier(4.f, 1.f);
    const int slow = _speed->AddMultiplier(0.5f, 0.5f);
    RunFrames(2);
    // The bonus is added before multiplying: (10 + 2) * 4 * 0.5 = 24.
    EXPECT_FLOAT_EQ(_speed->GetLinearSpeed(), 24.f);
    EXPECT_FLOAT_EQ(_speed->GetAngularSpeed(false, 1.f, true), 2.f);
    EXPECT_FLOAT_EQ(_speed->GetAngularSpeed(true, 4.f, true), 3.f);

    _speed->AdditionalSpeedCeiling = 20.f;
    EXPECT_FLOAT_EQ(_speed->GetLinearSpeed(), 20.f);
    _speed->IgnoreSpeedCap = true;
    EXPECT_FLOAT_EQ(_speed->GetLinearSpeed(), 24.f);
    _speed->UpdateMultiplier(slow, -1.f, 1.f);
    // The product is now negative, 12 * 4 * -1, and the speed stops at 0 even with the cap
    // ignored.
    EXPECT_EQ(_speed->GetLinearSpeed(), 0.f);
}

TEST_F(PlayerSpeedModelTest, OneRemovedWhileEasingInGoesBackInTheTimeItTook) {
    const int id = _speed->AddMultiplier(2.f, 2.f, 1.f, Ease::Linear);
    RunSeconds(0.2f);
    EXPECT_NEAR(_speed->GetLinearMultiplier(id), 1.2f, 0.03f);
    // Only 0.2 s of easing in has passed, so leaving takes 0.2 s and not the 5 s asked for: it is
    // still there after 0.1 s and gone after 0.25 s.
    _speed->RemoveMultiplier(id, 5.f);
    RunSeconds(0.1f);
    EXPECT_TRUE(_speed->HasMultiplier(id));
    RunSeconds(0.15f);
    EXPECT_FALSE(_speed->HasMultiplier(id));

    _speed->RemoveMultiplier(id);
    EXPECT_TRUE(TakeError("Invalid id for removing multiplier"));
}

TEST_F(PlayerSpeedModelTest, AnUpdateKeepsOneThatIsLeavingAndAResetFinishesItOff) {
    const int kept = _speed->AddMultiplier(2.f, 2.f);
    const int leaving = _speed->AddMultiplier(3.f, 3.f);
    RunFrames(2);
    _speed->RemoveMultiplier(kept, 0.2f);
    _speed->RemoveMultiplier(leaving, 5.f);
    // The update calls off the removal. Its angular factor of 0 would also hold the angular
    // product at 0 until the reset.
    _speed->UpdateMultiplier(kept, 1.5f, 0.f, 0.1f);
    RunSeconds(0.5f);

    _speed->ResetAngularMultipliers();
    EXPECT_FALSE(_speed->HasMultiplier(leaving));
    EXPECT_FLOAT_EQ(_speed->LinearMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(_speed->AngularMultiplier(), 1.f);
}

} // namespace
} // namespace Corvel
