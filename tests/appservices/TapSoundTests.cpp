/*
 * Taps the middle of the screen over a button carrying both sound components, first interactable
 * and then not, and checks which sound plays and whether the haptics stir.
 */
#include "appservices/AppServicesTest.h"
#include "appservices/audio/TapLockedTrigger.h"
#include "appservices/audio/TapSound.h"
#include "engine/audio/Sounds.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/NonDrawingGraphic.h"
#include "engine/canvas/controls/Button.h"
#include "engine/haptics/HapticPlayer.h"
#include "engine/render/Screen.h"
#include "support/Finger.h"

namespace Corvel {
namespace {

using TapSoundTest = AppServicesTest;

TEST_F(TapSoundTest, AButtonClicksAndALockedOneKnocks) {
    Launch();
    Node& node = Node::Create("Button");
    node.Add<Canvas>();
    node.Add<NonDrawingGraphic>();
    auto& button = node.Add<Button>();
    node.Add<TapSound>();
    node.Add<TapLockedTrigger>();
    RunFrames();

    for (const bool isLocked : {false, true}) {
        button.SetInteractable(!isLocked);
        Finger::Tap(Screen::Size() / 2.f);
        EXPECT_EQ(Sounds::IsPlaying("Tap"), !isLocked);
        EXPECT_EQ(HapticPlayer::Output().amplitude > 0.f, !isLocked);
        EXPECT_EQ(Sounds::IsPlaying("Tap_Locked"), isLocked);
        // The second round expects "Tap" and the haptic amplitude to be silent, so what the first
        // tap started needs this second to die away.
        RunSeconds(1.f);
    }
}

} // namespace
} // namespace Corvel
