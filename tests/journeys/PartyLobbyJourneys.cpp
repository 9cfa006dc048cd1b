/*
 * Drives the party lobby and its results screen through the real interface: it taps buttons,
 * presses keys, lets game time pass, then checks what the screens show. A fixture opens home and
 * the lobby, past the video lock where a test needs that, and finds the lobby's parts. The lobby
 * is looked up anew through the UI controller, so a failed lookup also tells that it has closed.
 * Settings, language and stored values are put in place before the lobby they should affect opens.
 * One suite repeats at several window sizes; a slower one reads every frame at a single size.
 */
#include "appservices/localization/LanguageManager.h"
#include "appservices/localization/SupportedLanguage.h"
#include "characters/screens/CharacterInfosScreenView.h"
#include "core/camera/UiCameraController.h"
#include "core/storage/VandorStorage.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/RecyclingList.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/input/Key.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Rendering.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"
#include "gameplay/match/GameManager.h"
#include "journeys/BackendJourney.h"
#include "journeys/KeysRing.h"
#include "online/lobby/PartyModeButton.h"
#include "online/lobby/PartyScreenView.h"
#include "online/lobby/PartyTooltipView.h"
#include "online/lobby/SwipeUpToDismiss.h"
#include "online/lobby/explainer/PartyExplainerPopupView.h"
#include "online/lobby/modes/PartyModeDropdownPanelView.h"
#include "online/lobby/modes/PartyModeSelector.h"
#include "online/lobby/pedestals/PartyLayoutManager.h"
#include "online/lobby/pedestals/PartyPedestal.h"
#include "online/lobby/pedestals/Silhouettes.h"
#include "online/lobby/promo/PartyPromoPopupView.h"
#include "online/lobby/results/GameEndPodium.h"
#include "online/lobby/results/GameResultsCell.h"
#include "online/lobby/results/PartyGameEndScreen.h"
#include "online/party/FriendPlayHistory.h"
#include "server/support/TestPeer.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinView.h"
#include "social/friends/FriendsService.h"
#include "social/partyleaderboards/PartyLeaderboardService.h"
#include "social/partyleaderboards/widgets/PartyLeaderboardsButton.h"
#include "social/player/SkinInfo.h"
#include "ui/framework/UIController.h"
#include "utils/loading/LoadingView.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Corvel {
namespace {

// The test parameter is the window's size in pixels. The constructor hands it to the base fixture,
// and googletest runs constructors before SetUp, so the size is known by the time any set-up code
// runs.
class PartyLobbyJourney : public BackendJourney, public testing::WithParamInterface<Vector2Int> {
protected:
    PartyLobbyJourney() { _screenSize = GetParam(); }

    // Gives an empty handle whenever another screen is the current one. The tests rely on this
    // both ways: they wait for a handle after tapping the party button, and for none after
    // leaving.
    static Handle<PartyScreenView> Lobby() {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<PartyScreenView>();
    }

    // Needs the lobby to be the current screen, as the handle is dereferenced without a test.
    // Index 0 is the player's own pedestal; the tests seat others from index 1 up.
    static PartyPedestal& Pedestal(int index) { return *Lobby()->LayoutManager()->Pedestals().at(index); }

    // The search takes in inactive nodes because popups and panels are asked whether they are
    // shown or open while they are hidden. As with Pedestal, the lobby must be the current screen.
    template <class T>
    static Handle<T> InLobby() {
        return Lobby()->Owner().GetInChildren<T>(Search::IncludeInactive);
    }

    // A failed ASSERT in here returns from this helper and not from the calling test, whose next
    // lines still run. When a test fails in odd places, look first for a failure reported from
    // here.
    void OpenLobby() {
        OpenHome();
        ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
        Tap("PartyButton");
        ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Lobby()); }));
        _game->Wait(1.f);
    }

    /// The lobby past its video lock.
    void OpenUnlockedLobby() {
        OpenLobby();
        Tap("Unlock");
        // The stored flag, not the popup's look, tells that the unlock went through. The wait
        // after it leaves the popup time to go, so that the next tap lands on the lobby.
        ASSERT_TRUE(_game->WaitUntil([] { return VandorStorage::GetBool(PartyPromoPopupView::RvUnlockedKey); }));
        _game->Wait(1.5f);
    }

    // Puts the window's size before the moment, as in 540x960-lock, so that the same moment at
    // different sizes gets different names.
    void Shot(std::string_view moment) { Look(fmt::format("{}x{}-{}", GetParam().x, GetParam().y, moment)); }
};

// Goes through the lock twice: once closing it, which leaves the lobby with nothing unlocked, and
// once answering it with Enter. Only the second way sets the stored flag that the rest of the test
// needs.
TEST_P(PartyLobbyJourney, TheVideoLockLetsThePlayerInAndTheHostStartsSearching) {
    OpenLobby();
    const auto promo = InLobby<PartyPromoPopupView>();
    ASSERT_TRUE(promo->IsShown() && promo->IsRvLockMode()) << "party mode first asks for a video";
    EXPECT_FALSE(Reaches("CloseGroup/Close", 0.f)) << "and the lobby's way out waits behind it";
    Shot("lock");

    // Closing the lock leaves the lobby.
    Tap("PartyPromo/Content/Popup/Panel/Close");
    ASSERT_TRUE(_game->WaitUntil([] { return !Lobby(); }));
    Tap("PartyButton");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Lobby()); }));
    _game->Wait(1.f);
    // Enter answers the lock as its button does.
    _game->Press(Key::Enter);
    ASSERT_TRUE(_game->WaitUntil([] { return VandorStorage::GetBool(PartyPromoPopupView::RvUnlockedKey); }));
    _game->Wait(1.5f);
    // Looked up again, because the earlier promo handle was taken from the lobby that has since
    // been closed.
    EXPECT_FALSE(InLobby<PartyPromoPopupView>()->IsShown());
    EXPECT_TRUE(Reaches("CloseGroup/Close"));
    EXPECT_EQ(Pedestal(0).CurrentState(), PartyPlayerState::Joined) << "the player stands on the middle pedestal";
    EXPECT_TRUE(Pedestal(0).CharacterRoot()) << "in the skin it wears";
    EXPECT_TRUE(Pedestal(0).HostLabel()->ActiveSelf());
    EXPECT_TRUE(Shows("START"));
    Shot("lobby");

    Tap("Bottom/Start");
    // Kept short on purpose: the Ready state and the waiting text have to be read before the bots
    // are dealt and the match takes over.
    _game->Wait(0.1f);
    EXPECT_EQ(Pedestal(0).CurrentState(), PartyPlayerState::Ready);
    EXPECT_TRUE(Shows("Waiting for the others..."));
    Shot("ready");
    // Alone, the host's start deals the bots onto the free pedestals over three seconds, then plays the match.
    _game->Wait(3.f);
    // Starts at 1, since pedestal 0 holds the player. A pedestal that is neither Searching nor
    // Default has been given to someone; which of the other states it is in does not matter here.
    for (int i = 1; i < 6; ++i) {
        EXPECT_NE(Pedestal(i).CurrentState(), PartyPlayerState::Searching) << "pedestal " << i;
        EXPECT_NE(Pedestal(i).CurrentState(), PartyPlayerState::Default) << "pedestal " << i;
    }
    // The handle is kept from before the match, because Lobby() answers for the current screen
    // alone and may be empty once the match has begun. The pedestals are then read through this
    // handle, after checking that it still holds.
    const Handle<PartyScreenView> lobby = Lobby();
    EXPECT_TRUE(_game->WaitUntil([] { return !GameManager::IsInDefaultMode(); }, 10.f));
    ASSERT_TRUE(lobby);
    for (const auto& pedestal : lobby->LayoutManager()->Pedestals()) {
        EXPECT_EQ(pedestal->CurrentState(), PartyPlayerState::Default) << "the match clears the lobby behind it";
        EXPECT_FALSE(pedestal->CharacterRoot());
    }
}

