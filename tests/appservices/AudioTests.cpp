/*
 * Exercises sound effects and music through the launched services: volumes that follow the
 * settings, the sound of each gameplay event, and tracks that load, cross-fade and fall back.
 * Tests on the fixtures call Launch, change a setting or a configuration, and read the outcome
 * from the sounds, the sources, the loaded assets or the log. The remote music configuration is
 * switched on before Launch.
 */
#include "appservices/AppServicesTest.h"
#include "appservices/audio/AudioManager.h"
#include "appservices/audio/AudioTickingController.h"
#include "appservices/audio/MusicManager.h"
#include "appservices/audio/RemoteMusicConfig.h"
#include "appservices/audio/SFXCoreGameplayConfig.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Sounds.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

using testing::ElementsAre;

using SoundEffectsTest = AppServicesTest;

TEST_F(SoundEffectsTest, FollowThePlayersVolume) {
    Launch();
    const auto loop = The<AudioManager>().Play("EdgingLoop");
    The<SettingsController>().SetSoundVolume(0.2f);
    EXPECT_FLOAT_EQ(loop->Gain(), 0.2f);

    // Silence stops the loop outright, and a sound asked for meanwhile is refused rather than kept
    // for later: raising the volume again does not bring Tap back.
    The<SettingsController>().SetSoundVolume(0.f);
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_FALSE(The<AudioManager>().Play("Tap", 0.5f));

    The<SettingsController>().SetSoundVolume(0.5f);
    EXPECT_FALSE(Sounds::IsPlaying("Tap"));
    EXPECT_FALSE(The<AudioManager>().Play(""));
    EXPECT_FLOAT_EQ(The<AudioManager>().Play("Tap")->Gain(), 0.5f);
}

TEST_F(SoundEffectsTest, TheFirstLaunchFixesTheDefaultVolumes) {
    LoadShipped();
    Launch();
    // The features are reset between the launches, so the second one finds the music on only
    // through what the first one stored.
    Features().ResetAllFeatures();
    Launch();
    EXPECT_TRUE(The<MusicManager>().IsMusicActive());
}

TEST_F(SoundEffectsTest, EachEventHasItsSoundInBothSets) {
    using Sfx = CoreGameplaySfxController;
    // Each row holds the call, the sound expected with the configuration off and the one expected
    // with it on.
    const std::tuple<std::function<void(Sfx&)>, std::string_view, std::string_view> cases[]{
        {&Sfx::PlayKill, "Kill", "KillNormal"},
        {[](Sfx& sfx) { sfx.PlayKillToast(3); }, "kill_toast", "KillToast1"},
        {[](Sfx& sfx) { sfx.PlayKillToast(4); }, "kill_toast", "KillToast2"},
        {[](Sfx& sfx) { sfx.PlayKillToast(5); }, "kill_toast", "KillToast3"},
        {&Sfx::PlayMultiplayerKillToast, "kill_toast", "KillToast3"},
        {&Sfx::PlayMultiplayerDeathBanner, "kill_toast", ""},
        {&Sfx::PlayPlayerDie, "PlayerDie", "PlayerDieCore"},
        {&Sfx::PlayColorPump, "Color_Pump", "ColorPumpCore"},
        {[](Sfx& sfx) { sfx.PlayTuned(sfx.GetBonusPrizeSound(BonusGamePrizeType::CP_Epic).value_or("Tap")); }, "Tap",
         "ChestPickupRare"},
    };
    Launch();
    for (const bool isCore : {false, true}) {
        Features().SFXCoreGameplay.Config().IsEnabled = isCore;
        for (const auto& [play, older, core] : cases) {
            // Without this, a sound left from the previous row could be found first.
            Sounds::StopAll();
            play(The<Sfx>());
            const auto names = Sounds::Names();
            const auto heard = std::ranges::find_if(names, Sounds::IsPlaying);
            EXPECT_EQ(heard == names.end() ? "" : *heard, isCore ? core : older);
        }
    }
}

TEST_F(SoundEffectsTest, ACounterTicksOnEachHundredth) {
    Launch();
    AudioTickingController ticker("Country_Points_Count");
    // 0.009 is still short of the first hundredth; 0.011 has passed it.
    ticker.UpdateValue(0.009f);
    EXPECT_FALSE(Sounds::IsPlaying("Country_Points_Count"));
    ticker.UpdateValue(0.011f);
    EXPECT_TRUE(Sounds::IsPlaying("Country_Points_Count"));
}

TEST(KillComboPitch, ClimbsToTheOctaveAndStartsAgainAfterAPause) {
    KillComboPitch combo;
    std::vector<int> heard;
    // The steps are the semitones of a major scale, held at 12 once the octave is reached. The gap
    // of 5 seconds before 12 keeps the combo going, while the 5.5 before 17.5 starts it again at
    // 0.
    for (const float time : {0.f, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 12.f, 17.5f, 18.f}) {
        heard.push_back(combo.Next(time));
    }
    EXPECT_THAT(heard, ElementsAre(0, 2, 4, 5, 7, 9, 11, 12, 12, 0, 2));
    combo.Reset();
    // Only a second has passed since the last kill, so without the reset this would be 4.
    EXPECT_EQ(combo.Next(19.f), 0);
}

