/*
 * Checks the widgets of the party lobby one at a time: pedestals and their layout, the mode
 * selector, explainer, promotion, ready prompts, silhouettes, swiping and the update popup. Most
 * fixtures build a widget on a bare canvas, drive it through its public calls or a simulated
 * finger, and let frames or seconds pass before reading the result. Several widgets share static
 * state, such as the count of players between games, the silhouette textures, the language and the
 * reading direction. Tests therefore reset or restore that state, and the order of those calls
 * matters. Expected errors are taken with TakeError where the code is meant to complain and carry
 * on.
 */
#include "core/storage/VandorStorage.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/ReadingDirection.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/PageSnap.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "features/FeatureTest.h"
#include "meta/offers/UpdateAvailablePopupConfig.h"
#include "online/lobby/SwipeUpToDismiss.h"
#include "online/lobby/bonus/PartyForceUpdatePopup.h"
#include "online/lobby/explainer/PartyExplainerPopupView.h"
#include "online/lobby/modes/PartyModeSelector.h"
#include "online/lobby/modes/PartyModeTheme.h"
#include "online/lobby/pedestals/PartyLayoutManager.h"
#include "online/lobby/pedestals/PartyPedestal.h"
#include "online/lobby/pedestals/PartyPlayerInfoView.h"
#include "online/lobby/pedestals/Silhouettes.h"
#include "online/lobby/promo/PartyPromoPopupView.h"
#include "online/lobby/ready/NotAllReadyPopup.h"
#include "support/CanvasFixture.h"
#include "support/EngineTest.h"
#include "support/Finger.h"

#include <fmt/format.h>

#include <cmath>

namespace Corvel {
namespace {

using Triggers = std::vector<std::string>;

class PedestalTest : public CanvasFixture<EngineTest> {
protected:
    // Builds six pedestals under one layout, with index 0 as the main one.
    PedestalTest() {
        RectTransform::Of(_root).SetSize({540.f, 960.f});
        VandorStorage::Initialize();
        // The count is static and would otherwise carry over from an earlier test.
        PartyPedestal::ResetPendingCount();
        for (int i = 0; i < 6; ++i) {
            pedestals.push_back(PartyPedestal::Build(_root, "Pedestal" + std::to_string(i), 200.f, 1));
            pedestals.back()->OnStateChanged.Subscribe(&_root, [this](const auto&) { ++changes; });
        }
        layout = _root.Add<PartyLayoutManager>();
        layout->SetPedestals(pedestals);
        layout->Initialize();
        // Starting the layout may itself raise state changes, so counting begins after the setup.
        changes = 0;
    }

    /// Takes a pedestal from `from` to `to`, and answers the triggers of that last step.
    Triggers Step(PartyPedestal& pedestal, PartyPlayerState from, PartyPlayerState to) {
        pedestal.SetState(from);
        pedestal.SetState(to);
        return pedestal.Animator()->Triggers();
    }