/// Each frame of the way into the arena is drawn and read, which is slow: one window shows it.
class PartyWayInJourney : public PartyLobbyJourney {};

// Steps the game one frame at a time, draws it and reads the picture back, noting three things on
// the way: which frames were black, for how many the loading cover was visible, and how long the
// match has been played.
TEST_P(PartyWayInJourney, ShowsTheCurtainsShapeEvenWhileTheArenaLoads) {
    OpenUnlockedLobby();
    Tap("Bottom/Start");
    // Every frame is drawn and read until the match has played a while. A frame that shows a few hundred pixels of
    // anything is still the transition's shape; one with fewer shows the player a black screen. The frame drawn as the
    // curtain shuts is the one that the window keeps while the arena loads, however long that takes.
    constexpr int MostShapePixels = 300;
    // A pixel counts as shown when its three channels add up to 40 or more: 13, 13, 14 counts and
    // 13, 13, 13 does not. With 299 such pixels the frame is black, with 300 it is not. It reads
    // the last drawn picture, so Draw has to come first.
    const auto isBlack = [] {
        const Bitmap picture = Rendering::ReadPixels();
        const auto shown = std::ranges::count_if(
            picture.pixels, [](Color32 pixel) { return static_cast<int>(pixel.r) + pixel.g + pixel.b >= 40; });
        return shown < MostShapePixels;
    };
    std::vector<int> blackFrames;
    int loadingFrames = 0;
    float playedSeconds = 0.f;
    const auto loading = ServiceController::Get<LoadingView>();
    // Ends once the match has run for a second, or after 60 * 20 = 1200 frames if it has not. The
    // bound turns a match that fails to start into a failed check on playedSeconds below instead
    // of an endless loop.
    for (int frame = 0; frame < 60 * 20 && playedSeconds < 1.f; ++frame) {
        _game->Wait(Driver::FrameSeconds);
        _game->Draw();
        if (isBlack()) {
            blackFrames.push_back(frame);
        }
        loadingFrames += loading->IsVisible() ? 1 : 0;
        // Keeps a picture of every sixth frame while the cover is visible. The frame number is
        // padded to three digits, so that way-in-006 sorts before way-in-012.
        if (frame % 6 == 0 && loading->IsVisible()) {
            Shot(fmt::format("way-in-{:03}", frame));
        }
        // Time counts as played only outside the default mode, so frames spent in the lobby before
        // the match add nothing.
        playedSeconds += GameManager::IsInDefaultMode() ? 0.f : Driver::FrameSeconds;
    }
    ASSERT_GE(playedSeconds, 1.f) << "the match began";
    // The cover takes a second and a fifth there and back.
    EXPECT_GT(loadingFrames, 60);
    EXPECT_THAT(blackFrames, testing::IsEmpty()) << "frames with nothing of the curtain drawn";
}

// The lock is answered once, in OpenUnlockedLobby. Leaving and coming back must then find the
// popup hidden and the start button within reach, which shows that the unlock outlives the lobby
// it was made in.
TEST_P(PartyLobbyJourney, OnceUnlockedTheLobbyOpensStraightAway) {
    OpenUnlockedLobby();
    // Escape leaves it, as its cross does.
    _game->Press(Key::Escape);
    ASSERT_TRUE(_game->WaitUntil([] { return !Lobby(); })) << "alone, the lobby closes without asking";
    // The lobby is gone by now, so the current screen is the one it was opened from, and the party
    // button is searched for there.
    const auto partyButton =
        ServiceController::Get<UIController>()->CurrentScreen()->Owner().GetInChildren<PartyModeButton>();
    ASSERT_TRUE(partyButton);
    const Handle<Node> dot = partyButton->Owner().Find("PartyButton/Badge");
    ASSERT_TRUE(dot);
    EXPECT_FALSE(dot->ActiveInHierarchy()) << "the party button's dot goes once a party was opened";
    // Home takes taps again once it has come back in.
    ASSERT_TRUE(_game->WaitUntil(
        [this] {
            // The answer is kept in a local, as the loop below goes through its buttons by
            // reference. It is asked again on each poll, since the buttons listed change while the
            // screen comes in.
            const Json ui = _game->Ui();
            for (const Json& button : ui["buttons"].Items()) {
                if (button["path"].AsString().ends_with("PartyButton")) {
                    return true;
                }
            }
            return false;
        },
        5.f));
    Tap("PartyButton");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Lobby()); }));
    _game->Wait(1.f);
    EXPECT_FALSE(InLobby<PartyPromoPopupView>()->IsShown());
    EXPECT_TRUE(Reaches("Bottom/Start"));
}

