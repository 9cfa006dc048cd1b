/*
 * Plays haptic groups through the launched services and samples the player's output to learn what
 * would be felt. The fixture launches in its constructor, Feel takes the peak over a stretch of
 * time, and Held works out the held group from that peak. Both run frames, so each check also
 * moves the clock on, which matters wherever a timer is tested. The last test builds clips from a
 * model alone.
 */
#include "appservices/AppServicesTest.h"
#include "appservices/haptics/HapticConfig.h"
#include "appservices/haptics/HapticGroupModel.h"
#include "engine/animation/Animator.h"
#include "engine/data/Enum.h"
#include "engine/runtime/Application.h"
#include "skins/notifications/SkinUnlockNotificationView.h"

namespace Corvel {
namespace {

using enum HapticGroups;

class HapticsTest : public AppServicesTest {
protected:
    HapticsTest() { Launch(); }

    static AbstractHapticController& Haptics() { return The<AbstractHapticController>(); }

    /// The strongest vibration of the coming time.
    static Vibration Feel(float seconds = 0.2f) {
        Vibration strongest;
        for (float time = 0.f; time < seconds; time += FrameSeconds) {
            RunFrames();
            // At equal amplitude the earlier reading stays, so the frequency returned is that of
            // the first peak.
            strongest = std::ranges::max(strongest, HapticPlayer::Output(), {}, &Vibration::amplitude);
        }
        return strongest;
    }