    std::vector<Handle<PartyPedestal>> pedestals;
    Handle<PartyLayoutManager> layout;
    int changes = 0;
};

TEST_F(PedestalTest, EachChangeOfStatePlaysItsMovesAndTheSameStatePlaysNothing) {
    struct Case {
        PartyPlayerState from;
        PartyPlayerState to;
        Triggers triggers;
    };
    using enum PartyPlayerState;
    // Leaving readiness for Joined plays NotReady before Join. Searching and Pending share one
    // animation, yet only Searching plays a Reset on its way back to Default.
    const Case cases[] = {
        {Ready, Joined, {"NotReady", "Join"}},
        {Default, Joined, {"Join"}},
        {Joined, Ready, {"Ready"}},
        {Pending, Default, {}},
        {Searching, Default, {"Reset"}},
        {Ready, Default, {"Leave"}},
        {Default, Searching, {"Search"}},
        {Default, Pending, {"Search"}},
        {Default, BetweenGames, {"Join"}},
    };
    for (const Case& step : cases) {
        PartyPedestal& pedestal = *pedestals[1];
        // Each case begins from an empty pedestal, so the order of the table does not matter.
        pedestal.Reset();
        EXPECT_EQ(Step(pedestal, step.from, step.to), step.triggers)
            << static_cast<int>(step.from) << " to " << static_cast<int>(step.to);
    }

    PartyPedestal& pedestal = *pedestals[2];
    pedestal.SetState(Ready);
    const int before = changes;
    pedestal.SetState(Ready);
    EXPECT_EQ(changes, before) << "the same state raises nothing";
    EXPECT_TRUE(pedestal.IsHostLabelReady());
    EXPECT_EQ(pedestal.InfoView()->CurrentState(), Ready);
}

TEST_F(PedestalTest, AFriendWhoArrivesReadyGrowsToFullSizeAndTheTopShowsTheLastReadiness) {
    using enum PartyPlayerState;
    // The steps are applied one straight after another, without a pause, so that later animations
    // cut into earlier ones. The scale and the colour of the top are read only once everything has
    // settled.
    struct Case {
        std::vector<PartyPlayerState> steps;
        float scale;
        bool readyTop;
    };
    const Case cases[] = {
        {{Joined}, 1.f, false},
        {{Joined, Ready}, 1.f, true},
        {{Joined, Ready, Joined, Ready}, 1.f, true},
        {{Joined, Ready, Joined}, 1.f, false},
        {{Joined, Ready, BetweenGames}, 1.f, false},
        {{Joined, Ready, Default}, 0.f, false},
    };
    PartyPedestal& pedestal = *pedestals[3];
    // The colours are sampled from the pedestal itself, so a change of palette does not break the
    // test.
    const auto top = [&pedestal] { return pedestal.Animator()->Top->GetColor(); };
    pedestal.Reset();
    RunSeconds(1.f);
    const Color plain = top();
    pedestal.SetState(Ready);
    RunSeconds(1.f);
    const Color ready = top();
    // If both colours were equal, the comparisons below would pass whatever the top showed.
    ASSERT_NE(plain, ready);
    for (const Case& test : cases) {
        pedestal.Reset();
        RunSeconds(1.f);
        for (const PartyPlayerState state : test.steps) {
            // No time passes between states: in the second case Ready interrupts a Join that has
            // barely begun, and the stand must still reach full size.
            pedestal.SetState(state);
        }
        RunSeconds(1.f);
        EXPECT_NEAR(pedestal.Animator()->Stand->LocalScale().x, test.scale, 1e-3f)
            << "after " << test.steps.size() << " steps";
        EXPECT_EQ(top(), test.readyTop ? ready : plain) << "after " << test.steps.size() << " steps";
    }
}

TEST_F(PedestalTest, PlayersBetweenGamesAreCountedOverAllPedestalsAndNeverBelowNought) {
    std::vector<int> heard;
    PartyPedestal::OnPendingCountChanged().Subscribe(&_root, [&heard](int count) { heard.push_back(count); });
    pedestals[1]->SetState(PartyPlayerState::BetweenGames);
    pedestals[2]->SetState(PartyPlayerState::BetweenGames);
    EXPECT_EQ(PartyPedestal::PendingCount(), 2);
    // Sets the count to 0 while two pedestals are still between games, so both will later try to
    // take themselves off it.
    PartyPedestal::ResetPendingCount();
    pedestals[1]->SetState(PartyPlayerState::Joined);
    EXPECT_EQ(PartyPedestal::PendingCount(), 0) << "leaving after a reset does not go below nought";
    // The change of pedestal 1 after the reset is not heard, so the list ends at 2.
    EXPECT_EQ(heard, (std::vector<int>{1, 2})) << "a reset also drops the listeners";
    // Pedestal 2 is destroyed while still between games, another way of leaving that must not push
    // the count below 0. The frames after it let the destruction take effect.
    Destroy(pedestals[2]->Owner());
    RunFrames(2);
    EXPECT_EQ(PartyPedestal::PendingCount(), 0);
}

TEST_F(PedestalTest, TheLayoutFindsFreePedestalsForPlayersAndBotsApart) {
    EXPECT_EQ(layout->GetAvailablePedestal(), pedestals[0]) << "the main pedestal, while it is free";
    EXPECT_EQ(layout->GetPedestalForBot(), pedestals[1]) << "never the main one";
    // A pedestal is taken once it has a player's data, even though its state is still Default.
    pedestals[0]->SetData("Me", "me", {}, {});
    pedestals[1]->SetData("Mika", "mika", {}, {});
    pedestals[2]->SetState(PartyPlayerState::Pending);
    // Pedestals 0 and 1 are taken and 2 is pending, so a player gets 3. A bot only needs one
    // without a player and gets 2.
    EXPECT_EQ(layout->GetAvailablePedestal(), pedestals[3]) << "a pending pedestal waits for its player";
    EXPECT_EQ(layout->GetPedestalForBot(), pedestals[2]) << "whatever it shows";
    EXPECT_EQ(layout->GetPedestalByUserId("mika"), pedestals[1]);
    // The lookup compares the user id, here "mika", and not the displayed name "Mika".
    EXPECT_FALSE(layout->GetPedestalByUserId("Mika"));

    // Only free pedestals that show nothing start searching. The main one, the taken one and the
    // pending one keep their states.
    layout->SetSearchState();
    EXPECT_EQ(pedestals[0]->CurrentState(), PartyPlayerState::Default);
    EXPECT_EQ(pedestals[1]->CurrentState(), PartyPlayerState::Default) << "taken";
    EXPECT_EQ(pedestals[2]->CurrentState(), PartyPlayerState::Pending);
    EXPECT_EQ(pedestals[5]->CurrentState(), PartyPlayerState::Searching);

    pedestals[1]->Reset();
    EXPECT_TRUE(pedestals[1]->UserId().empty());
    EXPECT_FALSE(pedestals[1]->IsBot);
}

TEST_F(PedestalTest, TheStatusStripShowsReadyPlayersFirstThenJoinedOnes) {
    const auto strip = PartyPlayersStatusView::Build(_root);
    strip->Initialize(layout);
    pedestals[0]->SetState(PartyPlayerState::Joined);
    pedestals[3]->SetState(PartyPlayerState::Ready);
    pedestals[5]->SetState(PartyPlayerState::BetweenGames);
    using S = PartyPlayersStatusView;
    // Marks are ordered by state and not by pedestal: 3 is ready and comes first, 0 is joined, and
    // 5 between games counts as joined. The other three stay at the default.
    EXPECT_EQ(strip->MarkStates(), (std::vector<std::string>{S::ReadyState, S::JoinedState, S::JoinedState,
                                                             S::DefaultState, S::DefaultState, S::DefaultState}));
    strip->Initialize(layout);
    EXPECT_EQ(strip->MarkStates().size(), 6u) << "a second start does not add marks";
}

TEST_F(PedestalTest, TheLabelAboveSaysWhatAFreePedestalIsDoing) {
    PartyPlayerInfoView& info = *pedestals[1]->InfoView();
    const auto status = info.Owner().Find("Status")->Get<Label>();
    pedestals[1]->SetState(PartyPlayerState::Pending);
    EXPECT_EQ(status->Text(), "Pending...");
    pedestals[1]->SetState(PartyPlayerState::Searching);
    EXPECT_EQ(status->Text(), "Searching...");
    pedestals[1]->SetState(PartyPlayerState::Default);
    // The label is given half a second to go away before its node is checked.
    RunSeconds(0.5f);
    EXPECT_FALSE(info.Owner().ActiveSelf()) << "an empty pedestal has no label";
}

using ModeSelectionTest = EngineTest;

TEST_F(ModeSelectionTest, OnlyAModeWithAConfigurationCanBeChosenAndOnlyAChangeIsTold) {
    Node& node = Node::Create("Selector");
    auto& selector = node.Add<PartyModeSelector>();
    Simulation::RuntimeConfig brawl;
    // The list holds one default configuration, which is for PaintBrawl, so TeamBattle has none.
    selector.SetConfigs({brawl});
    int raised = 0;
    selector.OnGameModeChanged.Subscribe(&node, [&raised](MultiplayerGameMode) { ++raised; });
    EXPECT_FALSE(selector.CurrentConfig()) << "nothing is chosen before the first choice";

    selector.Select(MultiplayerGameMode::PaintBrawl);
    // Choosing the current mode again must not raise the event a second time.
    selector.Select(MultiplayerGameMode::PaintBrawl);
    EXPECT_EQ(raised, 1);
    selector.Select(MultiplayerGameMode::TeamBattle);
    EXPECT_TRUE(TakeError("[PartyModeSelector] No RuntimeConfig assigned for TeamBattle."));
    // The failed choice leaves the earlier one in force and tells no listener.
    EXPECT_EQ(selector.CurrentGameMode(), MultiplayerGameMode::PaintBrawl);
    EXPECT_EQ(raised, 1);
    std::vector<MultiplayerGameMode> modes;
    selector.GetAvailableModes(modes);
    EXPECT_EQ(modes, std::vector{MultiplayerGameMode::PaintBrawl});
}

TEST_F(ModeSelectionTest, ThePlayerCountNamesTheTeams) {
    // The first number is the team size and the second the number of teams, so 3 and 2 give "3v3"
    // while 2 and 3 give "2v2v2". No teams give an empty label.
    EXPECT_EQ(PartyModeLabels::BuildVersusLabel(3, 2), "3v3");
    EXPECT_EQ(PartyModeLabels::BuildVersusLabel(2, 3), "2v2v2");
    EXPECT_EQ(PartyModeLabels::BuildVersusLabel(3, 0), "");
    Simulation::RuntimeConfig config;
    config.MaxPlayers = 8;
    EXPECT_EQ(PartyModeLabels::GetPlayerCount(&config), "1v5") << "whatever the player count";
    config.GameMode = Simulation::MultiplayerGameMode::TeamBattle;
    // Zero teams of zero players would give an empty label, so GetPlayerCount falls back to two
    // teams of three.
    config.TeamBattleTeamCount = 0;
    config.TeamBattlePlayersPerTeam = 0;
    EXPECT_EQ(PartyModeLabels::GetPlayerCount(&config), "3v3") << "the default teams";
    EXPECT_EQ(PartyModeLabels::GetPlayerCount(nullptr), "");
    // In the language's words.
    Localization::SetCurrentLanguage("French");
    EXPECT_EQ(PartyModeLabels::BuildVersusLabel(2, 3), "2 contre 2 contre 2");
    config.GameMode = Simulation::MultiplayerGameMode::PaintBrawl;
    EXPECT_EQ(PartyModeLabels::GetPlayerCount(&config), "1 contre 5");
    Localization::SetCurrentLanguage("English");
}

TEST_F(ModeSelectionTest, AModeStaysNewUntilItIsPickedAndTheThemeFallsBackToTheModesName) {
    VandorStorage::Initialize();
    EXPECT_TRUE(PartyModeDiscovery::ShowsNewBadge(MultiplayerGameMode::TeamBattle));
    PartyModeDiscovery::MarkPicked(MultiplayerGameMode::TeamBattle);
    EXPECT_FALSE(PartyModeDiscovery::ShowsNewBadge(MultiplayerGameMode::TeamBattle));
    // The mode's name is part of the stored key, so renaming a mode would bring its badge back for
    // everyone.
    EXPECT_TRUE(VandorStorage::GetBool("party_mode_selected_TeamBattle"));

    // With no entries a theme answers with neutral values: the mode's own name, a white tint and
    // no panel.
    const PartyModeTheme empty({});
    EXPECT_EQ(empty.GetDisplayName(MultiplayerGameMode::TeamBattle), "TeamBattle");
    EXPECT_EQ(empty.GetTint(MultiplayerGameMode::PaintBrawl), Colors::White);
    EXPECT_FALSE(empty.GetExplainerPanel(MultiplayerGameMode::PaintBrawl));
}

using ExplainerTest = CanvasFixture<EngineTest>;

TEST_F(ExplainerTest, ReadingFromTheRightTurnsTheArrowsTheOtherWay) {
    const auto panel = PartyExplainerPanelView::Build(
        _root, {"Multiplayer/pa_paintbrawl_step1", "Multiplayer/pa_paintbrawl_step2"}, {});
    Node& arrow = panel->ArrowDividers().front()->Owner();
    // Angles read back within a turn.
    const auto roll = [&arrow] { return std::remainder(arrow.LocalEulerAngles().z, 360.f); };
    const float leaning = roll();
    ReadingDirection::SetRightToLeft(true);
    EXPECT_NEAR(roll(), -leaning, 1e-3f);
    // The arrow is flipped along x as well as leaning the other way.
    EXPECT_LT(arrow.LocalScale().x, 0.f);
    // Puts the shared direction back, and checks in passing that the change works both ways on a
    // panel already built.
    ReadingDirection::SetRightToLeft(false);
    EXPECT_NEAR(roll(), leaning, 1e-3f);
    EXPECT_GT(arrow.LocalScale().x, 0.f);
}

TEST_F(ExplainerTest, AModeWithoutAPanelStillOpensAndSaysWhatIsMissing) {
    const auto popup = PartyExplainerPopupView::Build(_root);
    popup->SetMode(MultiplayerGameMode::TeamBattle);
    // The complaint comes from SetMode, before the popup opens; opening then goes ahead with an
    // empty panel.
    EXPECT_TRUE(TakeError("[PartyExplainerPopupView] No explainer panel set for TeamBattle."));
    popup->Open();
    RunSeconds(0.3f);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_FALSE(popup->Panel());
}

class PromoTest : public CanvasFixture<EngineTest> {
protected:
    PromoTest() {
        RectTransform::Of(_root).SetSize({1080.f, 1920.f});
        VandorStorage::Initialize();
        promo = PartyPromoPopupView::Build(_root);
        // Lets the popup settle into the canvas before a test opens it.
        RunFrames(2);
    }