// The modes count their players in the language's words: "1 contre 5", where "1v5" stayed English.
TEST_P(PartyLobbyJourney, TheModesCountTheirPlayersInTheLanguagesWords) {
    ConfigureVariant("party-modes");
    // The steps of OpenLobby are written out here because the language has to change between home
    // and the lobby. The change is not awaited but set going with Forget, and the second after it
    // gives it time to finish.
    OpenHome();
    ServiceController::Get<LanguageManager>()->SetLanguage(SupportedLanguage::French).Forget();
    _game->Wait(1.f);
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsAvailable(); }));
    Tap("PartyButton");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Lobby()); }));
    _game->Wait(1.f);
    EXPECT_TRUE(Shows("\"1 contre 5\""));
    Tap("ModePill");
    _game->Wait(0.6f);
    EXPECT_TRUE(Shows("\"3 contre 3\""));
    Shot("modes-fr");
}

TEST_P(PartyLobbyJourney, TheHostPicksAModeAndTheExplainerTellsItsRules) {
    ConfigureVariant("party-modes");
    // The tests under this variant go on to the lobby's own controls without tapping Unlock, so
    // OpenLobby is enough here. The variant is set first, before home opens.
    OpenLobby();
    ASSERT_TRUE(Shows("Paint Brawl"));
    EXPECT_TRUE(Shows("1v5"));
    Tap("ModePill");
    _game->Wait(0.6f);
    const auto panel = InLobby<PartyModeDropdownPanelView>();
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_TRUE(panel->Cards().at(1)->IsNewShown()) << "a mode never picked is new";
    Shot("modes");
    // Escape closes the list and leaves the player in the lobby.
    _game->Press(Key::Escape);
    // IsOpen is read after the list has had time to move, both here and after each tap on the
    // pill. Checking in the same frame as the key could still find the old state.
    _game->Wait(0.6f);
    EXPECT_FALSE(panel->IsOpen());
    ASSERT_TRUE(Lobby());
    Tap("ModePill");
    _game->Wait(0.6f);
    ASSERT_TRUE(panel->IsOpen());

    Tap("ModeList/Panel/Group/Panel/Column/Column/TeamBattle");
    _game->Wait(1.5f);
    const auto selector = ServiceController::Get<PartyModeSelector>();
    EXPECT_EQ(selector->CurrentGameMode(), MultiplayerGameMode::TeamBattle);
    // The pick has to land in two places: the selector, which holds the mode in use, and storage,
    // where TeamBattle is kept as the number 1.
    EXPECT_EQ(VandorStorage::GetInt(PartyModeDropdownPanelView::LastModeKey), 1);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_TRUE(Shows("Team Battle"));
    EXPECT_TRUE(Shows("3v3"));
    Shot("teambattle");

    Tap("HowToPlay");
    _game->Wait(0.5f);
    const auto explainer = InLobby<PartyExplainerPopupView>();
    ASSERT_TRUE(explainer->IsShown());
    ASSERT_TRUE(explainer->Panel());
    EXPECT_TRUE(Shows("Join a team with your friends"));
    Shot("explainer");
    _game->Press(Key::Enter);
    _game->Wait(0.5f);
    EXPECT_FALSE(explainer->IsShown());
    EXPECT_FALSE(explainer->Panel()) << "the panel goes with the popup";
}

// One drawer handle serves the whole test, since the lobby stays open throughout. Escape has to be
// taken by the drawer alone: were it to reach the lobby as well, the lobby would close, as it does
// when nothing lies over it.
TEST_P(PartyLobbyJourney, TheMenuRisesWithTheLobbysWaysAndEscapePutsItAway) {
    OpenUnlockedLobby();
    const Handle<PartyDrawerPanel> drawer = Lobby()->Drawer();
    ASSERT_TRUE(drawer);
    EXPECT_FALSE(drawer->IsOpen());
    Tap("MenuGroup/Menu");
    _game->Wait(0.5f);
    ASSERT_TRUE(drawer->IsOpen());
    EXPECT_TRUE(Shows("Party menu"));
    EXPECT_TRUE(Shows("How to play"));
    EXPECT_TRUE(Shows("Leave"));
    Shot("menu");
    // Escape puts it away, and the lobby stays.
    _game->Press(Key::Escape);
    _game->Wait(0.5f);
    EXPECT_FALSE(drawer->IsOpen());
    ASSERT_TRUE(Lobby());
    // Each of its ways closes it on the way: the rules of the mode.
    Tap("MenuGroup/Menu");
    _game->Wait(0.5f);
    Tap("Drawer/Sheet/Plate/Column/HowToPlay");
    _game->Wait(0.5f);
    EXPECT_FALSE(drawer->IsOpen());
    EXPECT_TRUE(InLobby<PartyExplainerPopupView>()->IsShown());
}

TEST_P(PartyLobbyJourney, APlayerBetweenGamesStandsAsABreathingSilhouette) {
    OpenUnlockedLobby();
    // As the party leaves a member who has not come back from the match.
    const auto skins = ServiceController::Get<SkinController>();
    // The pedestal is filled by hand, so no second player is needed. The skin is the fourth in the
    // shop's list; at(3) relies on there being that many.
    Pedestal(1).SetData("Mika", "mika", skins->GetSkinById(skins->GetAllShopSkins().at(3)->Id()), {});
    Pedestal(1).SetState(PartyPlayerState::BetweenGames);
    // The character may arrive some time after the state is set, so the test waits for its root
    // before reading the layer from it.
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Pedestal(1).CharacterRoot()); }));
    _game->Wait(1.f);
    EXPECT_EQ(PartyPedestal::PendingCount(), 1);
    EXPECT_TRUE(Pedestal(1).IsBreathing());
    // While its player is between games, the character is on the front row's layer and the
    // silhouette camera has a texture under the pending layer's name. Both are checked again after
    // the return to Joined: the character has to be back on the UI layer, and the texture gone.
    EXPECT_EQ(Pedestal(1).CharacterRoot()->Owner().Layer(), PartyPedestal::FrontRowLayer);
    EXPECT_TRUE(SilhouetteCamera::TryGetTexture(PartyPedestal::DefaultPendingLayerName));
    Shot("between-games");

    Pedestal(1).SetState(PartyPlayerState::Joined);
    _game->Wait(0.5f);
    EXPECT_EQ(Pedestal(1).CharacterRoot()->Owner().Layer(), UiCameraController::UiLayer);
    EXPECT_FALSE(SilhouetteCamera::TryGetTexture(PartyPedestal::DefaultPendingLayerName));
    Shot("back");
}

