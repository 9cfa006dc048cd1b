/*
 * Drives small interface widgets through time, taps and key presses, and checks what they leave on
 * nodes, labels and meshes. A test hangs nodes under the fixture's screen canvas, adds the
 * component it is about, lets time pass with RunSeconds, RunFrames or Await, and then reads the
 * result. Many waits are chosen to fall just before or just after a delay or an animation ends, so
 * changing a wait or a duration also changes what the next expectation may ask. Widgets held
 * through a Handle can be asked later whether they still exist.
 */
#include "appservices/AppServicesTest.h"
#include "core/signals/EventBus.h"
#include "core/time/DebugTimeController.h"
#include "core/time/TimeProvider.h"
#include "engine/art/Art.h"
#include "engine/assets/Assets.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/input/Input.h"
#include "engine/platform/Links.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "meta/chapters/season/ChaptersMapBackground.h"
#include "support/Finger.h"
#include "ui/animations/MotionAnimations.h"
#include "ui/animations/TextureSpriteSheetPlayer.h"
#include "ui/animations/UIScalingAnimation.h"
#include "ui/behaviours/Switches.h"
#include "ui/effects/ShapedImages.h"
#include "ui/effects/UIGradient.h"
#include "ui/effects/UIScrollEffect.h"
#include "ui/effects/UIWaveDeform.h"
#include "ui/kit/Kit.h"
#include "ui/layout/CanvasSizeFitter.h"
#include "ui/motion/GyroTiltEffect.h"
#include "ui/motion/Rotators.h"
#include "ui/motion/UIScrollTransform.h"
#include "ui/navbar/NavBarBadges.h"
#include "ui/playerhud/PlayerHudLease.h"
#include "ui/playerhud/PlayerHudViewsPool.h"
#include "ui/progress/LevelProgressView.h"
#include "ui/sprites/AsyncImage.h"
#include "ui/texts/LabelHelpers.h"
#include "ui/texts/PercentageTextView.h"
#include "ui/texts/TimerView.h"
#include "ui/widgets/ChestIcon.h"
#include "ui/widgets/ModalDialog.h"
#include "ui/widgets/NoThanksView.h"
#include "ui/widgets/UILoadingScreenView.h"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

