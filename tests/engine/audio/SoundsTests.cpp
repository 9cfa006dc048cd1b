/*
 * Plays named sounds and checks when they end, how loud they are and when a repeat is refused.
 * Each test starts sounds through Sounds, advances time with RunSeconds, and reads the returned
 * source or asks by name. The shared fixture method runs the same scenario once without a device
 * and once on an offline output, so both must end sounds alike.
 */
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Sounds.h"
#include "engine/runtime/Time.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

class SoundsTest : public EngineTest {
protected:
    /// A sound, another at four times its speed and a loop, in real time: the first two end with their clips.
    void ExpectThreeToRunTheirCourse() {
        Time::SetScale(0.f);
        const Ref<AudioSource> plain = Sounds::Play("GameOver");
        const Ref<AudioSource> quick = Sounds::Play("Fireworks");
        const Ref<AudioSource> loop = Sounds::Play("EdgingLoop");
        quick->SetPitch(4.f);

        // The quick sound at pitch 4 lasts a quarter of its clip, so it is over while the plain
        // one still has 0.1 s to go.
        RunSeconds(plain->Clip()->Duration() - 0.1f);
        EXPECT_TRUE(plain->IsPlaying());
        EXPECT_FALSE(quick->IsPlaying());
        RunSeconds(3.f);
        EXPECT_FALSE(plain->IsPlaying());
        EXPECT_TRUE(loop->IsPlaying());
    }
};

TEST_F(SoundsTest, ASoundRunsItsCourseInRealTimeWithoutADevice) {
    ExpectThreeToRunTheirCourse();
}

TEST_F(SoundsTest, VolumesAndFadesMultiply) {
    const Ref<AudioSource> loop = Sounds::Play("EdgingLoop", 0.8f);
    Sounds::SetMasterVolume(0.5f);
    Sounds::SetGlobalVolume(0.5f);
    loop->FadeIn(1.f);
    RunSeconds(0.5f);
    // The volumes give 0.8 * 0.5 * 0.5 = 0.2, and the fade is halfway through its second, so 0.1.
    EXPECT_NEAR(loop->Gain(), 0.1f, 0.005f);
    RunSeconds(1.f);
    EXPECT_FLOAT_EQ(loop->Gain(), 0.2f);

    Sounds::Stop("EdgingLoop", 0.4f);
    RunSeconds(0.2f);
    EXPECT_NEAR(loop->Gain(), 0.1f, 0.01f);
    RunSeconds(0.3f);
    EXPECT_FALSE(Sounds::IsPlaying("EdgingLoop"));
}

TEST_F(SoundsTest, PauseHoldsOnlyWhatWasPlaying) {
    Sounds::Play("Kill");
    Sounds::PauseAll();
    Sounds::Play("Tap");
    // A sound started after the pause is not held by it and runs out, while the held one still
    // counts as playing.
    RunSeconds(2.f);
    EXPECT_TRUE(Sounds::IsPlaying("Kill"));
    EXPECT_FALSE(Sounds::IsPlaying("Tap"));

    Sounds::ResumeAll();
    RunSeconds(2.f);
    EXPECT_FALSE(Sounds::IsPlaying("Kill"));
}

TEST_F(SoundsTest, RepeatsDoNotPileUp) {
    const Ref<AudioSource> first = Sounds::Play("EdgingLoop");
    // A repeat at the same moment yields no source; 0.1 s later it is accepted and replaces the
    // first. An explicit stop lifts that spacing, so the last play succeeds without any time
    // passing.
    EXPECT_FALSE(Sounds::Play("EdgingLoop"));
    RunSeconds(0.1f);
    EXPECT_TRUE(Sounds::Play("EdgingLoop"));
    EXPECT_FALSE(first->IsPlaying());

    Sounds::Stop("EdgingLoop");
    EXPECT_TRUE(Sounds::Play("EdgingLoop"));
}

TEST_F(SoundsTest, AnEndedSoundIsLetGoOnceAnotherPlays) {
    const Handle<AudioSource> ended = Sounds::Play("Fireworks");
    RunSeconds(ended->Clip()->Duration() + 0.5f);
    ASSERT_TRUE(ended);
    Sounds::Play("GameOver");
    EXPECT_FALSE(ended) << "nothing holds a sound that no longer plays";
    EXPECT_TRUE(Sounds::Play("Fireworks")) << "and it plays again at once";
}

TEST_F(SoundsTest, AnUnknownNameIsAnError) {
    EXPECT_FALSE(Sounds::Play("Kazoo"));
    EXPECT_TRUE(TakeError("Kazoo"));
}

// Last in this file, since the output stays open for the rest of the process.
TEST_F(SoundsTest, OnAnOfflineOutputASoundEndsWithItsClipInGameTime) {
    ASSERT_TRUE(AudioDevice::OpenOffline());
    ExpectThreeToRunTheirCourse();
}

} // namespace
} // namespace Corvel