TEST_P(PartyLobbyJourney, TheLongestNamesOnNeighbouringPedestalsShrinkApart) {
    OpenUnlockedLobby();
    const auto skins = ServiceController::Get<SkinController>();
    const Handle<SkinModel> skin = skins->GetSkinById(skins->GetAllShopSkins().at(3)->Id());
    // Sixteen letters, as long as a name can be.
    for (const auto& [index, name] :
         {std::pair{0, "Marguerite-Ocean"}, {1, "Wolfgang-Amadeus"}, {2, "Bartholomew-Wide"}}) {
        Pedestal(index).SetData(name, name, skin, {});
        Pedestal(index).SetState(PartyPlayerState::Joined);
    }
    _game->Wait(1.f);
    // Each span is a name's left and right edge. The rect lists x first and width third, so x 100
    // and width 80 give the span 100 to 180.
    std::vector<std::pair<float, float>> spans;
    const Json ui = _game->Ui();
    for (const Json& text : ui["texts"].Items()) {
        if (text["path"].AsString().ends_with("/PlayerInfo/Row/Name")) {
            const Json& rect = text["rect"];
            spans.emplace_back(rect.At(0).AsFloat(), rect.At(0).AsFloat() + rect.At(2).AsFloat());
        }
    }
    // Three names were set, so three must be found. Without this check, a changed path would leave
    // the list empty and the comparison below would pass without comparing anything.
    ASSERT_EQ(spans.size(), 3u);
    // Pairs sort by their first value, the left edge, which puts the names in their order on
    // screen whatever order the pedestals are listed in. Comparing neighbours is then enough.
    // Names that just touch fail too, as the comparison is strict.
    std::ranges::sort(spans);
    for (std::size_t index = 1; index < spans.size(); ++index) {
        EXPECT_LT(spans[index - 1].second, spans[index].first) << "names " << index - 1 << " and " << index;
    }
    Shot("long-names");
}

TEST_P(PartyLobbyJourney, TheCrowdStandsOnTheHorizonClearOfEverySeatedPlayer) {
    OpenUnlockedLobby();
    Tap("Bottom/Start");
    // The bots take every free seat, and show their skins, before the match begins.
    ASSERT_TRUE(_game->WaitUntil([] {
        // Lobby() is asked again on each poll and before anything is read from it: should the
        // match begin first, the condition is false and nothing is dereferenced. The character is
        // asked for as well as the state, since a seat can be taken before its skin shows.
        return Lobby() && std::ranges::all_of(Lobby()->LayoutManager()->Pedestals(), [](const auto& pedestal) {
                   return pedestal->CurrentState() != PartyPlayerState::Default &&
                          pedestal->CurrentState() != PartyPlayerState::Searching && pedestal->CharacterRoot();
               });
    }));
    // All rectangles are measured in the lobby's own node. Seats and fans hang under different
    // parents, so their local rectangles could not be compared directly.
    const Node& content = Lobby()->Owner();
    std::vector<Rect> seats;
    for (const auto& pedestal : Lobby()->LayoutManager()->Pedestals()) {
        // The pedestal's rectangle holds its slab, its character and the name above them.
        seats.push_back(pedestal->Owner().Get<RectTransform>()->ExtentIn(content));
    }
    const Handle<Node> crowd = content.Find("Content/Parallax/Crowd");
    ASSERT_TRUE(crowd);
    // Counted so that a crowd without children fails the check after the loop, where the loop
    // alone would pass with nothing compared.
    int fans = 0;
    for (const Ref<Node>& fan : crowd->Children()) {
        const Rect rect = fan->Get<RectTransform>()->ExtentIn(content);
        for (const Rect& seat : seats) {
            EXPECT_FALSE(rect.Overlaps(seat)) << "a fan stands across a seated player's name or character";
        }
        ++fans;
    }
    EXPECT_GT(fans, 0);
    Shot("crowd");
}

// The host's bubble by the invite button, and the friends button's tag where that button shows, stand clear of every
// pedestal, its player and name, of the crowd behind them, of the start button and of the invite button itself.
// Without suggested friends the lobby has no friends button and its invite button stands in the middle.
TEST_P(PartyLobbyJourney, TheHostsTipAndTheFriendsTagStandClearOfThePlayersAndTheCrowd) {
    // Both cases run in one test, each opening the lobby anew. The setting is changed before the
    // second opening, and every node and rectangle is fetched inside the loop, so that nothing
    // from the first lobby is used in the second pass.
    for (const bool suggestsFriends : {true, false}) {
        SCOPED_TRACE(suggestsFriends ? "with suggested friends" : "without suggested friends");
        if (!suggestsFriends) {
            Configure(
                R"({"Corvel.Features.Multiplayer.SuggestedFriends.SuggestedFriendsConfig": {"IsEnabled": false}})");
        }
        OpenUnlockedLobby();
        const Node& content = Lobby()->Owner();
        // The lobby holds several of these tooltips, so the one whose node is active is picked.
        // The result is an iterator into this list, which has to stay alive as long as the
        // iterator is used.
        const auto tooltips = content.GetAllInChildren<PartyTooltipView>();
        const auto tooltip =
            std::ranges::find_if(tooltips, [](const auto& each) { return each->Owner().ActiveInHierarchy(); });
        ASSERT_NE(tooltip, tooltips.end());
        ASSERT_EQ((*tooltip)->DisplayState(), TooltipDisplayState::TrophyBoost) << "the bubble tells of trophies";
        const Handle<Node> face = (*tooltip)->Owner().Find("Bubble/Face");
        ASSERT_TRUE(face && (*tooltip)->ParentButton);
        const Handle<Node> start = content.Find("Content/Front/Buttons/Bottom/Start");
        const Handle<Node> crowd = content.Find("Content/Parallax/Crowd");
        ASSERT_TRUE(start && crowd);
        const auto extent = [&content](const Node& node) { return node.Get<RectTransform>()->ExtentIn(content); };

        // What the tips must keep clear of: the two buttons, then every pedestal and every fan.
        // Each rectangle carries a name so that a failure says which one was covered.
        std::vector<std::pair<std::string, Rect>> figures{
            {"the start button", extent(*start)}, {"the invite button", extent((*tooltip)->ParentButton->Owner())}};
        for (const auto& pedestal : Lobby()->LayoutManager()->Pedestals()) {
            figures.emplace_back(pedestal->Owner().Name(), extent(pedestal->Owner()));
        }
        for (const Ref<Node>& fan : crowd->Children()) {
            figures.emplace_back("a fan", extent(*fan));
        }
        std::vector<std::pair<std::string, Rect>> tips{{"the bubble", extent(*face)}};
        const Handle<ZeroFriendsTooltip> zeroFriends = InLobby<ZeroFriendsTooltip>();
        ASSERT_TRUE(zeroFriends && zeroFriends->Root);
        // Equality checks both cases at once: the tag must show with suggested friends and must
        // not without them. Its rectangle joins the comparison only in the first case, as a hidden
        // tag covers nothing.
        EXPECT_EQ(zeroFriends->Root->ActiveInHierarchy(), suggestsFriends)
            << "a player with no friends sees the tag by the friends button, where there is one";
        if (suggestsFriends) {
            tips.emplace_back("the tag", extent(*zeroFriends->Root));
        }
        for (const auto& [what, rect] : tips) {
            for (const auto& [figure, other] : figures) {
                EXPECT_FALSE(rect.Overlaps(other)) << what << " stands over " << figure;
            }
        }
        Shot(suggestsFriends ? "tip-and-tag" : "tip-without-suggestions");
    }
}