    Handle<PartyPromoPopupView> promo;
};

TEST_F(PromoTest, AJoinWaitsOnTheLockOnlyWhileOneIsOpen) {
    // A join asks this question every time, so without a lock the answer must be yes, at once.
    EXPECT_TRUE(Await(promo->WaitForRvLockResult())) << "no lock, no wait";

    Node& lobbyClose = Node::Create("LobbyClose");
    int closed = 0;
    promo->OpenRvLock({}, [&closed] { ++closed; }, lobbyClose);
    // The task is taken while the lock is open; asked later, it would simply answer true.
    const Task<bool> wait = promo->WaitForRvLockResult();
    EXPECT_FALSE(lobbyClose.ActiveSelf()) << "the lobby's close button hides behind the lock";
    RunSeconds(0.5f);
    EXPECT_FALSE(wait.IsCompleted());
    promo->OnClosePressed();
    // One press settles everything: the waiting join gets false, the close callback runs once, and
    // the lobby's own button comes back.
    EXPECT_FALSE(Await(wait)) << "closing the lock refuses the party";
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(lobbyClose.ActiveSelf());

    promo->OpenRvLock({}, {}, {});
    const Task<bool> replaced = promo->WaitForRvLockResult();
    // Opening the promotion must settle the old wait with false, or the join would hang.
    // Afterwards no lock is open and a new wait passes.
    promo->Open(false, {});
    EXPECT_FALSE(Await(replaced)) << "a promotion replaces the lock";
    EXPECT_TRUE(Await(promo->WaitForRvLockResult()));
}

TEST_F(PromoTest, TheCarouselAdvancesEveryThreeSecondsUntilItIsHeld) {
    promo->Open(false, {});
    const auto& carousel = promo->Carousel();
    EXPECT_EQ(promo->SlideDescription()->Text(), "Team together!");
    // Each wait overshoots the three seconds by 0.2. After three of them 9.6 seconds have passed,
    // which covers the turns at 3, 6 and 9 but not the one at 12.
    RunSeconds(3.2f);
    EXPECT_EQ(carousel->CurrentPage(), 1);
    RunSeconds(3.2f);
    EXPECT_EQ(carousel->CurrentPage(), 2);
    EXPECT_EQ(promo->SlideDescription()->Text(), "Win together!");
    RunSeconds(3.2f);
    EXPECT_EQ(carousel->CurrentPage(), 0) << "round again";

    // Presses the middle of the carousel and holds for four seconds, longer than one turn takes.
    Finger::Press(_canvas.WorldToScreen(carousel->Owner().Position()));
    RunSeconds(4.f);
    EXPECT_EQ(carousel->CurrentPage(), 0) << "a held carousel stays";
    EXPECT_FALSE(promo->IsAutoScrolling());
    Finger::Release();
    RunSeconds(1.f);
    // Scrolling resumes within a second of the release, without another touch.
    EXPECT_TRUE(promo->IsAutoScrolling());
}

TEST_F(PromoTest, AClosedVideoKeepsTheLockAndAWatchedOneOpensItForGood) {
    int unlocked = 0;
    promo->OpenRvLock([&unlocked] { ++unlocked; }, {}, {});
    const Task<bool> wait = promo->WaitForRvLockResult();
    // A video closed early is not an answer: the join keeps waiting and the popup stays up for
    // another try.
    promo->OnRvCompleted(false);
    EXPECT_FALSE(wait.IsCompleted());
    EXPECT_TRUE(promo->IsShown());
    promo->OnRvCompleted(true);
    EXPECT_TRUE(Await(wait));
    EXPECT_EQ(unlocked, 1);
    // The unlock is written to storage, so it outlasts this popup.
    EXPECT_TRUE(VandorStorage::GetBool(PartyPromoPopupView::RvUnlockedKey));
}

using ReadyPingTest = EngineTest;

TEST_F(ReadyPingTest, AGuestWhoDoesNotTouchTheScreenIsPingedUntilTheyDo) {
    Node& node = Node::Create("Ping");
    auto& ping = node.Add<ReadyPingHandler>();
    // The handler animates this node, so it is given one before it is activated.
    ping.Target = node.CreateChild("Start");
    ping.Activate(/*isHost=*/false);
    RunSeconds(4.f);
    EXPECT_FALSE(ping.ShouldAnimate());
    // The total is now 5.2 seconds, just past the limit, while the first check at 4 was short of
    // it.
    RunSeconds(1.2f);
    EXPECT_TRUE(ping.ShouldAnimate()) << "five seconds without a touch";
    EXPECT_TRUE(ping.IsAnimating());
    Finger::Tap(Vector2{10.f, 10.f});
    EXPECT_FALSE(ping.ShouldAnimate());

    // The host's request works at once, without waiting for five idle seconds.
    ping.SetHostPingActive(true);
    EXPECT_TRUE(ping.ShouldAnimate()) << "the host asks";
    ping.SetLocalReady(true);
    EXPECT_FALSE(ping.ShouldAnimate()) << "until the guest is ready";
    // The guest is made unready again, so from here on only being the host can hold the ping back.
    ping.SetLocalReady(false);
    ping.SetIsHost(true);
    EXPECT_FALSE(ping.ShouldAnimate()) << "a host is never pinged";
    // Six seconds without a touch would ping a guest.
    RunSeconds(6.f);
    EXPECT_FALSE(ping.IsAnimating());
}

using NotAllReadyTest = CanvasFixture<EngineTest>;

TEST_F(NotAllReadyTest, WithoutARoomThePartyCountsAsReadyAndNothingIsAsked) {
    const auto popup = NotAllReadyPopup::Build(_root);
    // A null room counts as ready, so a start is never held up by players who cannot be listed.
    EXPECT_TRUE(popup->IsAllReady(nullptr));
    EXPECT_EQ(popup->NonReadyPlayersCount(nullptr), 0);
    EXPECT_TRUE(Await(popup->GetStartConfirmation()));
    EXPECT_FALSE(popup->IsShown());
    // Closing with no question open must neither fail nor leave an answer behind for the next one.
    popup->Close(true);
    EXPECT_FALSE(popup->HasPendingAnswer());
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

class SilhouetteTest : public EngineTest {
protected:
    // Clears the static count and textures left by earlier tests and names two layers, because a
    // silhouette camera publishes under the name of the layer it sees.
    SilhouetteTest() {
        PartyPedestal::ResetPendingCount();
        SilhouetteCamera::ResetRuntimeTextures();
        RenderLayers::SetName(16, "FrontRow");
        RenderLayers::SetName(17, "BackRow");
    }

    // The culling mask is set before the SilhouetteCamera is added, since that component works out
    // its layer as soon as it is added. The small target texture stands in for the one the camera
    // later replaces with its runtime texture.
    static SilhouetteCamera& AddCamera(const char* name, int layer) {
        Node& node = Node::Create(name);
        auto& camera = node.Add<Camera>();
        camera.SetCullingMask(LayerBit(layer));
        camera.SetTargetTexture(MakeRef<RenderTexture>(1, 1));
        return node.Add<SilhouetteCamera>();
    }
};

TEST_F(SilhouetteTest, TheTextureIsHalfTheScreenRoundedToEvenAndNeverEmpty) {
    // 1081 halves to 540.5 and goes down to 540, while 1083 halves to 541.5 and goes up to 542. A
    // scale of 0 still gives one pixel each way, as a texture cannot be empty.
    EXPECT_EQ(SilhouetteCamera::TargetSize({1081, 1920}, 0.5f), (Vector2Int{540, 960})) << "540.5 rounds to even";
    EXPECT_EQ(SilhouetteCamera::TargetSize({1083, 1920}, 0.5f), (Vector2Int{542, 960}));
    EXPECT_EQ(SilhouetteCamera::TargetSize({1080, 1920}, 0.f), (Vector2Int{1, 1}));
}

TEST_F(SilhouetteTest, CamerasPublishTheirLayersOnlyWhilePlayersAreBetweenGames) {
    SilhouetteCamera& front = AddCamera("Front", 16);
    SilhouetteCamera& back = AddCamera("Back", 17);
    EXPECT_EQ(front.ResolvedLayerName(), "FrontRow") << "the one named layer that it sees";
    EXPECT_FALSE(SilhouetteCamera::TryGetTexture("FrontRow"));

    Node& picture = Node::Create("Picture");
    RectTransform::Create(picture, "Rect");
    auto& image = picture.Add<RawImage>();
    // The image is bound to a layer's name and not to a camera, so it follows whatever is
    // published under it.
    picture.Add<SilhouetteRawImage>("BackRow");

    Node& pedestals = Node::Create("Pedestals");
    const auto away = PartyPedestal::Build(pedestals, "Away", 100.f, 1);
    // This pedestal brings the shared count from 0 to 1, and the cameras react at once, with no
    // frame in between.
    away->SetState(PartyPlayerState::BetweenGames);
    EXPECT_TRUE(front.IsRendering() && back.IsRendering());
    EXPECT_EQ(SilhouetteCamera::TryGetTexture("FrontRow"), front.RuntimeTexture());
    EXPECT_EQ(SilhouetteCamera::TryGetTexture("BackRow"), back.RuntimeTexture());
    EXPECT_EQ(image.MainTexture(), Ref<Texture>(back.RuntimeTexture())) << "an image takes the published texture";

    SilhouetteCamera::Prewarm();
    // The count falls back to 0, which ends the rendering and withdraws both textures.
    away->SetState(PartyPlayerState::Joined);
    EXPECT_FALSE(SilhouetteCamera::IsPrewarmed()) << "the last one back clears the prewarm for every camera";
    EXPECT_FALSE(SilhouetteCamera::TryGetTexture("FrontRow"));
    EXPECT_FALSE(front.RuntimeTexture());
    EXPECT_FALSE(image.MainTexture()) << "and the image goes back to its own, which is none";

    // Prewarming creates the texture ahead of need, but rendering still waits for a player between
    // games.
    SilhouetteCamera::Prewarm();
    EXPECT_TRUE(front.RuntimeTexture()) << "a prewarmed camera keeps its texture while idle";
    EXPECT_FALSE(front.IsRendering());
    SilhouetteCamera::ClearPrewarm();
    EXPECT_FALSE(front.RuntimeTexture());
}

TEST_F(SilhouetteTest, ACameraWithoutAUsableLayerSaysSoAndStaysOut) {
    Node& node = Node::Create("Blind");
    auto& camera = node.Add<Camera>();
    // Two named layers leave the camera no single name to publish under, so it reports the error
    // and disables itself.
    camera.SetCullingMask(LayerBit(16) | LayerBit(17));
    camera.SetTargetTexture(MakeRef<RenderTexture>(1, 1));
    auto& silhouette = node.Add<SilhouetteCamera>();
    EXPECT_TRUE(TakeError("SilhouetteCamera is missing a layer name."));
    EXPECT_FALSE(silhouette.IsValid());
    EXPECT_FALSE(silhouette.IsEnabled());
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

class SwipeTest : public CanvasFixture<EngineTest> {
protected:
    // The banner is 400 by 160 with its middle at (270, 780), the point where the tests press. It
    // must be a raycast target, or the finger would pass through it.
    SwipeTest() {
        Image& image = AddImage(_root, Rect::FromMinMax({70.f, 700.f}, {470.f, 860.f}), Colors::White, "Banner");
        image.SetRaycastTarget(true);
        banner = &image.Owner();
        swipe = banner->Add<SwipeUpToDismiss>();
        swipe->CanSwipeUp = true;
        swipe->onDismissed.Subscribe(banner, [this] { ++dismissed; });
        RunFrames(2);
    }

    float Y() const { return RectTransform::Of(*banner).AnchoredPosition().y; }
    float Alpha() const { return banner->Get<CanvasGroup>()->Alpha(); }

    Node* banner = nullptr;
    Handle<SwipeUpToDismiss> swipe;
    int dismissed = 0;
};

TEST_F(SwipeTest, AFlickOrALongUpwardSwipeDismissesAndAnythingElseSpringsBack) {
    const float rest = Y();
    const Vector2 start{270.f, 780.f};
    Finger::Press(start);
    // Moves 60 pixels over 20 frames, only 3 a frame, which is too slow for a flick.
    Finger::MoveTo(start + Vector2{0.f, 60.f}, 20);
    ASSERT_TRUE(swipe->IsDragging());
    EXPECT_NEAR(Alpha(), 0.65f, 0.01f) << "faded by how far it went";
    Finger::MoveTo(start + Vector2{0.f, 100.f}, 20);
    // Holding still for a few frames lets the finger's speed die down, so the release is judged by
    // distance alone.
    RunFrames(5);
    Finger::Release();
    EXPECT_EQ(dismissed, 0) << "100 pixels, slowly";
    // The banner needs this time to spring back; the next press would otherwise start from a
    // shifted position.
    RunSeconds(0.2f);
    EXPECT_NEAR(Y(), rest, 0.5f);
    EXPECT_NEAR(Alpha(), 1.f, 1e-3f);

    Finger::Press(start);
    // The path is about 130 pixels long, from 84 sideways and 100 up, and leans about 40 degrees
    // from the vertical.
    Finger::MoveTo(start + Vector2{-84.f, 100.f}, 10);
    Finger::Release();
    EXPECT_EQ(dismissed, 0) << "130 pixels at 40 degrees is a sideways swipe";
    RunSeconds(0.2f);

    Finger::Press(start);
    Finger::MoveTo(start + Vector2{0.f, -80.f}, 10);
    EXPECT_NEAR(Y(), rest, 0.5f) << "a downward drag leaves it in place";
    EXPECT_NEAR(Alpha(), 1.f, 1e-3f);
    Finger::Release();
    RunSeconds(0.2f);

    // Only 60 pixels long, shorter than the slow 100 that sprang back, so speed alone dismisses it
    // here.
    Finger::Drag(start, start + Vector2{0.f, 60.f}, 2);
    EXPECT_EQ(dismissed, 1) << "a flick of 30 pixels in a frame";
}

TEST_F(SwipeTest, ADragBegunWhileSwipingIsOffIsIgnored) {
    swipe->CanSwipeUp = false;
    const float rest = Y();
    const Vector2 start{270.f, 780.f};
    Finger::Press(start);
    Finger::MoveTo(start + Vector2{0.f, 40.f}, 5);
    // Permission is read when the drag begins; turning it on midway must not adopt a drag under
    // way.
    swipe->CanSwipeUp = true;
    // Covers 160 pixels in 5 frames, 32 a frame, which would count as a flick if the drag had been
    // accepted.
    Finger::MoveTo(start + Vector2{0.f, 200.f}, 5);
    Finger::Release();
    EXPECT_NEAR(Y(), rest, 0.5f);
    EXPECT_EQ(dismissed, 0);
}

} // namespace
} // namespace Corvel

namespace Corvel {
namespace {

using ForceUpdateTest = CanvasFixture<FeatureTest>;

// A game installed from its package has no store page: with a newer friend, the popup used to offer an Update that
// opened nothing. It says how to update instead, and only closes.
TEST_F(ForceUpdateTest, ANewerFriendGetsTheStoreWhereThereIsOneAndAnOutdatedOneAClosingButton) {
    // Pairs who has the newer game and whether a store link is set with the buttons and message
    // that must follow.
    struct Case {
        bool friendHasNewerVersion;
        const char* storeLink;
        bool offersTheStore;
        const char* message;
    };
    // The link matters only when the friend is ahead. When the friend is the outdated one, a store
    // page would not help this player, so only Close is shown.
    const Case cases[]{
        {false, "", false, "Multiplayer/pa_friend_version_outdated_body"},
        {false, "https://example.org/corvel", false, "Multiplayer/pa_friend_version_outdated_body"},
        {true, "https://example.org/corvel", true, "Multiplayer/pa_update_required_body"},
        {true, "", false, "Multiplayer/pa_update_required_body_no_page"},
    };
    const auto popup = PartyForceUpdatePopup::Build(_root);
    // Looks among inactive buttons too and then walks up through the parents, since a button can
    // be hidden by a group above it. The walk stops short of the popup itself, whose own state
    // would otherwise hide every button. A name that is not found counts as not shown.
    const auto shows = [&popup](std::string_view name) {
        for (const auto& button : popup->Owner().GetAllInChildren<Button>(Search::IncludeInactive)) {
            if (button->Owner().Name() != name) {
                continue;
            }
            // Up to the popup, which is built and not opened.
            for (const Node* node = &button->Owner(); node != &popup->Owner(); node = node->Parent()) {
                if (!node->ActiveSelf()) {
                    return false;
                }
            }
            return true;
        }
        return false;
    };
    const auto message = [&popup] {
        for (const auto& label : popup->Owner().GetAllInChildren<Label>(Search::IncludeInactive)) {
            if (label->Owner().Name() == "Message") {
                return label->Text();
            }
        }
        // Reached only when no label has that name; the comparison with the translated text then
        // fails instead of crashing.
        return std::string();
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(fmt::format("newer friend {}, store page \"{}\"", each.friendHasNewerVersion, each.storeLink));
        // The link is set before SetFriendHasNewerVersion, because the popup is checked straight
        // after that call. One popup serves all the cases, so each call must also undo what the
        // previous one showed.
        Features().UpdateAvailablePopup.Config().StoreLink = each.storeLink;
        popup->SetFriendHasNewerVersion(each.friendHasNewerVersion);
        EXPECT_EQ(shows("Update"), each.offersTheStore);
        EXPECT_EQ(shows("Decline"), each.offersTheStore);
        // NE on two booleans means exactly one is true: Close appears just where Update and
        // Decline do not.
        EXPECT_NE(shows("Close"), each.offersTheStore);
        EXPECT_EQ(message(), Localization::Translate(each.message));
    }
}

} // namespace
} // namespace Corvel
