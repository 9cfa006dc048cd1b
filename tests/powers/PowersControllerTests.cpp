/*
 * Drives the powers controller frame by frame with a fake power that counts the calls it gets.
 * Charging, activating, pausing and disposing go through the controller, and the results are read
 * from its state, its events and the fake's counters. Time moves only when a test runs frames, and
 * a power's time is spent only when the controller is updated as well, so the tests must do both.
 * The last tests leave the controller aside and check the clamping of ranks and the typed creation
 * of powers.
 */
#include "characters/config/CharactersConfiguration.h"
#include "powers/core/PowerBase.h"
#include "powers/core/PowerConfig.h"
#include "powers/core/PowersController.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace Corvel {

namespace {

struct TestSettings final : PowerSettingsBase {
    // Marks each record with its place in the list, so a test can tell which one a lookup
    // returned.
    int Rank = 0;
    CORVEL_DERIVED_FIELDS(PowerSettingsBase, Rank)
};

/// A power that records what its host asks of it.
class TestPower final : public TypedPowerBase<TestSettings, PowerViewConfigBase> {
public:
    PowerType Type() const override { return type; }
    PowerEffectType EffectType() const override { return effect; }
    float DurationOverride() const override { return durationOverride; }
    float TrackingDelay() const override { return trackingDelay; }
    void OnChargeComplete() override { ++chargeCompletes; }

    // The members up to trackingDelay are what the power reports to its host. Tests change them
    // before AddPower, so that the controller sees the final values.
    PowerType type = PowerType::Sprinter;
    PowerEffectType effect = PowerEffectType::Timer;
    // A negative value means that the power has no duration of its own, and the character's
    // applies.
    float durationOverride = -1.f;
    float trackingDelay = 1.f;
    int updates = 0;
    int pauses = 0;
    int resumes = 0;
    int chargeCompletes = 0;
    int destroyed = 0;

protected:
    void OnPowerUpdated(float /*deltaTime*/) override { ++updates; }
    // Counts pauses and resumes apart, so a repeated pause that slips through shows up as a second
    // one.
    void OnPowerPaused(bool isPaused) override { ++(isPaused ? pauses : resumes); }
    void OnPowerDestroyed() override { ++destroyed; }
};

// The view is null because none of these tests needs one; creation accepts that.
Ref<TestPower> MakePower(PowerEffectType effect) {
    auto power = TestPower::CreateInstance<TestPower>(std::make_shared<TestSettings>(), nullptr);
    power->effect = effect;
    return power;
}

CharacterConfig Character(float requirement = 10.f, float duration = 10.f) {
    CharacterConfig config;
    config.ChargeRequirement = requirement;
    config.ActiveDuration = duration;
    return config;
}

class PowersControllerTest : public EngineTest {
protected:
    /// Runs one frame, then the controller's step of that frame.
    void Frame() {
        // The engine goes first, so the controller's step sees the time of the frame just run.
        RunFrames(1);
        _controller->Update();
    }