TEST_P(PartyLobbyJourney, TrophiesWonSinceTheLastVisitFlyIntoTheBoardsButtonOnce) {
    ConfigureVariant("party-modes");
    OpenHome();
    auto& trophies = *ServiceController::Get<PartyLeaderboardService>();
    // The score has to be initialised before one is submitted, and the submitted one has to come
    // back as the current score before the last seen score is set against it.
    ASSERT_TRUE(_game->WaitUntil([&] { return trophies.IsScoreInitialized(); }));
    trophies.SubmitScore(15);
    ASSERT_TRUE(_game->WaitUntil([&] { return trophies.CurrentScore() == 15; }));
    // With a score of 15 and 10 last seen, 5 trophies are new to the player, and the next line
    // adds 3 pending ones. Opening the lobby must use up both: the last seen score becomes 15 and
    // the pending count 0.
    trophies.SetLastSeenScore(10);
    trophies.SetPendingBonusTrophies(3);

    Tap("PartyButton");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Lobby()); }));
    // Read straight after the lobby opens, with no wait between, while the flight is still under
    // way. This is what shows that the scores are stored at its start and not at its end.
    EXPECT_EQ(trophies.LastSeenScore(), 15) << "stored before the flight";
    EXPECT_EQ(trophies.PendingBonusTrophies(), 0);
    EXPECT_TRUE(Lobby()->IsTrophyAnimationInProgress());
    _game->Wait(1.2f);
    Shot("trophies");
    ASSERT_TRUE(_game->WaitUntil([] { return !Lobby()->IsTrophyAnimationInProgress(); }, 10.f));
    EXPECT_TRUE(Shows("15"));

    Tap("CloseGroup/Close");
    ASSERT_TRUE(_game->WaitUntil([] { return !Lobby(); }));
    Tap("PartyButton");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Lobby()); }));
    // A short wait, so that a flight wrongly started on opening would still be in progress when it
    // is asked about. After a long one it could have come and gone unseen.
    _game->Wait(0.1f);
    EXPECT_FALSE(Lobby()->IsTrophyAnimationInProgress()) << "nothing flies twice";
}

// The board's button shows the player's trophies once there are any: their count stands on the button, never over
// the crowd behind the row, whichever side the button stands on and whatever the screen's shape.
TEST_P(PartyLobbyJourney, TheBoardsTrophyCountStandsClearOfTheCrowd) {
    ConfigureVariant("party-modes");
    OpenHome();
    auto& trophies = *ServiceController::Get<PartyLeaderboardService>();
    ASSERT_TRUE(_game->WaitUntil([&] { return trophies.IsScoreInitialized(); }));
    trophies.SubmitScore(6);
    ASSERT_TRUE(_game->WaitUntil([&] { return trophies.CurrentScore() == 6; }));
    // Score and last seen score are both 6, which leaves no new trophies to fly in. The count is
    // then measured at rest.
    trophies.SetLastSeenScore(6);
    Tap("PartyButton");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Lobby()); }));
    _game->Wait(1.f);
    const Node& content = Lobby()->Owner();
    const Handle<Node> crowd = content.Find("Content/Parallax/Crowd");
    ASSERT_TRUE(crowd);
    const auto extent = [&content](const Node& node) { return node.Get<RectTransform>()->ExtentIn(content); };
    int counts = 0;
    for (const auto& button : content.GetAllInChildren<PartyLeaderboardsButton>()) {
        const Handle<Node> count = button->Owner().Find("Count");
        // The lobby holds more than one such button. Those that are inactive, or whose count is
        // missing or hidden, are passed over, and the total checked after the loop makes sure that
        // exactly one was measured.
        if (!button->Owner().ActiveInHierarchy() || !count || !count->ActiveInHierarchy()) {
            continue;
        }
        ++counts;
        for (const Ref<Node>& fan : crowd->Children()) {
            EXPECT_FALSE(extent(*count).Overlaps(extent(*fan))) << "the trophy count stands over a fan";
        }
    }
    EXPECT_EQ(counts, 1) << "one board's button shows the count";
    EXPECT_TRUE(Shows("6"));
    Shot("trophy-count");
}