namespace Corvel {
namespace {

using namespace Kit;

class Widgets : public AppServicesTest {
protected:
    // GoogleTest builds a new fixture for each test, so no canvas is carried from one test to the
    // next. The loading cover test destroys this node, and the reference must not be used after
    // that.
    Node& _screen = ScreenCanvas(Scenes::Active().Root(), "Screen");
};

TEST_F(Widgets, AScalingWidgetGrowsInPulsesAndIsHiddenOnlyAfterShrinking) {
    Node& node = Group(_screen).Hidden();
    auto& scaling = node.Add<UIScalingAnimation>();
    scaling.ScaleInEnabled = scaling.ScaleOutEnabled = true;
    scaling.ScaleInDuration = scaling.ScaleOutDuration = 0.2f;

    // The scale is read before any frame runs: ShowAsync itself has to set it to zero, or the
    // widget would flash at full size first.
    const Task<> show = scaling.ShowAsync();
    EXPECT_EQ(node.LocalScale().x, 0.f);
    Await(show);
    RunSeconds(1.f);
    EXPECT_NEAR(node.LocalScale().x, 1.2f, 0.01f);

    // The node has to stay active while it shrinks and go inactive once the task ends. Its scale
    // is then back at 1, so a later plain activation would not show a shrunken widget.
    const Task<> hide = scaling.HideAsync();
    EXPECT_TRUE(node.ActiveSelf());
    Await(hide);
    EXPECT_FALSE(node.ActiveSelf());
    EXPECT_EQ(node.LocalScale().x, 1.f);
}

TEST_F(Widgets, AFloatingWidgetFollowsAMoveAndRestsWhenDisabled) {
    Node& node = Group(_screen).Size(100.f);
    auto& floating = node.Add<UIFloatingAnimation>();
    RunSeconds(0.4f);
    node.SetLocalPosition({200.f, 0.f, 0.f});
    // The node was moved while the float was running, so the relaunch makes 200 the new rest
    // position. A second later the node stands 10 units off it, at 210.
    floating.ForceRelaunch();
    RunSeconds(1.f);
    EXPECT_NEAR(node.LocalPosition().x, 210.f, 0.1f);
    // Disabling puts the node back exactly on the rest position of the relaunch, neither where the
    // float had carried it nor at the place it had before the move.
    floating.SetEnabled(false);
    RunSeconds(0.5f);
    EXPECT_EQ(node.LocalPosition().x, 200.f);
}

TEST_F(Widgets, ASheetPlaysFromItsTopLeftAndStopsOnItsLastFrame) {
    const auto picture = Picture(_screen);
    auto& player = picture.Add<TextureSpriteSheetPlayer>();
    player.Columns = player.Rows = 4;
    player.FrameCount = 10;
    player.Loop = false;
    // With four columns, frame 5 is column 5 % 4 = 1 and row 5 / 4 = 1, counted from the top. UV
    // runs upwards, so its corner is u = 1 * 0.25 = 0.25 and v = 1 - 2 * 0.25 = 0.5.
    player.SetFrame(5);
    EXPECT_EQ(picture->UvRect(), (Rect{0.25f, 0.5f, 0.25f, 0.25f}));
    // Ten frames fill part of the sixteen cells, so without looping the player has to stop at
    // index 9, not at the last cell of the sheet.
    player.Play();
    RunSeconds(2.f);
    EXPECT_EQ(player.CurrentFrame(), 9);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(Widgets, ASwitchedOnEffectTurnsAndSwitchesItselfOffAWhileAfterItsLastStart) {
    Node& effect = Group(_screen).Hidden();
    auto& turn = effect.Add<RotateLoop>(Vector3{0.f, 0.f, 1.f});
    // The turn starts switched off, so that finding it enabled after SetActive proves the enabler
    // did it.
    turn.SetEnabled(false);
    effect.Add<UIVFXComponentEnabler>(true, std::vector<Handle<Component>>{&turn});
    auto& settle = effect.Add<AutoDesactive>();
    settle.Delay = 1.f;
    effect.SetActive(true);
    EXPECT_TRUE(turn.IsEnabled()) << "showing the effect switches its turn on";

    // The first start would end at 1.0 s. The second comes at 0.6 s and moves the end to 1.6 s, so
    // the effect is still up at 1.2 s and gone at 1.8 s.
    settle.Init();
    RunSeconds(0.6f);
    settle.Init();
    RunSeconds(0.6f);
    EXPECT_TRUE(effect.ActiveSelf()) << "a second start counts the while again";
    // An unturned rotation has w = 1, so a smaller w shows a turn whatever its direction.
    EXPECT_LT(effect.LocalRotation().w, 1.f) << "it has turned";
    RunSeconds(0.6f);
    EXPECT_FALSE(effect.ActiveSelf());
}

TEST_F(Widgets, TiltAndScrollDriveTheirTargets) {
    const auto box = Group(_screen).Size(100.f);
    auto& tilt = box.Add<GyroTiltEffect>();
    tilt.Targets = {{.Target = box, .ClampRange = Vector2(-10.f, 10.f)}};
    // Tilt is read on x and scroll on y, so both effects can work on the same box without
    // disturbing each other's check. The hinge angle comes out as one radian in degrees, about
    // 57.3, and the x offset stays inside the clamp range of -10 to 10.
    tilt.Advance(10.f, 0.5f);
    EXPECT_NEAR(tilt.HingeAngle(), Math::Rad2Deg, 0.01f);
    EXPECT_FLOAT_EQ(box.GetRect().AnchoredPosition().x, 9.125f);

    box.Add<UIScrollTransform>();
    ChaptersMapBackground::ScrollVelocity.y = 5000.f;
    RunFrames(2);
    EXPECT_FLOAT_EQ(box.GetRect().AnchoredPosition().y, 30.f);
    // The velocity belongs to the class, not to an object, so it would outlast this test. Clearing
    // it also lets the box settle back to zero.
    ChaptersMapBackground::ScrollVelocity = {};
    RunSeconds(0.5f);
    EXPECT_NEAR(box.GetRect().AnchoredPosition().y, 0.f, 1e-3f);
}

TEST_F(Widgets, AnImageShowsTheLatestKeyAndRetriesOneThatFailed) {
    const auto icon = Icon(_screen, {});
    auto& image = icon.Add<AsyncImage>();
    image.SetSprite("coin");
    // The second key replaces the first before a frame has run. Nothing is registered as \"late\"
    // yet, so the load fails with an error naming the key and the icon stays without a sprite.
    image.SetSprite("late");
    RunFrames(3);
    EXPECT_TRUE(TakeError("late"));
    EXPECT_FALSE(icon->GetSprite());

    Assets::Register("late", []() -> Ref<Object> { return Art::Get("gem"); });
    // The same key is set again on purpose: a failed key must not count as already shown, or the
    // image would never recover. The replaced \"coin\" must not be left loaded either.
    image.SetSprite("late");
    RunFrames(3);
    EXPECT_EQ(icon->GetSprite(), Art::Get("gem"));
    EXPECT_EQ(icon->GetColor(), Colors::White);
    EXPECT_FALSE(Assets::IsLoaded("coin"));
}

TEST_F(Widgets, AnOfferIsDeclinedOnlyAfterItsDelayAndOnlyOnce) {
    const auto view = NoThanksView::Build(_screen);
    int clicks = 0;
    view->Click.Subscribe([&] { ++clicks; });
    // At 1.5 s a tap on the button's place must not count; a second later the button is found by
    // name and takes it. The last tap goes to the same place again and must leave the count at
    // one.
    RunSeconds(1.5f);
    Finger::Tap(Vector2(270.f, 800.f));
    EXPECT_EQ(clicks, 0);
    RunSeconds(1.f);
    EXPECT_TRUE(Finger::Tap("Decline"));
    Finger::Tap(Vector2(270.f, 800.f));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, TheLoadingCoverOutlivesItsSceneAndFadesOnceTheGameHasLoaded) {
    const auto canvas = ScreenCanvas(_screen, "Cover");
    canvas->SetSortingOrder(1000);
    Node& cover = canvas;
    // The full-size image takes the taps, and the canvas's high sorting order puts it above the
    // game's button, which is built later.
    Make<Image>(cover, "Art").Fill()->SetRaycastTarget(true);
    // The handle reads as false once its node is destroyed, which lets the test ask after the
    // cover when the scene it was built in has gone.
    const Handle<Node> kept = cover;
    cover.Add<UILoadingScreenView>(cover.Add<CanvasGroup>());
    // Its first scene goes while the game loads.
    Destroy(_screen);
    // The cover was built under the destroyed screen, so it survives only if its view has moved it
    // out of that tree. The assertion ends the test here if it has not.
    RunFrames();
    ASSERT_TRUE(kept);

    const auto play = TextButton(ScreenCanvas(Scenes::Active().Root(), "Game"), "Play", Literal("Play"));
    int clicks = 0;
    Handle<UIButtonView>(play)->Click.Subscribe([&] { ++clicks; });
    RunFrames();
    Finger::Tap(Vector2(270.f, 480.f));
    EXPECT_EQ(clicks, 0);
    // The same tap that the cover swallowed gets through straight after the event, with no frame
    // between them: the cover lets go of input at once and does not wait for its fade to finish.
    EventBus::FireGameLoaded();
    Finger::Tap(Vector2(270.f, 480.f));
    EXPECT_EQ(clicks, 1);
    RunSeconds(0.5f);
    EXPECT_FALSE(kept);
}

TEST_F(Widgets, AChestWithoutACameraStillCallsBack) {
    bool isDone = false;
    // No frame runs between the call and the check, so the callback has to come from inside the
    // call, despite the half second passed to it. A caller waiting for it would otherwise hang.
    Icon(_screen, "chest").Add<ChestIcon>().PrepareForChestOpening(0.5f, [&] { isDone = true; });
    EXPECT_TRUE(isDone);
}

TEST_F(Widgets, TheBarEndsAtTheLatestValue) {
    const auto bar = LevelProgressView::Build(_screen);
    const auto percentage = bar->Owner().GetInChildren<PercentageTextView>();
    bar->SetValue(0.9f, 0.4f, Ease::Linear, 0.f);
    RunSeconds(0.1f);
    // The second change starts while the first, of 0.4 s, is under way. Both would be over by the
    // time of the check, so an old animation still running would leave 90 behind. 0.425 is 42.5
    // percent and reads as 42.
    bar->SetValue(0.425f, 0.1f, Ease::Linear, 0.f);
    RunSeconds(0.5f);
    EXPECT_EQ(percentage->Value(), 42);

    // Rounding to two decimals comes before the split into whole and small digits, so 42.996
    // becomes 43 and .00 rather than 42 and 1.00. Values above 100 are held at 100 and lose their
    // decimals.
    const std::pair<float, const char*> cases[] = {
        {42.996f, "43<size=80%>.00%</size>"}, {7.05f, "7<size=80%>.05%</size>"}, {120.f, "100<size=80%>%</size>"}};
    for (const auto& [value, text] : cases) {
        percentage->SetFloatValue(value);
        EXPECT_EQ(percentage->Text().Text(), text);
    }
}

TEST_F(Widgets, ACountdownShowsItsLastSecondAndEndsOnTime) {
    Launch();
    TimeProvider::SetUseDebugDate(true);
    DebugTimeController::SetOffset({});
    ServiceController::Register(MakeRef<TimeProvider>(std::vector<std::string>()));
    const auto label = Text(_screen);
    auto& timer = label.Add<TimerView>(Handle<Label>(*label));
    int expirations = 0;
    // The seconds are rounded up: 2.5 s left reads 03, and the half second left after two more
    // reads 01, not 00. At about 2.55 s the label changes to its ended text and the callback has
    // run once.
    timer.Initialize(DateTime::Now() + TimeSpan::FromSeconds(2.5), [&] { ++expirations; }, /*pulse=*/false);
    RunFrames();
    EXPECT_EQ(label->Text(), "03" + Localization::Translate("Abbreviation_seconds"));
    RunSeconds(2.f);
    EXPECT_EQ(label->Text(), "01" + Localization::Translate("Abbreviation_seconds"));
    EXPECT_EQ(expirations, 0);
    RunSeconds(0.55f);
    EXPECT_EQ(label->Text(), Localization::Translate("Ended"));
    EXPECT_EQ(expirations, 1);
}

TEST_F(Widgets, ACappedBadgeNeverReadsMoreForFewer) {
    Node& tab = Group(_screen);
    const auto count = Text(tab);
    auto& badge = tab.Add<NavBarNotificationView>(*Icon(tab, "chest"), Group(tab).GetNode(), *count);
    // With a cap of 10, the cap itself already reads \"9+\". If 10 were written out and 11 read
    // \"9+\", the badge would seem to drop as the count rose.
    const std::pair<int, const char*> cases[] = {{1, "1"}, {9, "9"}, {10, "9+"}, {11, "9+"}, {250, "9+"}};
    for (const auto& [shown, text] : cases) {
        badge.SetCount(shown, 10);
        EXPECT_EQ(count->Text(), text) << shown;
    }
    // A cap of zero means no cap, so 12 is written in full.
    badge.SetCount(12, 0);
    EXPECT_EQ(count->Text(), "12");
}

// Escape answered only the first of two or more choices: a dialog whose one choice was its way out ("Later") stayed.
// A choice that keeps the dialog open is no way out, and a dialog with no way out stays.
TEST_F(Widgets, ADialogConfirmsOnEnterAndTakesItsWayOutOnEscape) {
    // One set of choices, in the order the dialog gets them, with the name each key should pick.
    struct Case {
        std::vector<std::pair<std::string, bool>> Choices; // name, keeps the dialog open
        std::string OnEnter;
        std::string OnEscape; // empty: Escape leaves the dialog up
    };
    // In these rows Enter takes the last choice, whether or not it closes the dialog. Escape takes
    // the first, provided that one closes it: with \"Copy\" first, Escape picks nothing, even
    // though \"Ok\" would close the dialog.
    const Case cases[] = {
        {{{"Cancel", false}, {"Later", false}, {"Buy", false}}, "Buy", "Cancel"},
        {{{"Later", false}}, "Later", "Later"},
        {{{"Later", false}, {"Update", true}}, "Update", "Later"},
        {{{"Copy", true}, {"Ok", false}}, "Ok", ""},
        {{{"Update", true}}, "Update", ""},
    };
    // Press and release are posted together, and two frames follow for the dialog to act on them.
    const auto strike = [](Key key) {
        Input::PostKey(key, true);
        Input::PostKey(key, false);
        RunFrames(2);
    };
    for (const Case& shape : cases) {
        // Each shape is built anew for each key, because the first key struck may already have
        // ended the dialog.
        for (const Key key : {Key::Enter, Key::Escape}) {
            SCOPED_TRACE(fmt::format("{} on {}", key == Key::Enter ? "Enter" : "Escape", shape.Choices.front().first));
            std::vector<std::string> chosen;
            std::vector<ModalChoice> choices;
            bool keepsOpen = false;
            for (const auto& [name, keeps] : shape.Choices) {
                // The callback copies its name but holds a reference to the list of this pass, so
                // no choice may be struck once the pass is over.
                choices.push_back({.Name = name,
                                   .Text = name,
                                   .OnChosen = [&chosen, name] { chosen.push_back(name); },
                                   .KeepsOpen = keeps});
                // Remembers whether the choice expected for this key leaves the dialog up. When
                // Escape should pick nothing, no name matches and the flag stays false; the empty
                // expectation covers that case below.
                if (key == Key::Enter ? name == shape.OnEnter : name == shape.OnEscape) {
                    keepsOpen = keeps;
                }
            }
            const Handle<ModalDialog> dialog = ModalDialog::Build(
                Scenes::Active().Root(), {.Title = "Title", .Message = "Message", .Choices = choices});
            // Gives the dialog time to open before the key is struck.
            RunSeconds(0.5f);
            strike(key);
            const std::string& expected = key == Key::Enter ? shape.OnEnter : shape.OnEscape;
            // Comparing the whole list also catches a choice that ran twice or a second one that
            // ran along with it.
            EXPECT_EQ(chosen, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
            EXPECT_EQ(static_cast<bool>(dialog), expected.empty() || keepsOpen) << "a chosen way out ends the dialog";
            // A dialog still up has to go before the next pass, where it could take the key meant
            // for the new one.
            if (dialog) {
                dialog->Dismiss();
                RunFrames(2);
            }
        }
    }
}

// An answer too long for half a row used to shrink until it fit, past the size that reads; it takes a second line
// instead, and a short one keeps to one.
TEST_F(Widgets, ADialogsAnswerTakesASecondLineRatherThanShrinkPastReading) {
    const Handle<ModalDialog> dialog = ModalDialog::Build(
        Scenes::Active().Root(), {.Title = "Title",
                                  .Message = "Message",
                                  .Choices = {{.Name = "Short", .Text = "Later"},
                                              {.Name = "Long", .Text = "Back to my own server", .KeepsOpen = true}}});
    RunSeconds(0.5f);
    // Finds a button by the name of its choice and gives its label, or null when the path leads
    // nowhere, so that a changed hierarchy fails at the assertion below instead of at a null
    // handle.
    const auto words = [&dialog](std::string_view name) {
        const Handle<Node> button = dialog->Owner().Find("Canvas/Panel/Row/" + std::string(name));
        return button ? button->GetInChildren<Label>() : nullptr;
    };
    const Handle<Label> shortOne = words("Short");
    const Handle<Label> longOne = words("Long");
    ASSERT_TRUE(shortOne && longOne);
    EXPECT_EQ(shortOne->Layout().LineCount(), 1);
    // The three checks belong together: two lines alone could still be set too small or spill out
    // of the button.
    EXPECT_EQ(longOne->Layout().LineCount(), 2);
    EXPECT_GE(longOne->Layout().FontSize(), Theme::LeastText);
    EXPECT_FALSE(longOne->Layout().Overflows());
    dialog->Dismiss();
    RunFrames(2);
}

TEST_F(Widgets, OnlyAWebOrMailLinkOpens) {
    const auto label = Text(_screen);
    label.Add<HyperLinkOpener>();
    // The web link comes first so that there is a last request to compare with. The file link must
    // then leave it unchanged, which shows that its tap requested nothing.
    for (const std::string url : {"https://example.invalid/terms", "file:///etc/passwd"}) {
        label->SetText("<link=\"" + url + "\">Terms</link>");
        RunFrames();
        Finger::Tap(Vector2(270.f, 480.f));
        EXPECT_EQ(Links::LastRequested(), "https://example.invalid/terms");
    }
}

TEST_F(Widgets, ANameTagIsRentedWhileInViewAndComesBackClean) {
    auto& pool = Node::Create("Pool").Add<PlayerHudViewsPool>();
    pool.SetConfig({{{.DefaultTemplate = PlayerHudView::Build, .PoolCap = 2}}});
    Await(pool.Initialize({}));
    int releases = 0;
    PlayerHudLease lease(Node::Create("Player"), {}, [&](PlayerHudView&) { ++releases; });
    lease.Ensure(pool);
    // The second tick in view must not rent another tag: after the release the pool holds one idle
    // view, and the callback has run once.
    lease.Tick(true);
    lease.Tick(true);

    const auto tag = lease.Instance();
    // A player's name is shown as typed. Were the size tag taken as markup, a name could blow up
    // its own label.
    tag->SetName("<size=900%>Mika");
    EXPECT_EQ(tag->NameText()->Layout().PlainText(), "<size=900%>Mika");
    tag->UpdateScaleOffset(3.f);
    EXPECT_EQ(tag->GetFollowTarget()->offset.z, -12.5f);

    // Going out of view and then releasing hands the tag back once, not twice. The tag lives on in
    // the pool, so it can still be read, and its offset is back at -10 for the next player.
    lease.Tick(false);
    lease.Release();
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(pool.GetInactiveCount(), 1);
    EXPECT_EQ(tag->GetFollowTarget()->offset.z, -10.f);
}

TEST_F(Widgets, MeshEffectsRewriteTheQuad) {
    const auto image = Make<Image>(_screen, "Image");
    image.Add<UIGradient>(Colors::Red, Colors::Blue);
    // The second colour lands on vertex 0, which lies on the rectangle's low y edge, and the first
    // colour on vertex 1.
    EXPECT_EQ(image->CurrentMesh().Vertices()[0].color, Color32(Colors::Blue));
    EXPECT_EQ(image->CurrentMesh().Vertices()[1].color, Color32(Colors::Red));

    // 66 vertices are 33 columns of two, enough for 32 segments, so the 100 asked for is cut down.
    image.Add<UIWaveDeform>().Segments = 100;
    EXPECT_EQ(image->CurrentMesh().VertexCount(), 66);
    EXPECT_EQ(image->CurrentMesh().Vertices()[0].position.y, image->GetRect().y) << "the head stays still";
    EXPECT_EQ(AspectRatioUtility::ToAspectRatio(0.7f), AspectRatio::twoThirds);
}

TEST_F(Widgets, ACentreFixedImageKeepsItsOrnamentAtItsOwnSizeWhileTheBandsStretch) {
    // The sprite is 100 units square with borders of 10, and the fixed part covers 0.4 to 0.6 of
    // it, 20 units each way. In a 300 by 200 image it sits at (300 - 20) / 2 = 140 across and (200
    // - 20) / 2 = 90 up.
    const auto sprite =
        MakeRef<Sprite>(Texture::White(), Rect{0.f, 0.f, 100.f, 100.f}, Vector2(0.5f), 100.f, Vector4(10.f));
    for (const bool fillCenter : {true, false}) {
        const auto image =
            Make<CenterFixedImage>(_screen, "Ornament", Rect{0.4f, 0.4f, 0.2f, 0.2f}, fillCenter).Size(300.f, 200.f);
        image->SetSprite(sprite);
        const CanvasMesh& mesh = image->CurrentMesh();
        // Borders, bands and ornament cut the image into five by five cells of four vertices each;
        // without the centre one cell is left out.
        EXPECT_EQ(mesh.VertexCount(), (fillCenter ? 25 : 24) * 4);
        if (fillCenter) {
            // The middle cell, the thirteenth quad, is the ornament: 20 units wide about the middle.
            const Rect rect = image->GetRect();
            const CanvasVertex& low = mesh.Vertices()[12 * 4];
            // Vertices 0 and 2 of a quad are opposite corners, so these two give its whole extent.
            const CanvasVertex& high = mesh.Vertices()[12 * 4 + 2];
            EXPECT_FLOAT_EQ(low.position.x - rect.x, 140.f);
            EXPECT_FLOAT_EQ(high.position.x - rect.x, 160.f);
            EXPECT_FLOAT_EQ(low.position.y - rect.y, 90.f);
            EXPECT_FLOAT_EQ(high.position.y - rect.y, 110.f);
        }
    }
}

} // namespace
} // namespace Corvel