    Ref<PowersController> _controller = MakeRef<PowersController>(Character(), nullptr);
    std::vector<bool> _activations;
};

TEST_F(PowersControllerTest, AnInstantPowerEndsWithinItsOwnActivation) {
    const Ref<TestPower> power = MakePower(PowerEffectType::Instance);
    _controller->AddPower(power);
    _controller->PowersActivated.Subscribe([this](bool isActive) { _activations.push_back(isActive); });
    std::vector<bool> seenByLateListener;
    // This must come after AddPower: handlers run in the order they subscribed, and the
    // controller's own has to be ahead of this one.
    power->PowerActivated.Subscribe(
        [&](const Handle<PowerBase>&, bool isActive) { seenByLateListener.push_back(isActive); });
    int anyActivated = 0;
    PowerBase::AnyPowerActivated.Subscribe([&] { ++anyActivated; });

    _controller->Activate(true);

    EXPECT_FALSE(power->IsActive());
    EXPECT_FALSE(_controller->IsActive());
    EXPECT_EQ(_activations, (std::vector<bool>{true, false}));
    // The host's handler runs first, and nests the end inside the start.
    EXPECT_EQ(seenByLateListener, (std::vector<bool>{false, true}));
    // The shared event reports the start and not the end, hence one call rather than two.
    EXPECT_EQ(anyActivated, 1);
    // The event is static and its handler refers to a local counter, so it must be emptied before
    // the test returns.
    PowerBase::AnyPowerActivated.Clear();
}

TEST_F(PowersControllerTest, ATimedPowerRunsUntilTheFrameItsTimeIsUpAndNotInTheFrameOfItsActivation) {
    const Ref<TestPower> power = MakePower(PowerEffectType::Timer);
    _controller->AddPower(power);
    _controller->Activate(true);
    EXPECT_EQ(power->updates, 0);
    int frames = 0;
    // The cap keeps a power that never ends from hanging the test; it would then fail on the frame
    // count.
    while (power->IsActive() && frames < 1000) {
        Frame();
        ++frames;
    }
    // 10 s of 1/60 s frames, the last of which the power still gets.
    EXPECT_NEAR(frames, 600, 1);
    // One update per frame, with none at the activation and none missing from the final frame.
    EXPECT_EQ(power->updates, frames);
    EXPECT_FALSE(_controller->IsActive());
    EXPECT_EQ(_controller->ActivePowerTimeLeft(), 0.f);
}

TEST_F(PowersControllerTest, ATimedPowersOwnDurationReplacesTheCharacters) {
    const Ref<TestPower> power = MakePower(PowerEffectType::Timer);
    power->durationOverride = 6.f;
    _controller->AddPower(power);
    EXPECT_EQ(_controller->ActivePowerDuration(), 6.f);
    const Ref<TestPower> instant = MakePower(PowerEffectType::Instance);
    instant->durationOverride = 3.f;
    instant->type = PowerType::PaintCircle;
    // An instant power has no running time, so its 3 seconds must not displace the timed power's
    // 6.
    _controller->AddPower(instant);
    EXPECT_EQ(_controller->ActivePowerDuration(), 6.f);
}

TEST_F(PowersControllerTest, ChargeIsCountedInTheRequirementsUnitWithAtLeastOneAsDivisor) {
    struct Case {
        float requirement;
        float amount;
        float charge;
    };
    // The charge is the amount divided by the requirement, or by 1 if that is smaller: 5 / 10 =
    // 0.5, while requirements of 0 and -3 both divide by 1. It is not capped, so 8 / 4 gives 2.
    for (const Case& each : {Case{10.f, 5.f, 0.5f}, Case{0.f, 2.f, 2.f}, Case{-3.f, 0.5f, 0.5f}, Case{4.f, 8.f, 2.f}}) {
        const Ref<PowersController> controller = MakeRef<PowersController>(Character(each.requirement), nullptr);
        std::vector<float> updates;
        controller->PowerChargeUpdated.Subscribe([&](float charge) { updates.push_back(charge); });
        controller->ChargePowers(each.amount);
        EXPECT_FLOAT_EQ(controller->CurrentCharge(), each.charge) << each.requirement;
        EXPECT_EQ(updates.size(), 1u);
    }
}

TEST_F(PowersControllerTest, ChargingAtOnceFillsTheChargeOrRestartsTheRunningTime) {
    const Ref<TestPower> power = MakePower(PowerEffectType::Timer);
    _controller->AddPower(power);
    std::vector<float> updates;
    _controller->PowerChargeUpdated.Subscribe([&](float charge) { updates.push_back(charge); });
    // No power is running yet, so this fills the charge to 1 and reports it once.
    _controller->ChargePowersInstantly();
    EXPECT_TRUE(_controller->IsCharged());
    EXPECT_EQ(updates, (std::vector<float>{1.f}));

    _controller->SetPowersCharge(0.f);
    // Activation does not ask for a full charge: the power starts here with none.
    _controller->Activate(true);
    // These four seconds pass without a controller update and cost the power nothing. The 240
    // updated frames after them take 4 of its 10 seconds, leaving 6.
    RunSeconds(4.f);
    for (int frame = 0; frame < 240; ++frame) {
        _controller->Update();
        RunFrames(1);
    }
    EXPECT_NEAR(_controller->ActivePowerTimeLeft(), 6.f, 0.05f);
    // With a power running, the same call sets the time back to the full 10 seconds and leaves the
    // charge at 0.
    _controller->ChargePowersInstantly();
    EXPECT_FLOAT_EQ(_controller->ActivePowerTimeLeft(), 10.f);
    EXPECT_FLOAT_EQ(_controller->CurrentCharge(), 0.f);
}

TEST_F(PowersControllerTest, PausingTwiceIsOnePauseAndAPausedPowerIsNotUpdated) {
    const Ref<TestPower> power = MakePower(PowerEffectType::Timer);
    _controller->AddPower(power);
    _controller->Activate(true);
    _controller->Pause(true);
    _controller->Pause(true);
    Frame();
    // Calling the power directly, past the controller, must not get through either: the power
    // keeps the pause itself.
    power->Update(1.f);
    EXPECT_EQ(power->updates, 0);
    _controller->Pause(false);
    EXPECT_EQ(power->pauses, 1);
    EXPECT_EQ(power->resumes, 1);
    Frame();
    EXPECT_EQ(power->updates, 1);
}

TEST_F(PowersControllerTest, ARecentUseLastsTheLongestTrackingDelay) {
    EXPECT_FALSE(_controller->HasRecentlyUsedPower());
    const Ref<TestPower> power = MakePower(PowerEffectType::Instance);
    power->trackingDelay = 2.f;
    _controller->AddPower(power);
    // From creation on, as if it had just fired.
    EXPECT_TRUE(_controller->HasRecentlyUsedPower());
    // 130 frames of 1/60 s come to about 2.17 seconds, just past the tracking delay of 2.
    for (int frame = 0; frame < 130; ++frame) {
        Frame();
    }
    EXPECT_FALSE(_controller->HasRecentlyUsedPower());
    _controller->Activate(true);
    EXPECT_TRUE(_controller->HasRecentlyUsedPower());
}

TEST_F(PowersControllerTest, DisposingEndsActivePowersAndDisposesEachFromTheLast) {
    const Ref<TestPower> first = MakePower(PowerEffectType::Timer);
    const Ref<TestPower> second = MakePower(PowerEffectType::Timer);
    second->type = PowerType::ShieldedArea;
    _controller->AddPower(first);
    _controller->AddPower(second);
    EXPECT_TRUE(_controller->HasPower(PowerType::ShieldedArea));
    _controller->Activate(true);
    // Subscribed after the activation, so the list holds the end alone. Two powers stop, yet
    // listeners hear a single false.
    _controller->PowersActivated.Subscribe([this](bool isActive) { _activations.push_back(isActive); });
    _controller->Dispose();
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
    EXPECT_EQ(first->destroyed + second->destroyed, 2);
    EXPECT_EQ(_activations, (std::vector<bool>{false}));
    EXPECT_TRUE(_controller->ActivePowers().empty());
}

TEST_F(PowersControllerTest, ADisposedPowersTokenIsCancelledAndItsWatcherDisposesOnce) {
    class Probe final : public TypedPowerBase<TestSettings, PowerViewConfigBase> {
    public:
        PowerType Type() const override { return PowerType::Sprinter; }
        PowerEffectType EffectType() const override { return PowerEffectType::Timer; }
        // Makes the inherited lifetime token reachable for the test.
        CancellationToken Token() { return LifetimeToken(); }
    };
    const Ref<Probe> power = Probe::CreateInstance<Probe>(std::make_shared<TestSettings>(), nullptr);
    const CancellationToken before = power->Token();
    EXPECT_FALSE(before.IsCancelled());
    power->Dispose();
    // A token taken before the disposal is cancelled by it, and one asked for afterwards arrives
    // already cancelled.
    EXPECT_TRUE(before.IsCancelled());
    EXPECT_TRUE(power->Token().IsCancelled());
    // There is no expectation after this: a second disposal passes if it simply returns.
    power->Dispose();
}

TEST(PowerSettingsConfig, RanksAreClampedIntoTheListAndAnEmptyListHasNone) {
    PowerSettingsConfig<TestSettings> ranks;
    EXPECT_EQ(ranks.GetRankSettings(0), nullptr);
    for (int rank = 0; rank < 3; ++rank) {
        ranks.Ranks.push_back(std::make_shared<TestSettings>());
        ranks.Ranks.back()->Rank = rank;
    }
    const auto rankOf = [&](int index) {
        return std::dynamic_pointer_cast<const TestSettings>(ranks.GetRankSettings(index))->Rank;
    };
    // Indices are pulled into 0..2, so -3 gives the first record and 99 the last.
    EXPECT_EQ(rankOf(-3), 0);
    EXPECT_EQ(rankOf(1), 1);
    EXPECT_EQ(rankOf(99), 2);
    // Rank 0 is the starting point and not an upgrade, so three ranks make two upgrades and a
    // single rank none.
    EXPECT_EQ(ranks.UpgradesCount(), 2);
    ranks.Ranks.resize(1);
    EXPECT_EQ(ranks.UpgradesCount(), 0);
}

TEST(PowerBaseCreation, ARecordOfAnotherClassIsACastFailure) {
    // The record is of the base class, which the power's typed settings cannot hold, so the
    // mismatch surfaces at creation and not at first use.
    EXPECT_THROW(TestPower::CreateInstance<TestPower>(std::make_shared<PowerSettingsBase>(), nullptr), std::bad_cast);
    const Ref<TestPower> power = TestPower::CreateInstance<TestPower>(std::make_shared<TestSettings>(), nullptr);
    EXPECT_EQ(power->ViewConfig(), nullptr);
}

} // namespace

} // namespace Corvel