// Two peers on the test server play the friends: each sends a request, the game accepts both, and
// the friends list is refreshed until both are online. Only then does the lobby open, so the
// bubble has two friends to choose from.
TEST_P(PartyLobbyJourney, TheBubbleSuggestsTheFriendPlayedWithMostAndInvitesThemWithATap) {
    ConfigureVariant("party-modes");
    OpenHome();
    ASSERT_TRUE(_game->WaitUntil([] { return Session().IsReady(); }));
    auto& friends = *ServiceController::Get<FriendsService>();
    const auto& skins = ServiceController::Get<SkinController>()->AllSkinsIncludingNonPurchasable();
    std::vector<Server::TestPeer> peers;
    // The number beside each name is an index into the list of all skins. The peer reference made
    // in the loop holds for one round only, as adding the next peer may move the vector's storage.
    for (const auto& [name, skin] : {std::pair{"Mika", 3}, {"Lou", 7}}) {
        Server::TestPeer& peer = peers.emplace_back(_server.Url(), _server.Key(), std::string("device-of-") + name);
        peer.SetProfile(name, SkinInfo::ToJson(skins.at(static_cast<std::size_t>(skin))->Id(), ""));
        // A friend whose game has not told its version is not invited.
        peer.SetClientVersion(Application::Version);
        peer.SendFriendRequest(Session().UserId());
        peer.Ping();
    }
    for (const auto& peer : peers) {
        // The requests are accepted one after the other, each task being waited for before the
        // next starts. The condition uses the task itself, so it is kept in a local for as long as
        // the wait lasts.
        const Task<> accepted = friends.AcceptFriendRequest(peer.UserId(), {});
        ASSERT_TRUE(_game->WaitUntil([&] { return accepted.IsCompleted(); }));
    }
    const Task<> update = friends.UpdateFriendsList({});
    ASSERT_TRUE(_game->WaitUntil([&] { return update.IsCompleted() && friends.OnlineFriends().size() == 2; }));
    // Lou, second in the list, has played more games with the player.
    VandorStorage::SetString(FriendPlayHistory::StorageKey, fmt::format(R"({{"{}": 3}})", peers[1].UserId()));

    // The stored history now gives Lou a count of 3 and has no entry for Mika. It is written
    // before the lobby opens, so the first bubble can already go by it.
    Tap("PartyButton");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Lobby()); }));
    _game->Wait(1.f);
    const auto tooltips = Lobby()->Owner().GetAllInChildren<PartyTooltipView>();
    ASSERT_TRUE(std::ranges::any_of(tooltips, [](const auto& tooltip) {
        return tooltip->DisplayState() == TooltipDisplayState::Player;
    })) << "the host's bubble suggests a friend";
    EXPECT_TRUE(Shows("Lou"));
    Shot("suggestion");

    // Inviting Lou moves the bubble on to Mika; the lobby still shows one bubble, not one per layout.
    const auto shown = [&tooltips] {
        return std::ranges::count_if(tooltips, [](const auto& tooltip) {
            // A bubble counts when its node is active and its state comes after Hidden in the
            // enum. The comparison leans on the enum's order: a state that shows something has to
            // stay above Hidden.
            return tooltip->Owner().ActiveInHierarchy() && tooltip->DisplayState() > TooltipDisplayState::Hidden;
        });
    };
    ASSERT_EQ(shown(), 1);
    // The active bubble is clicked through its own handler and not by a tap at a path, since which
    // of the layouts' bubbles is active depends on the window.
    for (const auto& tooltip : tooltips) {
        if (tooltip->Owner().ActiveInHierarchy()) {
            tooltip->OnClick();
        }
    }
    _game->Wait(2.f);
    EXPECT_EQ(shown(), 1) << "one bubble after the invitation";
    EXPECT_FALSE(Shows("Friend needs an update")) << "the invitation went out";
    EXPECT_TRUE(Shows("Mika"));
    Shot("suggestion-after-invite");
}

TEST_P(PartyLobbyJourney, TappingOnesOwnPedestalOpensTheCharactersOnlyWhenThereIsAChoice) {
    ConfigureVariant("party-modes");
    // Served without a skin of its own for a new player, the game gives the cube alone.
    Configure(R"({"Corvel.RareSkinsUnlock.RareSkinsUnlockConfig": {"DefaultSkinOverride": ""}})");
    // Opened after both settings above, so that the new player starts with the cube alone.
    OpenLobby();
    // Errors logged up to here are not this test's concern. The count is compared at the end, so
    // that the trip to the character screen and back must not add any.
    const int errors = Log::ErrorCount();
    const auto characters = [] {
        return ServiceController::Get<UIController>()->TryGetCurrentScreen<CharacterInfosScreenView>();
    };
    // A new player has nothing else to wear: the lobby stays, rather than an empty character screen.
    Tap("Pedestal0");
    // That a screen does not open cannot be waited for, so the test allows two seconds in which it
    // could have opened and then looks.
    _game->Wait(2.f);
    EXPECT_FALSE(characters());
    EXPECT_TRUE(Lobby());

    auto& skins = *ServiceController::Get<SkinController>();
    // Picks skins that are still locked, can be sold in the shop, and are neither a power skin nor
    // the cube. Unlocking the first of them gives the player the choice that was missing before.
    const auto classic = skins.Where([](const SkinModel& skin) {
        return skin.IsLocked() && skin.IsUsableInSkinShop() && !skin.IsCharacterPowerSkin() && !skin.IsCube();
    });
    ASSERT_FALSE(classic.empty());
    skins.UnlockSkinById(classic.front()->Id(), "test");
    ASSERT_TRUE(skins.HasAnyUnlockedSkin());
    Tap("Pedestal0");
    ASSERT_TRUE(_game->WaitUntil([&] { return static_cast<bool>(characters()); }));
    _game->Wait(1.f);
    Shot("skin-change");
    Tap("CharacterInfos/Content/Front/Top/Flanks/Back");
    ASSERT_TRUE(_game->WaitUntil([] { return static_cast<bool>(Lobby()); }, 5.f)) << "back in the lobby";
    EXPECT_EQ(Log::ErrorCount(), errors);
}