class MusicTest : public AppServicesTest {
protected:
    static MusicManager& Music() { return The<MusicManager>(); }
    static bool IsLoaded(const std::string& track) { return Assets::IsLoaded("sounds/music/" + track + ".json"); }
    // The ambient source is x and the music source is y.
    static Vector2 Volumes() { return {Music().AmbientSource().Volume(), Music().MusicSource().Volume()}; }
    static bool WaitForMusic() {
        // Five seconds leave room for the 3 seconds that a remote track is given and for loading
        // the default after it.
        return RunUntil([] { return Music().HasLoadedMusic(); }, 5.f);
    }
};

TEST_F(MusicTest, LoadsOnlyWhileItIsOnAndAlternatesBetweenLaunches) {
    Launch();
    RunFrames(10);
    EXPECT_FALSE(IsLoaded("lagoon-calm"));

    The<SettingsController>().SetMusicVolume(1.f);
    // Two frames let the load begin, so that switching off has to abandon one under way.
    RunFrames(2);
    The<SettingsController>().SetMusicVolume(0.f);
    RunFrames(10);
    EXPECT_FALSE(IsLoaded("lagoon-calm") || IsLoaded("lagoon-match") || Music().AmbientSource().IsPlaying());

    The<SettingsController>().SetMusicVolume(1.f);
    for (const std::string track : {"lagoon", "splash", "lagoon"}) {
        ASSERT_TRUE(WaitForMusic());
        EXPECT_TRUE(IsLoaded(track + "-match")) << track;
        // Ends the round, so that the next one sees the following track. The volume is not set
        // again, because it outlasts the launch.
        Launch();
    }
}

TEST_F(MusicTest, CrossFadesAndKeepsToTheSlider) {
    Launch();
    The<SettingsController>().SetMusicVolume(0.8f);
    Music().SwitchMusic(1.f, MusicType::Music);
    ASSERT_TRUE(WaitForMusic());
    EXPECT_EQ(Volumes(), Vector2(0.f, 0.8f));
    // The source at zero volume keeps playing, so both stay ready for the next fade.
    EXPECT_TRUE(Music().AmbientSource().IsPlaying() && Music().MusicSource().IsPlaying());

    Music().SwitchMusic(1.f, MusicType::None);
    RunSeconds(0.3f);
    // Partway through the fade both sources are heard; a linear one would give 0.24 and 0.56 here.
    EXPECT_GT(std::min(Volumes().x, Volumes().y), 0.2f);
    // Moving the slider during the fade changes where it ends: at 0.3, not at the 0.8 it began
    // with.
    The<SettingsController>().SetMusicVolume(0.3f);
    RunSeconds(1.f);
    EXPECT_EQ(Volumes(), Vector2(0.3f, 0.f));
}

TEST_F(MusicTest, ASlowRemoteTrackGivesWayToTheDefault) {
    Features().RemoteMusic.Config().IsEnabled = true;
    Launch();
    // The catalogue finishes four loads a frame, so these keep the track waiting for longer than it may.
    Assets::SetBackgroundLoadingPriority(LoadingPriority::Low);
    std::vector<AnyAssetHandle> queue;
    // At four a frame, 800 loads take 200 frames. The music is switched on only afterwards, so its
    // track joins a full queue.
    for (int index = 0; index < 800; ++index) {
        Assets::Register(std::to_string(index), [] { return MakeRef<Object>(); });
        queue.push_back(Assets::LoadAsync<Object>(std::to_string(index)));
    }
    The<SettingsController>().SetMusicVolume(1.f);
    ASSERT_TRUE(WaitForMusic());
    EXPECT_TRUE(WasLogged("Music track not loaded within 3s."));
    EXPECT_TRUE(IsLoaded("lagoon-match"));
}

TEST_F(MusicTest, ABrokenTrackGivesWayToTheDefault) {
    Features().RemoteMusic.Config().IsEnabled = true;
    Launch();
    // Only the match half breaks, yet the calm half is taken from the default as well, so the two
    // halves belong together.
    Assets::Register("sounds/music/carousel-match.json", []() -> Ref<Object> { throw AssetError("unreachable"); });
    The<SettingsController>().SetMusicVolume(1.f);
    ASSERT_TRUE(WaitForMusic());
    EXPECT_TRUE(TakeError("unreachable"));
    EXPECT_TRUE(WasLogged("Falling back to the default track."));
    EXPECT_TRUE(IsLoaded("lagoon-calm"));
    EXPECT_FALSE(IsLoaded("carousel-calm"));
}

} // namespace
} // namespace Corvel