    /// The two held groups are told apart by their pitch.
    static HapticGroups Held() {
        // Any low vibration is taken for MoveThroughZone, so single taps must have died away
        // before this is asked.
        const Vibration felt = Feel();
        return felt.amplitude == 0.f ? None : felt.frequency > 0.5f ? EdgeSpark : MoveThroughZone;
    }
};

TEST_F(HapticsTest, EveryGroupIsFeltAndEnds) {
    for (const HapticGroups group : Enum::Values<HapticGroups>()) {
        SCOPED_TRACE(Enum::Name(group));
        Haptics().Play(group);
        EXPECT_EQ(Feel(1.f).amplitude > 0.1f, group != None);
        Haptics().Stop(group);
        EXPECT_EQ(Feel().amplitude, 0.f);
    }
}

TEST_F(HapticsTest, ASkinPopupsClipIsFeltAtTheImpactsItNames) {
    const struct {
        const char* event;
        bool felt;
    } cases[] = {{"DoSmallImpact", true}, {"DoImpactNew", true}, {"DoImpact", false}, {"PlayConfetti", false}};
    for (const auto& [event, felt] : cases) {
        SCOPED_TRACE(event);
        const Handle<Node> node = Scenes::Active().Root().CreateChild("Pedestal");
        node->Add<Animator>(AnimatorController{.states = {{.clip = {.length = 0.4f, .events = {{0.05f, event}}}}}});
        node->Add<SkinPopup::SkinAnimationListener>();
        // The event fires 0.05 seconds into the clip, well within the 0.4 seconds sampled.
        EXPECT_EQ(Feel(0.4f).amplitude > 0.f, felt);
        DestroyImmediate(node);
    }
}

TEST_F(HapticsTest, TheHighestHeldGroupPlaysUntilEachHoldIsLetGo) {
    // A stop without a hold must not count below zero. If it did, the two plays below would leave
    // one hold, and the single stop after them would already end it.
    Haptics().Stop(MoveThroughZone);
    Haptics().Play(MoveThroughZone);
    Haptics().Play(EdgeSpark);
    Haptics().Play(MoveThroughZone);
    EXPECT_EQ(Held(), EdgeSpark);
    Haptics().Stop(EdgeSpark);
    Haptics().Stop(MoveThroughZone);
    EXPECT_EQ(Held(), MoveThroughZone);
    Haptics().Stop(MoveThroughZone);
    EXPECT_EQ(Held(), None);
}

TEST_F(HapticsTest, AHeldGroupComesBackAfterEveryInterruption) {
    Haptics().Play(MoveThroughZone);
    Haptics().Play(UiDefaultClick);
    Haptics().Play(Die);
    RunSeconds(0.15f);
    EXPECT_GT(Feel(0.05f).amplitude, 0.4f) << "the click's timer cut the later vibration short";
    RunSeconds(0.5f);
    EXPECT_EQ(Held(), MoveThroughZone);

    Haptics().PauseContinuous();
    EXPECT_EQ(Held(), None);
    Haptics().ResumeContinuous();
    EXPECT_EQ(Held(), MoveThroughZone);

    Application::SetPaused(true);
    // Read without running a frame, since pausing has to silence the device at once.
    EXPECT_EQ(HapticPlayer::Output().amplitude, 0.f);
    Application::SetPaused(false);
    EXPECT_EQ(Held(), MoveThroughZone);

    const Tween pulses = Haptics().PlayDuration(2.f);
    // The pulses are told from the held group by their higher frequency; killing the tween gives
    // the held group its turn again.
    EXPECT_GT(Feel(0.5f).frequency, 0.5f);
    pulses.Kill();
    EXPECT_EQ(Held(), MoveThroughZone);

    Haptics().Stop();
    EXPECT_EQ(Held(), None);
}

TEST_F(HapticsTest, OnlyTheLatestDeferredPlayHappens) {
    Haptics().Play(Kill, LegacyHapticGroups::None, 2);
    RunFrames();
    // Arrives while the first play is still waiting, and replaces it. The amplitude below is the
    // click's, 0.225.
    Haptics().Play(UiDefaultClick, LegacyHapticGroups::None, 2);
    EXPECT_FLOAT_EQ(Feel().amplitude, 0.3f * 0.75f);
}

TEST_F(HapticsTest, TheSettingAndTheConfigurationEachSilenceIt) {
    Haptics().Play(EdgeSpark);
    The<SettingsController>().SetVibration(false);
    // A hold can be let go while vibration is off. Otherwise EdgeSpark would return when the
    // setting is switched on again.
    Haptics().Stop(EdgeSpark);
    Haptics().Play(Kill);
    EXPECT_EQ(Held(), None);
    The<SettingsController>().SetVibration(true);
    EXPECT_EQ(Held(), None);

    Haptics().Play(EdgeSpark);
    Features().Haptics.Config().IsEnabled = false;
    Haptics().Play(Kill);
    EXPECT_FALSE(Haptics().PlayDuration(1.f));
    EXPECT_EQ(Held(), None);
}

TEST_F(HapticsTest, APlainDeviceGetsFallbacksAndNoHeldGroups) {
    HapticPlayer::SetAdvancedHaptics(false);
    Haptics().Play(EdgeSpark);
    EXPECT_EQ(Held(), None);
    Haptics().Play(Paint);
    EXPECT_EQ(Feel(), (Vibration{0.6f * 0.75f, 0.5f}));
}

TEST(HapticGroupModel, BuildsClipDataForTapsAndForGlides) {
    HapticGroupModel model;
    // A model without hits has no pattern to build.
    EXPECT_FALSE(model.GetOrBuildContinuousCustomPatternJson());

    model = {};
    // Each hit is a time, an amplitude and a frequency. As taps they leave silence between them,
    // and the clip lasts 0.1 seconds beyond the last one: 0.25 + 0.1 = 0.35.
    model.CustomPatternHitModels = {{0.f, 0.5f, 0.2f}, {0.25f, 1.f, 0.8f}};
    // Asks the model afresh on every call, so each flag changed below has to show in the clip.
    const auto clip = [&] { return HapticClip::FromJson(*model.GetOrBuildContinuousCustomPatternJson()).value(); };
    EXPECT_FLOAT_EQ(clip().Duration(), 0.35f);
    EXPECT_EQ(clip().At(0.26f), (Vibration{1.f, 0.8f}));
    EXPECT_EQ(clip().At(0.125f), (Vibration{0.f, 1.f}));

    model.CustomPatternAsContinuous = true;
    EXPECT_FLOAT_EQ(clip().Duration(), 0.25f);
    // Halfway between the hits the glide is halfway between their amplitudes: (0.5 + 1) / 2 =
    // 0.75.
    EXPECT_EQ(clip().At(0.125f).amplitude, 0.75f);
    EXPECT_EQ(model.GetOrBuildContinuousCustomPatternJson()->find("emphasis"), std::string::npos);
    // Looping brings back the longer duration, although the hits are still set to glide.
    model.Loop = true;
    EXPECT_FLOAT_EQ(clip().Duration(), 0.35f);
}

} // namespace
} // namespace Corvel
