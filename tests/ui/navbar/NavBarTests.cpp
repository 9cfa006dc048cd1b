/*
 * Drives the navigation bar through its controller and through taps and keys, and checks what
 * reaches the screen and which navigations are announced. The bar loads over several frames, so
 * calls made right after the start or a reload have to wait for it, and the tests settle before
 * they look at the result. The last test draws the bar, a toast and a popup into pictures and
 * compares one pixel before and after dimming.
 */
#include "engine/assets/Assets.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/input/Input.h"
#include "support/Finger.h"
#include "support/Gallery.h"
#include "ui/UITest.h"
#include "ui/navbar/NavBarScreens.h"
#include "ui/navbar/NavBarView.h"
#include "ui/navbar/NavTabView.h"
#include "ui/widgets/GenericConfirmationPopup.h"

namespace Corvel {

namespace {

// Looks for a text that matches as a whole; a part of a longer text does not count.
bool IsOnScreen(std::string_view text) {
    return std::ranges::count(CanvasQuery::Texts(), text, &CanvasSighting::text) > 0;
}

class NavBar : public UIFixture<> {
protected:
    // Finds the bar anew at each call, so it never holds a tab of a bar that a reload has
    // replaced. The bar must have loaded, as the result is dereferenced unchecked.
    static NavTabView& Tab(int index) { return *Scenes::FindFirst<NavBarView>()->NavigationSets()[index].Tab; }
};

TEST_F(NavBar, CallsWaitForTheBarAndATapNavigatesWithItsDirection) {
    StartUI();
    _navBar->Show();
    _navBar->SetUnlockedState<WorldScreenView>(true, false);
    std::vector<std::string> roads;
    _navBar->Navigate.Subscribe([&](const UIViewId& from, const UIViewId& to, const UITransitionParamsPtr& params) {
        // A cast to a reference throws when the type does not fit, so a navigation with other
        // parameters fails the test.
        const auto& slide = dynamic_cast<const UISlideTransitionParams&>(*params);
        roads.push_back(fmt::format("{} {} {} {}", from.Name(), to.Name(), slide.PrevIndex, slide.NextIndex));
    });
    Settle();
    // Only one of the four taps navigates: Home is already open, the second tap on World finds it
    // open too, and Shop is locked and answers with a message. The road leads from tab 2 to tab 4.
    for (const char* tab : {"Home", "World", "World", "Shop"}) {
        EXPECT_TRUE(Finger::Tap(tab));
    }
    Settle();
    EXPECT_EQ(roads, std::vector<std::string>{"HomeScreenView WorldScreenView 2 4"});
    EXPECT_TRUE(IsOnScreen("World") && IsOnScreen("Come back later!") && !IsOnScreen("Home"));
    RunSeconds(2.f);
    EXPECT_FALSE(IsOnScreen("Come back later!"));
}

TEST_F(NavBar, AHideOverrulesAShowThatIsStillWaiting) {
    StartUI();
    _navBar->Show();
    _navBar->Hide();
    Settle();
    EXPECT_FALSE(Finger::Tap("Home"));
}

TEST_F(NavBar, AFailedLoadReleasesThoseWhoWait) {
    StartUI();
    Settle();
    // The replacement template makes a node without the bar's view, so the load started below has
    // to fail. Settling first keeps it apart from the load at the start.
    Assets::RegisterTemplate(NavBarController::DefaultNavBarKey,
                             [](Node& parent) { return Ref<Object>(parent.CreateChild("X")); });
    _navBar->OnServiceInitialize();
    _navBar->Show();
    Settle();
    EXPECT_TRUE(TakeError("NavBarView"));
    EXPECT_TRUE(Scenes::FindAll<NavBarView>(Search::IncludeInactive).empty());
}

TEST_F(NavBar, CallsDuringAReloadWaitForTheNewBar) {
    StartUI();
    _navBar->Show();
    Settle();
    ASSERT_TRUE(Finger::Tap("Home"));
    // A reload swaps the bar; what is asked meanwhile lands on the new one, not on nothing.
    _navBar->OnServiceInitialize();
    _navBar->Hide();
    Settle();
    // Inactive bars are counted too, so an old bar that was merely hidden would show up as a
    // second one.
    EXPECT_EQ(Scenes::FindAll<NavBarView>(Search::IncludeInactive).size(), 1u);
    EXPECT_FALSE(Finger::Tap("Home"));

    _navBar->OnServiceInitialize();
    _navBar->Show();
    Settle();
    EXPECT_TRUE(Finger::Tap("Home"));
}

TEST_F(NavBar, BadgesWaitUntilTheirTabIsIdleAndALockOpensBeforeItsTabWorks) {
    StartUI();
    _navBar->Show();
    Settle();
    Tab(2).SetNotificationActive(true, NotificationIconType::Default);
    // A count of 12 against a limit of 10 reads "9+". Tab 2 is Home, which is still selected, so
    // the badge has to wait until World is chosen.
    Tab(2).SetNotificationCount(12, 10);
    Settle();
    EXPECT_FALSE(IsOnScreen("9+"));

    Tab(4).SetUnlockedState(true, /*animated=*/true);
    // This tap comes while the lock is still opening and must do nothing; the same tap works after
    // settling.
    Finger::Tap("World");
    EXPECT_FALSE(Tab(4).IsActive());
    Settle();
    Finger::Tap("World");
    Settle();
    EXPECT_TRUE(Tab(4).IsActive() && IsOnScreen("9+"));
}

TEST_F(NavBar, KeysPageThroughTheOpenTabsAndEscapeGoesHome) {
    StartUI();
    _navBar->Show();
    _navBar->SetUnlockedState<WorldScreenView>(true, false);
    std::vector<std::string> roads;
    _navBar->Navigate.Subscribe([&](const UIViewId& from, const UIViewId& to, const UITransitionParamsPtr&) {
        roads.push_back(from.Name() + " " + to.Name());
    });
    Settle();
    const auto strike = [](Key key) {
        Input::PostKey(key, true);
        Input::PostKey(key, false);
        Settle();
    };
    strike(Key::PageDown);
    // World is the last tab, so the second press has nowhere to go and adds no road.
    strike(Key::PageDown);
    strike(Key::Escape);
    EXPECT_EQ(roads, (std::vector<std::string>{"HomeScreenView WorldScreenView", "WorldScreenView HomeScreenView"}))
        << "the locked missions are passed over, and the world is the last tab";
}

using FrameworkGallery = UIFixture<Gallery>;

TEST_F(FrameworkGallery, TheBarAToastAndAQuestionOverItsCapturedBackground) {
    using Screen = SampleView<UIScreenView, 0>;
    _views->AddScreen<Screen>();
    _views->AddPopup<GenericConfirmationPopup>();
    StartUI();
    _ui->OpenScreen<Screen>({}, {.HandleNavBar = false}).Forget();
    _navBar->Show();
    _navBar->SetUnlockedState<WorldScreenView>(true, false);
    _navBar->SetNotificationActive<WorldScreenView>(true);
    _navBar->SetUnlockedState<CharacterSelectionScreenView>(true, false);
    _navBar->SetSecondaryNotificationActive<CharacterSelectionScreenView>(true, true);
    Settle();
    const auto toasts = ServiceController::Get<ToastController>();
    toasts->ShowStarRequirement("Collect more stars to unlock the next chapter", 3);
    Settle();
    // A pixel of the open background, kept to be compared with the same spot under the popup.
    const Color32 sea = Shoot("navigation-bar").At(20, 900);

    toasts->Hide();
    _ui->OpenPopup<GenericConfirmationPopup>(
           {}, {{}, "Leave party?", "Your friends will play on without you.", "Leave", "Stay", {}, false})
        .Forget();
    Settle();
    const Color32 dimmedSea = Shoot("confirmation").At(20, 900);
    EXPECT_TRUE(_ui->CurrentScreen()->IsRenderingSuspended());
    // Dimming blends the blue channel towards the ink by the dimming's alpha. The ink runs from 0
    // to 1 and the pixel from 0 to 255, hence the factor; the tolerance of 6 leaves room for
    // rounding.
    EXPECT_NEAR(dimmedSea.b, std::lerp(sea.b, Kit::Theme::Ink.b * 255.f, Kit::Theme::Dimming.a), 6.f);
}

} // namespace

} // namespace Corvel