// Tab through the pedestals scrolled the row to each, and once the ring had left it the row stayed scrolled, the
// host's own pedestal out of view until dragged back. The pedestal in the ring always shows, and the row comes back to
// the host's own once the ring goes elsewhere, whether by the keys or by a click, in both reading directions.
TEST_P(PartyLobbyJourney, TheRowShowsThePedestalInTheRingAndComesBackToTheHostsOwnWithIt) {
    OpenUnlockedLobby();
    const auto& layout = *Lobby()->LayoutManager();
    ScrollView& row = *layout.ScrollRect;
    // A pedestal is in view when its middle lies strictly between the viewport's left and right
    // edges. With edges at -200 and 200, a middle at 190 is in view and one at 200 is not; a
    // pedestal cut by the edge still passes while its middle shows.
    const auto inView = [&row](const PartyPedestal& pedestal) {
        const float middle = pedestal.Owner().Get<RectTransform>()->ExtentIn(row.Viewport().Owner()).Center().x;
        const Rect viewport = row.Viewport().GetRect();
        return middle > viewport.Min().x && middle < viewport.Max().x;
    };
    // Finds the pedestal whose name, with a slash before it, occurs in the path of the ring. The
    // slash ties the match to the start of a node's name. Null means that the ring is elsewhere,
    // and this is what ends the walk below.
    const auto pedestalInRing = [&layout]() -> const PartyPedestal* {
        const std::string path = KeysRing::Path();
        for (const auto& pedestal : layout.Pedestals()) {
            if (path.find("/" + pedestal->Owner().Name()) != std::string::npos) {
                return pedestal.Get();
            }
        }
        return nullptr;
    };
    // The same lobby serves both rounds: Arabic is set while it is open, and the second round
    // starts with the row back at its centre, as the checks at the end of the first have shown.
    for (const bool isArabic : {false, true}) {
        if (isArabic) {
            ServiceController::Get<LanguageManager>()->SetLanguage(SupportedLanguage::Arabic).Forget();
            _game->Wait(1.f);
        }
        const std::string language = isArabic ? "ar" : "en";
        ASSERT_TRUE(KeysRing::StrikeUntil(*_game, Key::Tab, "Pedestal", 20)) << language;
        // Holds the greatest distance of the row from its centre, 0.5, during the walk. A position
        // of 0.2 or of 0.8 gives 0.3 either way, so the direction of reading makes no difference.
        float farthest = 0.f;
        int steps = 0;
        while (const PartyPedestal* pedestal = pedestalInRing()) {
            EXPECT_TRUE(inView(*pedestal)) << language << " " << pedestal->Owner().Name();
            farthest = std::max(farthest, std::abs(row.NormalizedPosition().x - 0.5f));
            if (steps == 2) {
                Shot(language + "-ring-on-a-pedestal");
            }
            // The walk ends when the ring leaves the pedestals. Should it go round them without
            // leaving, the test fails at the twelfth step instead of looping on.
            ASSERT_LT(++steps, 12) << language;
            KeysRing::Strike(*_game, Key::Tab);
        }
        // A landscape window shows the whole row, which has nothing to scroll.
        const bool isPortrait = _screenSize.y > _screenSize.x;
        if (isPortrait) {
            ASSERT_GT(farthest, 0.1f) << language << ": the ring went through pedestals that the row scrolled to";
        }
        _game->Wait(1.f);
        EXPECT_TRUE(inView(*layout.GetMainPedestal()))
            << language << ": back by the keys, the ring on " << KeysRing::Path();
        // The centre is 0.5, and anything within 0.02 of it, from 0.48 to 0.52, counts as back.
        // The second of waiting before it lets the row finish its move.
        EXPECT_NEAR(row.NormalizedPosition().x, 0.5f, 0.02f) << language;
        Shot(language + "-ring-left-the-row");

        if (!isPortrait) {
            continue;
        }
        // Back into the row to a pedestal that it scrolls to, then a click on the title takes the ring away.
        ASSERT_TRUE(KeysRing::StrikeUntil(*_game, Key::Tab, "Pedestal", 20)) << language;
        // Tabs on until the row has moved at least 0.1 from its centre, or until the ring has left
        // the pedestals. The check after the loop tells the two apart: the click proves something
        // only while a pedestal holds the ring and the row is scrolled.
        while (pedestalInRing() && std::abs(row.NormalizedPosition().x - 0.5f) < 0.1f) {
            KeysRing::Strike(*_game, Key::Tab);
        }
        ASSERT_NE(pedestalInRing(), nullptr) << language << ": " << KeysRing::Path();
        // Half the width and 5.5 percent of the height, worked out from the window so that it fits
        // each size: 540 by 960 gives 270 and 52.8.
        _game->Tap(Vector2(static_cast<float>(_screenSize.x) / 2.f, static_cast<float>(_screenSize.y) * 0.055f));
        _game->Wait(1.f);
        EXPECT_TRUE(inView(*layout.GetMainPedestal())) << language << ": back by a click";
        EXPECT_NEAR(row.NormalizedPosition().x, 0.5f, 0.02f) << language;
        Shot(language + "-after-a-click");
    }
}

TEST_P(PartyLobbyJourney, TheResultsPutTheBestOnThePodiumAndEveryoneInARowWithTrophies) {
    ConfigureVariant("party-modes");
    OpenHome();
    const auto& skins = ServiceController::Get<SkinController>()->AllSkinsIncludingNonPurchasable();
    const auto skin = [&skins](std::size_t index) { return skins.at(index)->Id(); };
    // The results are made up by hand and the screen is opened with them directly, so no match has
    // to be played. The entries cover a winner, the local player, one not marked as real, and one
    // who left and has no score set.
    PartyGameEndScreenData data;
    data.Leaderboard = {
        {.Name = "Mika", .SkinId = skin(3), .Score = 41.25f, .IsRealPlayer = true, .KillCount = 4},
        {.Name = "Me", .SkinId = skin(0), .Score = 37.5f, .IsRealPlayer = true, .IsLocalPlayer = true, .KillCount = 2},
        {.Name = "Odile", .SkinId = skin(5), .Score = 12.f, .KillCount = 1},
        {.Name = "Lou", .SkinId = skin(7), .IsDisconnected = true},
    };
    const auto opened = ServiceController::Get<UIController>()->OpenScreen<PartyGameEndScreen>({}, data);
    ASSERT_TRUE(_game->WaitUntil([&] { return opened.IsCompleted(); }));
    _game->Wait(2.f);
    // The result is taken only once the task is known to be completed.
    const Handle<PartyGameEndScreen> screen = opened.Result();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->TrophyPlayersCount(), 4) << "one team: every entry counts";
    EXPECT_EQ(screen->Podiums()[0]->PlayerName(), "Mika");
    EXPECT_TRUE(screen->Podiums()[0]->Character());
    EXPECT_TRUE(Shows("37.50%"));
    const auto rows = screen->Owner().GetAllInChildren<GameResultsCell>();
    for (const auto& row : rows) {
        if (row->NameText() == "Lou") {
            EXPECT_EQ(row->ResultText(), "-");
            EXPECT_EQ(row->PointsText(), "0") << "a player who left earns nothing";
        }
    }
    // However wide the window, a row runs from its name to its trophies within a phone's width.
    const Json texts = _game->Ui()["texts"];
    // Gives the rectangle of a text, or a null value if none matches; of several matches the last
    // one wins. A negative nearY accepts any height, otherwise the text has to lie less than 60
    // from it.
    const auto rectOf = [&texts](std::string_view wanted, float nearY) {
        Json found;
        for (const Json& text : texts.Items()) {
            if (text["text"].AsString() == wanted &&
                (nearY < 0.f || std::abs(text["rect"].At(1).AsFloat() - nearY) < 60.f)) {
                found = text["rect"];
            }
        }
        return found;
    };
    const Json points = rectOf("+9", -1.f);
    ASSERT_FALSE(points.IsNull());
    // The winner's name stands on the podium as well as in a row. Looking near the height of the
    // "+9" picks the one in the row, which is why the points are found first.
    const Json name = rectOf("Mika", points.At(1).AsFloat());
    ASSERT_FALSE(name.IsNull());
    // The smaller of the window's width and nine sixteenths of its height. At 1920 by 1080 that is
    // 607.5, so the row must not spread across the window; at 540 by 960 it is the full 540.
    const float phoneWidth = std::min(static_cast<float>(GetParam().x), GetParam().y * 9.f / 16.f);
    EXPECT_LE(points.At(0).AsFloat() + points.At(2).AsFloat() - name.At(0).AsFloat(), phoneWidth);
    Shot("results");
    Tap("Continue");
    // Looked at right after the tap, with no wait between, since a second tap could follow just as
    // quickly.
    for (const auto& button : screen->Owner().GetAllInChildren<Button>()) {
        if (button->Owner().Name() == "Continue") {
            EXPECT_FALSE(button->IsInteractable()) << "a second tap is impossible";
        }
    }
}

// A full party's six rows all stand between the podiums and Continue: the winner's at the top, and the last place's,
// the player's own here, at the bottom.
TEST_P(PartyLobbyJourney, AFullPartysRowsAllShowFromTheWinnersDown) {
    ConfigureVariant("party-modes");
    OpenHome();
    const auto& skins = ServiceController::Get<SkinController>()->AllSkinsIncludingNonPurchasable();
    PartyGameEndScreenData data;
    constexpr std::array Scores{41.5f, 33.f, 26.75f, 18.f, 7.5f, 3.25f};
    // The scores are listed from best to worst, so the place in the list is also the rank. Names
    // run from Rival 1 to Rival 6, and the last entry, where place + 1 equals 6, is the local
    // player.
    for (std::size_t place = 0; place < Scores.size(); ++place) {
        data.Leaderboard.push_back({.Name = "Rival " + std::to_string(place + 1),
                                    .SkinId = skins.at(place)->Id(),
                                    .Score = Scores[place],
                                    .IsLocalPlayer = place + 1 == Scores.size()});
    }
    const auto opened = ServiceController::Get<UIController>()->OpenScreen<PartyGameEndScreen>({}, data);
    ASSERT_TRUE(_game->WaitUntil([&] { return opened.IsCompleted(); }));
    _game->Wait(2.f);
    Shot("full-party");
    const auto list = opened.Result()->Owner().GetInChildren<RecyclingList>();
    ASSERT_TRUE(list);
    // Three conditions together say that the whole party is on view: the list starts at its first
    // row, six rows are visible, and less than one unit is left to scroll.
    EXPECT_EQ(list->FirstVisibleIndex(), 0) << "the winner's row stands at the top";
    EXPECT_EQ(list->VisibleCount(), 6);
    EXPECT_LT(list->ScrollSize(), 1.f) << "with nothing to scroll";
    // Every score shows with two decimals, so 33 has to appear as 33.00% and 3.25 as 3.25%.
    for (const float score : Scores) {
        EXPECT_TRUE(Shows(fmt::format("{:.2f}%", score)));
    }

    // Pixels count from the bottom: the rows stand above Continue, and the podiums' names below the title.
    const auto texts = CanvasQuery::Texts();
    const auto continueButton = CanvasQuery::FindButton("PartyGameEnd/Content/Front/Continue");
    ASSERT_TRUE(continueButton);
    const auto title = std::ranges::find_if(
        texts, [](const CanvasSighting& text) { return text.path.ends_with("PartyGameEnd/Content/Ribbon/Title"); });
    ASSERT_NE(title, texts.end());
    int names = 0;
    for (const CanvasSighting& text : texts) {
        if (text.path.find("/List/Content/Result") != std::string::npos && text.path.ends_with("/Name")) {
            ++names;
            // With heights counted from the bottom, y is a text's lower edge and YMax its upper
            // one. The lower edge of each name has to be above the upper edge of the button.
            EXPECT_GT(text.rect.y, continueButton->rect.YMax()) << text.text << " stands under Continue";
        }
        // Empty texts on the podiums are passed over: they draw nothing, so it does not matter
        // where they lie.
        if (text.path.find("/Podiums/Podium") != std::string::npos && !text.text.empty()) {
            EXPECT_LT(text.rect.YMax(), title->rect.y) << text.text << " on a podium stands over the title";
        }
    }
    // Makes sure that the loop met all six rows. If the path of a row changed, its position would
    // otherwise go unchecked without any failure.
    EXPECT_EQ(names, 6);
}

// Googletest runs a suite's tests for its own fixture class, so deriving from PartyLobbyJourney
// brings over the helpers but not its tests. This size therefore adds the way into the arena and
// nothing else.
INSTANTIATE_TEST_SUITE_P(Phone, PartyWayInJourney, testing::Values(Vector2Int{540, 960}),
                         [](const testing::TestParamInfo<Vector2Int>&) { return std::string("540x960"); });

INSTANTIATE_TEST_SUITE_P(Sizes, PartyLobbyJourney,
                         testing::Values(Vector2Int{540, 960}, Vector2Int{390, 844}, Vector2Int{1080, 2400},
                                         Vector2Int{1920, 1080}),
                         [](const testing::TestParamInfo<Vector2Int>& info) {
                             // Names each run after its size, as in
                             // Sizes/PartyLobbyJourney.TheCrowdStandsOnTheHorizonClearOfEverySeatedPlayer/390x844.
                             // Googletest needs these names to be unique, so a size may be listed
                             // once. Three of the sizes are portrait and one is landscape; the
                             // tests that scroll the row or measure a phone's width tell the two
                             // apart.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
} // namespace Corvel
