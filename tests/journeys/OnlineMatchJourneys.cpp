#include "appservices/localization/LanguageManager.h"
#include "appservices/localization/SupportedLanguage.h"
#include "core/camera/MainCameraController.h"
#include "core/services/AbstractChildServiceController.h"
#include "core/services/ServiceController.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Enum.h"
#include "engine/object/Lifetimes.h"
#include "engine/particles/ParticleImage.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderState.h"
#include "engine/render/Screen.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "flow/GameFlowController.h"
#include "flow/states/PartyModeState.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/hud/counters/CurrencyVariantView.h"
#include "gameplay/hud/counters/KillCountVariantView.h"
#include "gameplay/hud/leaderboard/GameplayLeaderboardRowView.h"
#include "gameplay/hud/leaderboard/LeaderboardRow.h"
#include "gameplay/hud/milestones/bar/GameplayMilestonesLevelProgressView.h"
#include "gameplay/hud/milestones/bar/GameplayMilestonesPrizeView.h"
#include "gameplay/hud/minimap/GameplayMinimapView.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/hud/texts/GamePlayTextEffectController.h"
#include "gameplay/hud/texts/GameplayFlyingTextView.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "journeys/MatchJourney.h"
#include "meta/home/HomeScreenView.h"
#include "meta/world/ProfileController.h"
#include "online/lobby/PartyPlayground.h"
#include "online/lobby/results/GameEndPodium.h"
#include "online/lobby/results/GameResultsCell.h"
#include "online/lobby/results/PartyGameEndScreen.h"
#include "online/party/match/PartyModeGameplayController.h"
#include "online/party/replays/LockstepSnapshotService.h"
#include "online/party/replays/VandorSnapshotFile.h"
#include "online/simulation/Frame.h"
#include "online/simulation/geometry/ZoneGeometry.h"
#include "online/simulation/model/EntityHelpers.h"
#include "online/simulation/model/Events.h"
#include "online/simulation/model/PlayerComponents.h"
#include "online/simulation/spawn/SpawnPositionResolver.h"
#include "online/views/camera/CameraEntityViewComponent.h"
#include "online/views/common/TeamColors.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/effects/LockstepEnemyTrain.h"
#include "online/views/effects/PlayerTrainView.h"
#include "online/views/kit/EntityViewUpdater.h"
#include "online/views/kit/LockstepMatchRunner.h"
#include "online/views/player/MatchSkinPreloader.h"
#include "online/views/player/PlayerView.h"
#include "online/views/player/SkinLoader.h"
#include "online/views/results/TeamBattleResultsScreen.h"
#include "online/views/scene/SkyboxInitializer.h"
#include "online/views/screen/DeadPlayerTrackerView.h"
#include "online/views/screen/InGameLeaderboard.h"
#include "online/views/screen/MatchIntroView.h"
#include "online/views/screen/PartyGameplayView.h"
#include "online/views/screen/TeamBadge3DIconView.h"
#include "online/views/screen/TeamBarsView.h"
#include "online/views/teams/TeamReviveViews.h"
#include "online/views/trails/TrailView.h"
#include "online/views/zones/ZoneView.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/framework/UIController.h"
#include "ui/kit/Theme.h"
#include "ui/playerhud/NameTagClearance.h"
#include "ui/playerhud/PlayerHudView.h"
#include "ui/playerhud/PlayerHudViewsPool.h"
#include "utils/loading/LoadingView.h"

#include <fmt/format.h>

#include <map>

namespace Corvel {
namespace {

using namespace Simulation;
using Online::EntityViewUpdater;
using Online::LockstepMatchRunner;

/// None while no party match runs, or before its first frame that every player agrees on.
const Frame* VerifiedMatchFrame() {
    const auto runner = ServiceController::TryGet<LockstepMatchRunner>();
    return runner ? runner->VerifiedFrame() : nullptr;
}

/// Whether a party match has begun: its agreed frame holds the match's timer.
bool HasPartyMatchStarted() {
    const Frame* frame = VerifiedMatchFrame();
    return frame && frame->ExistsAny<MatchTimer>();
}

/// The player that this machine plays in the frame, or none.
Entity LocalPlayerIn(const Frame* frame) {
    if (!frame) {
        return {};
    }
    for (const Entity player : frame->Filter<PlayerOwnedEntities>()) {
        if (EntityHelpers::IsLocalPlayer(*frame, player)) {
            return player;
        }
    }
    return {};
}

/// A paint brawl of this machine's player against bots.
void SwitchToLocalPaintBrawl(int seed, int botCount) {
    ServiceController::Get<GameFlowController>()->GameFsm().SwitchToState<PartyModeState>(
        PartyModeProperties::LocalMatch(MultiplayerGameMode::PaintBrawl, seed, botCount));
}

/// A party match on this machine alone, against bots, seen through its views.
class OnlineMatchJourney : public MatchJourney, public testing::WithParamInterface<MultiplayerGameMode> {
public:
    static std::string NameOf(const testing::TestParamInfo<MultiplayerGameMode>& info) {
        return info.param == MultiplayerGameMode::TeamBattle ? "TeamBattle" : "PaintBrawl";
    }

protected:
    static const Frame* Verified() { return VerifiedMatchFrame(); }

    static Handle<EntityViewUpdater> Views() { return ServiceController::TryGet<EntityViewUpdater>(); }

    static Entity LocalPlayer() { return LocalPlayerIn(Verified()); }

    void LookAt(std::string_view moment) { Look(fmt::format("{}-{}", NameOf({GetParam(), 0}), moment)); }

    /// Out of the spawn zone and back into it.
    void DriveALoop() {
        for (const auto [heading, seconds] : {std::pair{90.f, 0.6f}, {0.f, 0.5f}, {270.f, 0.9f}, {180.f, 0.5f}}) {
            _game->Steer(heading);
            _game->Wait(seconds);
        }
    }

    /// With `worn` empty, in the new player's default skin.
    void StartLocalMatch(MultiplayerGameMode mode, int seed, std::string_view worn = {}) {
        Boot(static_cast<std::uint64_t>(seed));
        if (!worn.empty()) {
            ServiceController::Get<SkinController>()->SetCurrentSkin(worn);
        }
        auto properties = PartyModeProperties::LocalMatch(mode, seed, /*botCount=*/5);
        ServiceController::Get<GameFlowController>()->GameFsm().SwitchToState<PartyModeState>(std::move(properties));
        // The participants come on as cards while the countdown runs, and are gone by the start.
        const auto introTime = [] {
            const auto* countdown = Verified() ? Verified()->TryGetSingleton<Countdown>() : nullptr;
            return countdown && countdown->MatchStartTick - Verified()->Number() < 4 * Verified()->UpdateRate();
        };
        ASSERT_TRUE(_game->WaitUntil(introTime, 20.f));
        const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::PartyGameplayView>();
        ASSERT_TRUE(screen);
        const auto intros = screen->Owner().GetAllInChildren<Online::MatchIntroViewBase>(Search::IncludeInactive);
        const auto shown = std::ranges::find_if(intros, [](const auto& intro) { return intro->IsShown(); });
        ASSERT_NE(shown, intros.end());
        EXPECT_EQ(std::ranges::count_if(intros, [](const auto& intro) { return intro->IsShown(); }), 1);
        // Six players face each other three and three, whichever the mode.
        EXPECT_EQ((*shown)->LeftShown(), 3);
        EXPECT_EQ((*shown)->RightShown(), 3);
        LookAt("intro");
        // The cards are out of the way by the last seconds of the count.
        ASSERT_TRUE(_game->WaitUntil(
            [] {
                const auto* countdown = Verified() ? Verified()->TryGetSingleton<Countdown>() : nullptr;
                return countdown && countdown->MatchStartTick - Verified()->Number() < 2 * Verified()->UpdateRate();
            },
            10.f));
        EXPECT_FALSE((*shown)->IsShown());
        ASSERT_TRUE(_game->WaitUntil(HasPartyMatchStarted, 20.f));
        _game->Wait(0.5f);
        EXPECT_TRUE(std::ranges::none_of(intros, [](const auto& intro) { return intro->IsShown(); }));
    }
};

TEST_P(OnlineMatchJourney, PlaysASeededLocalMatchToItsEnd) {
    // In a paint drop, which a team battle pours in the team's colour.
    StartLocalMatch(GetParam(), 3, SkinController::CubeSkin());
    const Frame& frame = *Verified();
    int players = 0;
    for ([[maybe_unused]] const Entity player : frame.Filter<PlayerOwnedEntities>()) {
        ++players;
    }
    EXPECT_EQ(players, frame.Config().MaxPlayers);
    int playerViews = 0;
    int zoneViews = 0;
    Views()->ForEachView([&](Online::VandorEntityView& view) {
        playerViews += view.ViewKind() == Online::VandorEntityView::Kind::Player;
        zoneViews += view.ViewKind() == Online::VandorEntityView::Kind::Zone;
    });
    EXPECT_EQ(playerViews, players);
    EXPECT_GE(zoneViews, 1);
    LookAt("start");
    const auto preloader = ServiceController::Get<LockstepMatchRunner>()
                               ->Owner()
                               .GetScene()
                               ->Root()
                               .GetInChildren<Online::MatchSkinPreloader>();
    ASSERT_TRUE(preloader);
    EXPECT_TRUE(preloader->IsPreloaded());
    EXPECT_GE(preloader->LoadCount(), 2);
    const auto skybox = preloader->Owner().GetScene()->Root().GetInChildren<Online::SkyboxInitializer>();
    ASSERT_TRUE(skybox);
    EXPECT_TRUE(skybox->IsInitialized());
    // The arena's shadow and both its rings lie under the land on the minimap; a team battle's land is tiled.
    const auto minimap = ServiceController::Get<MinimapController>();
    EXPECT_EQ(minimap->RenderersOf(MinimapRendererObject::CountryUnderline).size(), 3u);
    ASSERT_EQ(minimap->RenderersOf(MinimapRendererObject::Playground).size(), 1u);
    const auto& land = minimap->RenderersOf(MinimapRendererObject::Playground).front();
    const bool teamBattle = GetParam() == MultiplayerGameMode::TeamBattle;
    EXPECT_EQ(ServiceController::Get<PartyPlayground>()->IsTeamBattleMode(), teamBattle);
    EXPECT_EQ(land->Properties().GetTexture(ShaderProperty::MainTexture),
              teamBattle ? Online::TeamColors::Theme()->ArenaTexture.Get() : nullptr);

    // The local player sets out and comes back round in a loop.
    const Entity local = LocalPlayer();
    ASSERT_TRUE(local);
    // A capture of some size makes the character hop.
    bool hopped = false;
    const auto watchHop = [&] {
        const auto view = Views()->FindViewComponent<Online::PlayerView>(local);
        const auto animator = view ? view->Owner().GetInChildren<Animator>(Search::IncludeInactive) : nullptr;
        hopped |= animator && (animator->IsInState("ZoneMed") || animator->IsInState("ZoneBig"));
    };
    for (const auto [heading, seconds] : {std::pair{90.f, 0.6f}, {0.f, 0.5f}, {270.f, 0.9f}, {180.f, 0.5f}}) {
        _game->Steer(heading);
        for (float waited = 0.f; waited < seconds; waited += 0.05f) {
            _game->Wait(0.05f);
            watchHop();
        }
    }
    LookAt("captured");
    _game->Steer(std::nullopt);
    _game->Wait(4.f);
    const auto playerView = Views()->FindViewComponent<Online::PlayerView>(local);
    ASSERT_TRUE(playerView);
    EXPECT_FALSE(playerView->HudName().empty());
    LookAt("playing");
    if (GetParam() == MultiplayerGameMode::PaintBrawl) {
        // Whatever its rank, the local player is on the board.
        const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::PartyGameplayView>();
        ASSERT_TRUE(screen);
        const auto& rows = screen->Ranking()->Rows();
        EXPECT_TRUE(std::ranges::any_of(rows, [](const auto& row) { return row->IsShown() && row->IsLocal(); }));
        EXPECT_FALSE(rows.front()->PercentText().empty());
        EXPECT_TRUE(screen->Ranking()->Owner().ActiveInHierarchy());
        const auto waiting = screen->Owner().GetInChildren<Online::DeadPlayerTrackerView>(Search::IncludeInactive);
        ASSERT_TRUE(waiting);
        EXPECT_FALSE(waiting->Owner().ActiveInHierarchy()) << "a team battle's waiting players would cover the ranking";
    } else {
        const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::PartyGameplayView>();
        ASSERT_TRUE(screen);
        EXPECT_FALSE(screen->Ranking()->Owner().ActiveInHierarchy()) << "the players' ranking would cover the bars";
        // The player's paint drop is poured in its team's colour, whatever the colour of the drop it wears.
        const auto loader = Views()->FindViewComponent<Online::SkinLoader>(local);
        ASSERT_TRUE(loader && loader->Worn());
        ASSERT_TRUE(loader->Worn()->IsCube()) << loader->Worn()->Id();
        Color team;
        ASSERT_TRUE(Online::TeamColors::TryGetForEntity(*Verified(), local, team));
        const Color drop = loader->Worn()->ZoneColor();
        EXPECT_LT(std::abs(drop.r - team.r) + std::abs(drop.g - team.g) + std::abs(drop.b - team.b), 0.3f);
        const auto bars = screen->Owner().GetInChildren<Online::TeamBarsView>(Search::IncludeInactive);
        ASSERT_TRUE(bars);
        ASSERT_EQ(bars->Bars().size(), 2u);
        EXPECT_NE(bars->Bars()[0]->IsLeader(), bars->Bars()[1]->IsLeader());
        EXPECT_FALSE(bars->Bars()[0]->PercentText().empty());
        EXPECT_TRUE(bars->Owner().ActiveInHierarchy());
    }
    // A team battle's minimap is a little larger, and either stays whole in its corner.
    if (const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::PartyGameplayView>()) {
        const auto minimap = screen->Owner().GetInChildren<GameplayMinimapView>(Search::IncludeInactive);
        ASSERT_TRUE(minimap && minimap->Panel());
        const Rect area = RectTransform::Of(screen->Owner()).GetRect();
        const Rect map = RectTransform::Of(*minimap->Panel()).ExtentIn(screen->Owner());
        EXPECT_TRUE(area.Contains(map.Min()) && area.Contains(map.Max())) << "the minimap runs off the screen";
        EXPECT_NEAR(minimap->Panel()->LocalScale().x, GetParam() == MultiplayerGameMode::TeamBattle ? 1.15f : 1.f,
                    0.001f);
    }
    const auto localZone = [local] {
        const Entity zone = EntityHelpers::ZoneOf(*Verified(), local);
        return zone ? Views()->FindViewComponent<Online::ZoneView>(zone) : nullptr;
    };
    ASSERT_TRUE(_game->WaitUntil([&] { return localZone() && localZone()->IsShowingSurface(); }, 10.f));

    // Sooner or later the local player is caught, and is told when it comes back.
    const auto isCaught = [local] {
        return Verified()->Has<RespawnState>(local) || Verified()->Has<AwaitingTeamRevive>(local);
    };
    if (_game->WaitUntil(isCaught, 40.f)) {
        // The killed-by banner comes in with a burst of stars from under it.
        if (const auto screen =
                ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::PartyGameplayView>()) {
            const auto bursts = screen->Owner().GetAllInChildren<ParticleImage>(Search::IncludeInactive);
            const auto burst = std::ranges::find_if(bursts, [](const Handle<ParticleImage>& particles) {
                return particles->Owner().Parent()->Name() == "KilledOverlayFx";
            });
            ASSERT_NE(burst, bursts.end());
            EXPECT_GT((*burst)->ParticleCount(), 0);
            // It leaves the ranking's rows in sight.
            const Handle<Node> banner = (*burst)->Owner().Parent()->Parent()->Find("KilledBy");
            ASSERT_TRUE(banner);
            for (const auto& row : screen->Ranking()->Rows()) {
                if (row->IsShown()) {
                    EXPECT_FALSE(RectTransform::Of(*banner)
                                     .ExtentIn(screen->Owner())
                                     .Overlaps(RectTransform::Of(row->Owner()).ExtentIn(screen->Owner())))
                        << "the killed-by banner covers rank " << row->Rank();
                }
            }
        }
        _game->Wait(0.8f);
        LookAt("caught");
        if (const auto screen =
                ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::PartyGameplayView>()) {
            for (const auto& row : screen->Ranking()->Rows()) {
                EXPECT_TRUE(!row->IsShown() || row->Rank() > 0);
            }
        }
    }

    // Somebody kills somebody, and pulls a car along for it.
    const auto anyTrain = [] {
        bool found = false;
        Views()->ForEachView([&](Online::VandorEntityView& view) {
            const auto train = view.Owner().Get<Online::PlayerTrainView>();
            found |= train && !train->Train()->Cars().empty();
        });
        return found;
    };
    EXPECT_TRUE(_game->WaitUntil(anyTrain, 40.f));
    int rigs = 0;
    Views()->ForEachView([&](Online::VandorEntityView& view) {
        if (const auto zone = view.Owner().Get<Online::ZoneView>()) {
            rigs = std::max(rigs, zone->SweepRigCount());
        }
    });
    // Only a team's zone reveals several captures at once.
    if (GetParam() == MultiplayerGameMode::PaintBrawl) {
        EXPECT_EQ(rigs, 1);
    } else {
        EXPECT_LE(rigs, Online::ZoneView::MaxSweepRigs);
    }
    LookAt("train");

    ASSERT_TRUE(_game->WaitUntil(
        [&] {
            watchHop();
            return Verified() && Verified()->IsMatchFinished();
        },
        120.f));
    if (GetParam() == MultiplayerGameMode::PaintBrawl) {
        EXPECT_TRUE(hopped);
    }
    _game->Wait(1.5f);
    LookAt("finished");
    if (GetParam() == MultiplayerGameMode::TeamBattle) {
        // The winners' emblem has landed over the arena, with who won beneath it, and the minimap made way.
        const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::PartyGameplayView>();
        ASSERT_TRUE(screen);
        const auto banner = screen->Owner().GetInChildren<Online::TeamWinBannerView>(Search::IncludeInactive);
        ASSERT_TRUE(banner);
        EXPECT_TRUE(banner->IsShown());
        EXPECT_TRUE(banner->GetParts().Badge->IsIdling());
        EXPECT_FALSE(banner->GetParts().BottomTitle->Text().empty());
        EXPECT_FALSE(banner->GetParts().Minimap->ActiveSelf());
    }
    // Either mode ends on the party's results, whose close leaves the mode.
    if (GetParam() == MultiplayerGameMode::PaintBrawl) {
        const auto results = [] {
            return ServiceController::Get<UIController>()->TryGetCurrentScreen<PartyGameEndScreen>();
        };
        ASSERT_TRUE(_game->WaitUntil([&] { return static_cast<bool>(results()); }, 20.f));
        EXPECT_FALSE(results()->Data().Leaderboard.empty());
        _game->Wait(1.f);
        LookAt("results");
        results()->ClosePartyMode();
    } else {
        const auto results = [] {
            return ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::TeamBattleResultsScreen>();
        };
        ASSERT_TRUE(_game->WaitUntil([&] { return static_cast<bool>(results()); }, 20.f));
        const auto& rows = results()->Data().Leaderboard;
        ASSERT_EQ(rows.size(), 6u);
        EXPECT_EQ(results()->Data().TeamPercents.size(), 2u);
        // Two panels of three, the winners first with the winner's trophies.
        const auto& blocks = results()->Blocks();
        EXPECT_EQ(blocks[0]->ShownRows(), 3);
        EXPECT_EQ(blocks[1]->ShownRows(), 3);
        EXPECT_FALSE(blocks[2]->Owner().ActiveSelf());
        EXPECT_EQ(blocks[0]->Cells()[0]->PointsText(), "+" + std::to_string(results()->WinnerTrophyReward()));
        EXPECT_EQ(blocks[1]->Cells()[0]->PointsText(), "+" + std::to_string(results()->LoserTrophyReward()));
        EXPECT_NE(blocks[0]->HeaderText(), blocks[1]->HeaderText());
        EXPECT_TRUE(results()->Podiums()[1]->Character() || !results()->Podiums()[1]->PlayerName().empty());
        _game->Wait(1.f);
        LookAt("results");
        results()->OnCloseClicked();
    }
    ASSERT_TRUE(_game->WaitUntil(
        [] { return ServiceController::Get<GameManager>()->CurrentGameMode() == GameMode::Default; }, 20.f));
    _game->Wait(2.f);
    EXPECT_FALSE(ServiceController::TryGet<LockstepMatchRunner>());
    LookAt("home");
    Stop();
}

TEST_F(MatchJourney, OnlineMatchFillsATallScreen) {
    _screenSize = {1080, 2400};
    Boot(5);
    SwitchToLocalPaintBrawl(5, /*botCount=*/7);
    const auto countingDown = [] {
        const auto runner = ServiceController::TryGet<LockstepMatchRunner>();
        const Frame* frame = runner ? runner->VerifiedFrame() : nullptr;
        const auto* countdown = frame ? frame->TryGetSingleton<Countdown>() : nullptr;
        return countdown && countdown->MatchStartTick - frame->Number() < 2 * frame->UpdateRate();
    };
    ASSERT_TRUE(_game->WaitUntil(countingDown, 20.f));
    _game->Wait(0.2f);
    Look("tall-countdown");
    ASSERT_TRUE(_game->WaitUntil(HasPartyMatchStarted, 20.f));
    Look("tall-start");
    for (const auto [heading, seconds] : {std::pair{90.f, 0.6f}, {0.f, 0.5f}, {270.f, 0.9f}, {180.f, 0.5f}}) {
        _game->Steer(heading);
        _game->Wait(seconds);
    }
    Look("tall-captured");
    _game->Steer(180.f);
    _game->Wait(2.5f);
    _game->Steer(110.f);
    _game->Wait(1.f);
    Look("tall-edge");
    _game->Steer(std::nullopt);
    _game->Wait(4.f);
    Look("tall-later");

    // The way out leads home at once.
    _game->Tap("PartyGameplay/Content/Close");
    ASSERT_TRUE(_game->WaitUntil(
        [] { return ServiceController::Get<GameManager>()->CurrentGameMode() == GameMode::Default; }, 10.f));
    _game->Wait(2.f);
    EXPECT_FALSE(ServiceController::TryGet<LockstepMatchRunner>());
    Look("tall-left");
    Stop();
}

/// The name tags that the screen shows, by their rectangles on it.
/// The name tags that show, by the path of their names.
std::vector<std::pair<std::string, Rect>> ShownNameTagsByPath(const Json& ui) {
    std::vector<std::pair<std::string, Rect>> tags;
    for (const Json& text : ui["texts"].Items()) {
        const std::string& path = text["path"].AsString();
        if (path.find("PlayerHudViewsPool/") != std::string::npos && path.ends_with("/Name")) {
            const Json& rect = text["rect"];
            tags.emplace_back(
                path, Rect{static_cast<float>(rect.At(0).AsDouble()), static_cast<float>(rect.At(1).AsDouble()),
                           static_cast<float>(rect.At(2).AsDouble()), static_cast<float>(rect.At(3).AsDouble())});
        }
    }
    return tags;
}

std::vector<Rect> ShownNameTags(const Json& ui) {
    std::vector<Rect> tags;
    for (const auto& [path, rect] : ShownNameTagsByPath(ui)) {
        tags.push_back(rect);
    }
    return tags;
}

/// More than a pixel of one lies in the other: the driver's rectangles are rounded.
bool Cover(const Rect& a, const Rect& b) {
    constexpr float Rounding = 1.f;
    return a.x < b.XMax() - Rounding && b.x < a.XMax() - Rounding && a.y < b.YMax() - Rounding &&
           b.y < a.YMax() - Rounding;
}

float RelativeLuminance(const Color& color) {
    const auto channel = [](float value) {
        return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(color.r) + 0.7152f * channel(color.g) + 0.0722f * channel(color.b);
}

/// From 1 for a text in the colour of its ground to 21 for black on white.
float Contrast(const Color& text, const Color& ground) {
    const float a = RelativeLuminance(text);
    const float b = RelativeLuminance(ground);
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

/// What stands right behind a tag's letters over a ground: the tag's own backing where it has one.
Color BehindTheName(const PlayerHudView& tag, const Color& ground) {
    Color behind = ground;
    for (Node* node = tag.NameText()->Owner().Parent(); node && node != &tag.Owner(); node = node->Parent()) {
        if (const auto backing = node->Get<Image>(); backing && backing->IsActiveAndEnabled()) {
            const Color& face = backing->GetColor();
            behind = Lerp(behind, face.WithAlpha(1.f), face.a);
        }
    }
    return behind;
}

// Six players crowd a small arena, and the match ends on the whole of it: their tags stack rather than cover each
// other, and each name reads over either team's ground and the bare land.
TEST_F(MatchJourney, ATeamBattlesNameTagsNeverCoverEachOtherAndReadOnAnyGround) {
    Boot(3);
    ServiceController::Get<GameFlowController>()->GameFsm().SwitchToState<PartyModeState>(
        PartyModeProperties::LocalMatch(MultiplayerGameMode::TeamBattle, 3, /*botCount=*/5));
    ASSERT_TRUE(_game->WaitUntil(HasPartyMatchStarted, 30.f));
    ASSERT_TRUE(Online::TeamColors::TryGetTheme(0) && Online::TeamColors::TryGetTheme(1));
    const std::array grounds{Online::TeamColors::TryGetTheme(0)->Base, Online::TeamColors::TryGetTheme(1)->Base,
                             Kit::Tones::Land.face};
    int overlaps = 0;
    int samples = 0;
    bool stacked = false;
    // As a large text on the web should: 3 to 1 or more.
    float worstContrast = 21.f;
    std::string hardest;
    bool ended = false;
    float afterTheEnd = 0.f;
    while (afterTheEnd < 2.f) {
        _game->Wait(0.25f);
        const Frame* frame = VerifiedMatchFrame();
        ended = ended || !frame || frame->IsMatchFinished();
        afterTheEnd += ended ? 0.25f : 0.f;
        ASSERT_LT(++samples, 600) << "the match never ended";
        const std::vector<Rect> tags = ShownNameTags(_game->Ui());
        for (std::size_t a = 0; a < tags.size(); ++a) {
            for (std::size_t b = a + 1; b < tags.size(); ++b) {
                if (Cover(tags[a], tags[b])) {
                    ++overlaps;
                    ADD_FAILURE() << "one name tag covers another: "
                                  << fmt::format("{} {} {} {} and {} {} {} {}", tags[a].x, tags[a].y, tags[a].width,
                                                 tags[a].height, tags[b].x, tags[b].y, tags[b].width, tags[b].height);
                }
            }
        }
        const auto pool = ServiceController::TryGet<PlayerHudViewsPool>();
        for (const Handle<PlayerHudView>& tag : pool ? pool->GetActiveItems() : std::vector<Handle<PlayerHudView>>{}) {
            stacked = stacked || tag->Lift() > 0.f;
            if (!tag->NameText()->Owner().ActiveInHierarchy() || tag->GetName().empty()) {
                continue;
            }
            for (const Color& ground : grounds) {
                const float contrast = Contrast(tag->NameText()->GetColor(), BehindTheName(*tag, ground));
                if (contrast < worstContrast) {
                    worstContrast = contrast;
                    hardest = fmt::format("{} on {}", tag->GetName(), ground.ToHex());
                }
            }
        }
        if (overlaps > 0) {
            Look("tags-overlapping");
            break;
        }
    }
    EXPECT_TRUE(stacked) << "the players never stood close enough to stack their tags";
    EXPECT_GE(worstContrast, 3.f) << "hard to read: " << hardest;
    Look("tags-at-the-end");
    Stop();
}

// The camera stays on where the player fell while it counts to the return, and the players passing there carry their
// tags over that very spot: the countdown's words and the card that says who caught the player stay readable, each tag
// that would cover them gone meanwhile.
TEST_F(MatchJourney, TheRespawnCountdownReadsClearOfThePassingPlayersNameTags) {
    int deaths = 0;
    int passedUnder = 0;
    int covered = 0;
    struct Sitting {
        std::uint64_t seed;
        Vector2Int screen;
        SupportedLanguage language;
    };
    // The smallest window and a wide one, from the left and from the right.
    for (const auto& [seed, size, language] :
         {Sitting{4, {540, 960}, SupportedLanguage::English}, Sitting{5, {225, 400}, SupportedLanguage::Arabic},
          Sitting{6, {225, 400}, SupportedLanguage::English}, Sitting{8, {1920, 1080}, SupportedLanguage::Arabic},
          Sitting{11, {1920, 1080}, SupportedLanguage::English}}) {
        _screenSize = size;
        Boot(seed);
        ServiceController::Get<LanguageManager>()->SetLanguage(language).Forget();
        _game->Wait(0.5f);
        ServiceController::Get<GameFlowController>()->GameFsm().SwitchToState<PartyModeState>(
            PartyModeProperties::LocalMatch(MultiplayerGameMode::TeamBattle, seed, /*botCount=*/5));
        ASSERT_TRUE(_game->WaitUntil(HasPartyMatchStarted, 30.f));
        const auto verified = VerifiedMatchFrame;
        const Entity me = LocalPlayerIn(verified());
        ASSERT_TRUE(me);
        const auto caught = [&] {
            const Frame* frame = verified();
            return frame && (frame->Has<RespawnState>(me) || frame->Has<AwaitingTeamRevive>(me));
        };
        const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::PartyGameplayView>();
        ASSERT_TRUE(screen);
        std::vector<Handle<Label>> words;
        for (const Handle<Label>& label : screen->Owner().GetAllInChildren<Label>(Search::IncludeInactive)) {
            if (label->Owner().Name() == "ReviveIn" || label->Owner().Name() == "Respawn") {
                words.push_back(label);
            }
        }
        ASSERT_EQ(words.size(), 2u);
        Handle<Node> card;
        for (const Handle<RectTransform>& rect :
             screen->Owner().GetAllInChildren<RectTransform>(Search::IncludeInactive)) {
            card = rect->Owner().Name() == "KilledBy" ? Handle<Node>(rect->Owner()) : card;
        }
        ASSERT_TRUE(card);
        std::map<std::string, int> coveringFor;
        for (int step = 0; step < 1800; ++step) {
            const Frame* frame = verified();
            if (!frame || frame->IsMatchFinished()) {
                break;
            }
            if (!caught()) {
                _game->Steer(static_cast<float>((step / 8) * 97 % 360));
                _game->Wait(0.1f);
                deaths += caught();
                continue;
            }
            _game->Steer(std::nullopt);
            _game->Wait(0.05f);
            std::vector<Rect> inks;
            for (const Handle<Label>& label : words) {
                if (const std::optional<Rect> ink = CanvasQuery::InkOf(label->Owner())) {
                    inks.push_back(*ink);
                }
            }
            if (const std::optional<Rect> shown = CanvasQuery::DrawnOf(*card, std::nullopt, 0.f)) {
                inks.push_back(*shown);
            }
            // Where the tags stand, whether or not they show: the players that passed under the words.
            const Camera& camera = *ServiceController::Get<MainCameraController>()->GetCamera();
            for (const Handle<PlayerHudView>& tag : ServiceController::Get<PlayerHudViewsPool>()->GetActiveItems()) {
                if (const auto placement = tag->UnliftedPlacement(camera)) {
                    const Vector2 lifted = placement->box.center + Vector2{0.f, tag->Lift() * placement->pixelsPerUnit};
                    const Rect box = Rect::FromCenter(lifted, placement->box.size);
                    if (std::ranges::any_of(inks, [&](const Rect& ink) { return Cover(ink, box); }) &&
                        ++passedUnder % 15 == 1) {
                        Look(fmt::format("countdown-over-a-tag-{}x{}-{}", size.x, size.y, passedUnder));
                    }
                }
            }
            // A tag fades out as it comes over them: one that stays over them for more than a tenth of a second
            // covers them. Several passing one after another, each for less, do not.
            const float screenHeight = Screen::Size().y;
            std::map<std::string, int> stillCovering;
            for (const auto& [path, fromTop] : ShownNameTagsByPath(_game->Ui())) {
                const Rect tag{fromTop.x, screenHeight - fromTop.YMax(), fromTop.width, fromTop.height};
                if (std::ranges::any_of(inks, [&](const Rect& ink) { return Cover(ink, tag); })) {
                    stillCovering[path] = coveringFor[path] + 1;
                }
            }
            coveringFor = std::move(stillCovering);
            const bool coversLong = std::ranges::any_of(coveringFor, [](const auto& tag) { return tag.second == 4; });
            if (coversLong && ++covered == 1) {
                Look("countdown-under-a-tag");
            }
        }
        _game->Steer(std::nullopt);
    }
    ASSERT_GT(deaths, 0) << "nobody caught the wandering player";
    ASSERT_GT(passedUnder, 0) << "no player passed where the countdown stands";
    EXPECT_EQ(covered, 0) << "a name tag covered the countdown's words or the card of who caught the player";
    Stop();
}

// A player standing near the top edge carries its tag into the corner where the match counts the kills (and the coins,
// where it pays them), over the ranking's rows and over the progress bar with the trophy at its end, and one under the
// map into its corner, or under the pause button in the other: each stays readable, the tag gone while it would stand
// over it, from the left and from the right, on a tall screen, on the smallest and on a wide one.
TEST_F(MatchJourney, TheCornersCountersReadClearOfTheNameTagsOfPlayersNearTheTopEdge) {
    for (const auto& [language, size] : {std::pair{SupportedLanguage::English, Vector2Int{540, 960}},
                                         std::pair{SupportedLanguage::Arabic, Vector2Int{225, 400}},
                                         std::pair{SupportedLanguage::Arabic, Vector2Int{540, 960}},
                                         std::pair{SupportedLanguage::English, Vector2Int{225, 400}},
                                         std::pair{SupportedLanguage::English, Vector2Int{1280, 720}},
                                         std::pair{SupportedLanguage::Arabic, Vector2Int{1280, 720}}}) {
        _screenSize = size;
        // Far enough from the arena's edges for ground under both edges of the screen.
        StartEmptyMatch({0.f, -10.f});
        Local().SetMovementEnabled(false, &Match());
        ServiceController::Get<LanguageManager>()->SetLanguage(language).Forget();
        _game->Wait(2.f);
        Node& screen = ServiceController::Get<UIController>()->CurrentScreen()->Owner();
        std::vector<std::pair<std::string, Handle<Node>>> counters;
        if (const auto kills = screen.GetInChildren<KillCountVariantView>()) {
            counters.emplace_back("kills", Handle<Node>(kills->Owner()));
        }
        if (const auto coins = screen.GetInChildren<CurrencyVariantView>()) {
            counters.emplace_back("coins", Handle<Node>(coins->Owner()));
        }
        // The coins' counter shows only where a match pays coins.
        ASSERT_FALSE(counters.empty()) << Enum::Name(language);
        ASSERT_EQ(counters.front().first, "kills");
        // Under the top edge too: the player's row of the ranking, and the progress bar with the trophy at its end.
        for (const Handle<GameplayLeaderboardRowView>& row :
             screen.GetAllInChildren<GameplayLeaderboardRowView>(Search::IncludeInactive)) {
            if (row->IsShown()) {
                counters.emplace_back("ranking", Handle<Node>(row->Owner()));
                break;
            }
        }
        ASSERT_EQ(counters.back().first, "ranking") << "the player's row shows";
        const Node& hud = ServiceController::Get<UIController>()->Owner();
        const auto bar = hud.GetInChildren<GameplayMilestonesLevelProgressView>();
        ASSERT_TRUE(bar) << "the progress bar shows";
        counters.emplace_back("progress", Handle<Node>(bar->Owner()));
        ASSERT_FALSE(bar->PrizeViews().empty());
        counters.emplace_back("trophy", Handle<Node>(bar->PrizeViews().back()->Owner()));
        // And in a bottom corner the map, over which the tags of the players under it stand.
        const auto map = screen.GetInChildren<GameplayMinimapView>();
        ASSERT_TRUE(map && map->Panel()->ActiveInHierarchy()) << "the map shows";
        counters.emplace_back("map", map->Panel());
        // And in the corner that the map leaves free, the pause button.
        const Handle<Node> pause = screen.Find("Content/Pause/PauseButton");
        ASSERT_TRUE(pause && pause->ActiveInHierarchy()) << "the pause button shows";
        counters.emplace_back("pause", pause);
        for (const auto& [name, counter] : counters) {
            const std::optional<Rect> drawn = CanvasQuery::DrawnOf(*counter, std::nullopt, 0.f);
            ASSERT_TRUE(drawn) << name;
            const Camera& camera = *ServiceController::Get<MainCameraController>()->GetCamera();
            const auto onScreen = [&](Vector2 ground) { return Vector2{camera.WorldToScreenPoint(ToVector3(ground))}; };
            // A bot where the tag would stand over the counter's middle: where its tag stands for a first guess,
            // then the ground under the counter less the tag's rise over its player.
            Vector2 place = Local().Position2D() + Vector2{0.f, 12.f};
            Handle<Player> bot = SpawnBot(place);
            Local().SetMovementEnabled(false, &Match());
            bot->SetMovementEnabled(false, &Match());
            _game->Wait(0.5f);
            const Handle<PlayerHudView> tag = [&] {
                for (const Handle<PlayerHudView>& each :
                     ServiceController::Get<PlayerHudViewsPool>()->GetActiveItems()) {
                    for (const Node* node = each->GetFollowTarget()->Target().Get(); node; node = node->Parent()) {
                        if (node == &bot->Owner()) {
                            return each;
                        }
                    }
                }
                return Handle<PlayerHudView>{};
            }();
            ASSERT_TRUE(tag) << "the bot has no tag";
            const auto placement = tag->UnliftedPlacement(camera);
            ASSERT_TRUE(placement);
            const Vector2 target = drawn->Center() - (placement->box.center - onScreen(bot->Position2D()));
            for (int step = 0; step < 8; ++step) {
                const Vector2 at = onScreen(place);
                const Vector2 perX = onScreen(place + Vector2{1.f, 0.f}) - at;
                const Vector2 perY = onScreen(place + Vector2{0.f, 1.f}) - at;
                const float determinant = perX.x * perY.y - perX.y * perY.x;
                const Vector2 miss = target - at;
                place += Vector2{(miss.x * perY.y - miss.y * perY.x) / determinant,
                                 (perX.x * miss.y - perX.y * miss.x) / determinant};
            }
            Roster().KillBots(/*countAsKill=*/false);
            _game->Wait(0.5f);
            bot = SpawnBot(place);
            Local().SetMovementEnabled(false, &Match());
            bot->SetMovementEnabled(false, &Match());
            _game->Wait(0.5f);

            int under = 0;
            int longest = 0;
            int covering = 0;
            const float screenHeight = Screen::Size().y;
            for (int sample = 0; sample < 20; ++sample) {
                _game->Wait(0.05f);
                const std::optional<Rect> counterNow = CanvasQuery::DrawnOf(*counter, std::nullopt, 0.f);
                ASSERT_TRUE(counterNow);
                for (const Handle<PlayerHudView>& each :
                     ServiceController::Get<PlayerHudViewsPool>()->GetActiveItems()) {
                    if (const auto standing = each->UnliftedPlacement(camera)) {
                        const Vector2 lifted =
                            standing->box.center + Vector2{0.f, each->Lift() * standing->pixelsPerUnit};
                        under += Cover(*counterNow, Rect::FromCenter(lifted, standing->box.size));
                    }
                }
                bool covers = false;
                for (const auto& [path, fromTop] : ShownNameTagsByPath(_game->Ui())) {
                    covers = covers || Cover(*counterNow,
                                             {fromTop.x, screenHeight - fromTop.YMax(), fromTop.width, fromTop.height});
                }
                covering = covers ? covering + 1 : 0;
                longest = std::max(longest, covering);
            }
            Look(fmt::format("corner-{}-{}-{}x{}", name, Enum::Name(language), size.x, size.y));
            EXPECT_GT(under, 0) << name << " at " << size.x << 'x' << size.y << ": no tag stood where it is";
            // A tag fades out in about a tenth of a second: one that shows over the counter for longer covers it.
            EXPECT_LT(longest, 4) << name << " in " << Enum::Name(language) << " at " << size.x << 'x' << size.y
                                  << ": a name tag covered it";
            Roster().KillBots(/*countAsKill=*/false);
            _game->Wait(0.5f);
        }
    }
    Stop();
}

// Each look of the match's HUD draws its ranking and its corners its own way: in each, the tags give way to what stands
// at the screen's edges, the ranking's rows, the kills' counter, the map and the pause button.
TEST_F(MatchJourney, InEachLookOfTheHudTheNameTagsGiveWayAtTheScreensEdges) {
    for (const char* cohort : {"Control", "ClassicHud", "LightHud", "ReskinnedHud"}) {
        SetCohort(cohort);
        StartMatch(7);
        _game->Wait(3.f);
        Node& screen = ServiceController::Get<UIController>()->CurrentScreen()->Owner();
        std::vector<std::pair<std::string, Handle<Node>>> parts;
        for (const Handle<LeaderboardRow>& row : screen.GetAllInChildren<LeaderboardRow>()) {
            parts.emplace_back("a row", Handle<Node>(row->Owner()));
        }
        if (const auto kills = screen.GetInChildren<KillCountVariantView>()) {
            parts.emplace_back("the kills", Handle<Node>(kills->Owner()));
        }
        const auto map = screen.GetInChildren<GameplayMinimapView>();
        ASSERT_TRUE(map) << cohort;
        parts.emplace_back("the map", map->Panel());
        parts.emplace_back("the pause button", screen.Find("Content/Pause/PauseButton"));
        int rows = 0;
        for (const auto& [name, part] : parts) {
            ASSERT_TRUE(part) << cohort << ": " << name;
            const std::optional<Rect> drawn = CanvasQuery::DrawnOf(*part, std::nullopt, 0.f);
            if (!drawn) {
                // A row of nobody yet.
                EXPECT_EQ(name, "a row") << cohort << ": " << name << " shows nothing";
                continue;
            }
            rows += name == "a row";
            const bool givenWay = std::ranges::any_of(NameTagClearance::Active(), [&](const NameTagClearance* each) {
                const std::optional<Rect> area = each->AreaOnScreen();
                return area && area->Contains(drawn->Center()) && each->Owner().IsWithin(*part);
            });
            EXPECT_TRUE(givenWay) << cohort << ": the tags run over " << name;
        }
        EXPECT_GE(rows, 2) << cohort << ": the ranking shows";
        Look(fmt::format("hud-{}", cohort));
    }
    Stop();
}

// The party's free-for-all ranks its players in rows of their own under the top edge, and its map stands in a bottom
// corner: the tags of the players passing there give way to each row that shows, whether it filled at the start or as
// the board grew, and to the map, never to an empty row; from the left and from the right.
TEST_F(MatchJourney, APartyRankingsRowsAndItsMapReadClearOfTheNameTags) {
    int under = 0;
    int covered = 0;
    for (const SupportedLanguage language : {SupportedLanguage::English, SupportedLanguage::Arabic}) {
        Boot(7);
        ServiceController::Get<LanguageManager>()->SetLanguage(language).Forget();
        _game->Wait(0.5f);
        SwitchToLocalPaintBrawl(7, /*botCount=*/7);
        ASSERT_TRUE(_game->WaitUntil(HasPartyMatchStarted, 30.f));
        const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::PartyGameplayView>();
        ASSERT_TRUE(screen);
        const auto board = screen->Owner().GetInChildren<Online::InGameLeaderboard>(Search::IncludeInactive);
        ASSERT_TRUE(board);
        const auto map = screen->Owner().GetInChildren<GameplayMinimapView>(Search::IncludeInactive);
        ASSERT_TRUE(map);
        const auto isActive = [](const NameTagClearance& clearance) {
            return std::ranges::find(NameTagClearance::Active(), &clearance) != NameTagClearance::Active().end();
        };
        // Of what shows: the rows taken and the map, each with the area that the tags leave clear.
        const auto clearedOnes = [&] {
            std::vector<std::pair<std::string, Rect>> cleared;
            for (const Handle<Online::MultiplayerLeaderboardRow>& row : board->Rows()) {
                const auto clearances = row->Owner().GetAllInChildren<NameTagClearance>(Search::IncludeInactive);
                EXPECT_EQ(clearances.size(), 1u);
                const bool active = !clearances.empty() && isActive(*clearances.front());
                EXPECT_EQ(active, row->IsShown()) << "row " << row->Rank() << ": the tags give way to an empty row, "
                                                  << "or run over a taken one";
                const std::optional<Rect> drawn = CanvasQuery::DrawnOf(row->Owner(), std::nullopt, 0.f);
                if (active && drawn) {
                    const std::optional<Rect> area = clearances.front()->AreaOnScreen();
                    EXPECT_TRUE(area && area->Overlaps(*drawn)) << "row " << row->Rank();
                    cleared.emplace_back(fmt::format("row{}", row->Rank()), *drawn);
                }
            }
            // The map shows once the match's intro has gone.
            const auto mapClearance = map->Panel()->GetInChildren<NameTagClearance>(Search::IncludeInactive);
            EXPECT_TRUE(mapClearance && isActive(*mapClearance) == map->Panel()->ActiveInHierarchy()) << "the map";
            const std::optional<Rect> drawn = CanvasQuery::DrawnOf(*map->Panel(), std::nullopt, 0.f);
            if (drawn && map->Panel()->ActiveInHierarchy()) {
                cleared.emplace_back("map", *drawn);
            }
            return cleared;
        };
        ASSERT_TRUE(_game->WaitUntil([&] { return board->Rows().front()->IsShown(); }, 10.f)) << "the board filled";
        ASSERT_GE(clearedOnes().size(), 6u) << "the rows taken and the map";
        std::map<std::string, int> coveringFor;
        for (int step = 0; step < 600; ++step) {
            const Frame* frame = VerifiedMatchFrame();
            if (!frame || frame->IsMatchFinished()) {
                break;
            }
            // Up against the top edge and back, so that the others pass under the rows.
            _game->Steer(static_cast<float>((step / 30) % 2 == 0 ? 90 : 270));
            _game->Wait(0.05f);
            const std::vector<std::pair<std::string, Rect>> cleared = clearedOnes();
            const Camera& camera = *ServiceController::Get<MainCameraController>()->GetCamera();
            for (const Handle<PlayerHudView>& tag : ServiceController::Get<PlayerHudViewsPool>()->GetActiveItems()) {
                if (const auto placement = tag->UnliftedPlacement(camera)) {
                    const Vector2 lifted = placement->box.center + Vector2{0.f, tag->Lift() * placement->pixelsPerUnit};
                    const Rect box = Rect::FromCenter(lifted, placement->box.size);
                    for (const auto& [name, area] : cleared) {
                        if (Cover(area, box) && ++under % 40 == 1) {
                            Look(fmt::format("party-{}-over-a-tag-{}-{}", name, Enum::Name(language), under));
                        }
                    }
                }
            }
            // A tag fades out in about a tenth of a second: one that shows over them for longer covers them.
            const float screenHeight = Screen::Size().y;
            std::map<std::string, int> stillCovering;
            for (const auto& [path, fromTop] : ShownNameTagsByPath(_game->Ui())) {
                const Rect tag{fromTop.x, screenHeight - fromTop.YMax(), fromTop.width, fromTop.height};
                for (const auto& [name, area] : cleared) {
                    if (Cover(area, tag)) {
                        stillCovering[path + name] = coveringFor[path + name] + 1;
                    }
                }
            }
            coveringFor = std::move(stillCovering);
            if (std::ranges::any_of(coveringFor, [](const auto& tag) { return tag.second == 4; }) && ++covered == 1) {
                Look(fmt::format("party-covered-{}", Enum::Name(language)));
            }
        }
        _game->Steer(std::nullopt);
    }
    EXPECT_GT(under, 0) << "no tag passed over the rows or the map";
    EXPECT_EQ(covered, 0) << "a name tag covered a row of the ranking or the map";
    Stop();
}

// What a party match keeps at the screen's edges, its cross, its clock and, in a team battle, the teams' bars, stands
// where the tags of the players passing under it would run: the tags give way to each, as to the rows and the map,
// from the left and from the right.
TEST_F(MatchJourney, APartyMatchsControlsAtTheScreensEdgesHaveTheNameTagsGiveWay) {
    for (const auto& [mode, language] : {std::pair{MultiplayerGameMode::PaintBrawl, SupportedLanguage::English},
                                         std::pair{MultiplayerGameMode::TeamBattle, SupportedLanguage::Arabic}}) {
        Boot(5);
        ServiceController::Get<LanguageManager>()->SetLanguage(language).Forget();
        _game->Wait(0.5f);
        ServiceController::Get<GameFlowController>()->GameFsm().SwitchToState<PartyModeState>(
            PartyModeProperties::LocalMatch(mode, 5, /*botCount=*/5));
        ASSERT_TRUE(_game->WaitUntil(HasPartyMatchStarted, 30.f));
        // Once the bars have come on.
        _game->Wait(3.f);
        const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::PartyGameplayView>();
        ASSERT_TRUE(screen);
        std::vector<std::string> parts{"Content/Close", "Content/Gui/Clock/Face"};
        if (mode == MultiplayerGameMode::TeamBattle) {
            parts.insert(parts.end(),
                         {"Content/Gui/TeamBattle/TeamBars/Team0", "Content/Gui/TeamBattle/TeamBars/Team1"});
        }
        for (const std::string& path : parts) {
            const Handle<Node> part = screen->Owner().Find(path);
            ASSERT_TRUE(part) << path;
            const std::optional<Rect> drawn = CanvasQuery::DrawnOf(*part, std::nullopt, 0.f);
            ASSERT_TRUE(drawn) << path << " shows";
            const bool givenWay = std::ranges::any_of(NameTagClearance::Active(), [&](const NameTagClearance* each) {
                const std::optional<Rect> area = each->AreaOnScreen();
                return area && area->Contains(drawn->Center()) && each->Owner().IsWithin(*part);
            });
            EXPECT_TRUE(givenWay) << path << " in " << Enum::Name(language) << ": the tags run over it";
        }
        Look(fmt::format("{}-{}", mode == MultiplayerGameMode::TeamBattle ? "team-battle" : "paint-brawl",
                         Enum::Name(language)));
    }
    Stop();
}

// A match against bots made where no profiles are kept still calls its player, who has then chosen no name, as the
// language shown calls such a player.
TEST_F(MatchJourney, ALocalPartyMatchWithoutProfilesCallsItsPlayerInTheLanguageShown) {
    Boot(3);
    ServiceController::Get<LanguageManager>()->SetLanguage(SupportedLanguage::Arabic).Forget();
    _game->Wait(0.5f);
    const std::string arabic = Localization::Translate("You");
    ASSERT_NE(arabic, "You");
    const Ref<IService> profiles(*ServiceController::Get<ProfileController>());
    for (const Handle<AbstractChildServiceController>& services : Scenes::FindAll<AbstractChildServiceController>()) {
        if (services->Id() == ServiceControllerIds::ProjectMain) {
            services->Unregister(profiles);
        }
    }
    ASSERT_FALSE(ServiceController::TryGet<ProfileController>());
    const auto properties = PartyModeProperties::LocalMatch(MultiplayerGameMode::PaintBrawl, 3, /*botCount=*/5);
    EXPECT_EQ(properties->RuntimePlayer.PlayerNickname, arabic);
    Stop();
}

TEST_F(MatchJourney, ASnapshotLoadedDuringAMatchShowsItsOwnRanking) {
    Boot(9);
    SwitchToLocalPaintBrawl(9, /*botCount=*/5);
    const auto verified = VerifiedMatchFrame;
    ASSERT_TRUE(_game->WaitUntil(HasPartyMatchStarted, 20.f));
    _game->Wait(0.5f);
    const auto snapshots = ServiceController::Get<LockstepSnapshotService>();
    snapshots->SetFileName("early");
    snapshots->SaveSnapshot();
    const int savedAt = verified()->Number();

    // The shares on the board, and the shares that its rows show.
    const auto board = [&] {
        std::vector<std::string> shares;
        const Frame* frame = verified();
        const auto* leaderboard = frame ? frame->TryGetSingleton<Leaderboard>() : nullptr;
        for (std::size_t i = 0; leaderboard && i < leaderboard->Entries.size() && i < 5; ++i) {
            shares.push_back(
                GameplayLeaderboardRowView::FormatPercentage(leaderboard->Entries[i].Area.AsFloat(), true));
        }
        return shares;
    };
    const auto shown = [] {
        std::vector<std::string> shares;
        const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::PartyGameplayView>();
        for (std::size_t i = 0; screen && i + 1 < screen->Ranking()->Rows().size(); ++i) {
            const auto& row = screen->Ranking()->Rows()[i];
            if (row->IsShown()) {
                shares.push_back(row->PercentText());
            }
        }
        return shares;
    };
    _game->Wait(8.f);
    const auto grown = board();
    ASSERT_EQ(shown(), grown);
    // Each row wears a darker edge round its face of the player's colour, so that the leader's row stays in sight over
    // the leader's zone, which often lies behind it.
    const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::PartyGameplayView>();
    ASSERT_TRUE(screen);
    for (const auto& row : screen->Ranking()->Rows()) {
        if (!row->IsShown()) {
            continue;
        }
        const auto images = row->Owner().GetAllInChildren<Image>();
        ASSERT_FALSE(images.empty());
        const Color face = images.front()->GetColor();
        const Vector2 size = RectTransform::Of(images.front()->Owner()).Size();
        EXPECT_TRUE(std::ranges::any_of(images,
                                        [&](const Handle<Image>& image) {
                                            const Color edge = image->GetColor();
                                            const bool isDarker =
                                                edge.a > 0.f && edge.r + edge.g + edge.b < face.r + face.g + face.b;
                                            return isDarker && RectTransform::Of(image->Owner()).Size() == size;
                                        }))
            << "rank " << row->Rank();
    }

    // Loaded from inside the match, the snapshot resumes paused: no zone changes, yet its own shares at once.
    snapshots->StartGameFromSnapshot(snapshots->ReadSnapshotFile("early"), "early").Forget();
    ASSERT_TRUE(_game->WaitUntil([&] { return verified() && verified()->Number() < savedAt + 30; }, 20.f));
    _game->Wait(1.f);
    ASSERT_NE(board(), grown);
    EXPECT_EQ(shown(), board());
    Look("snapshot-ranking");
    Stop();
}

/// Where a visible text of the interface stands, in window pixels, as the driver lists it.
struct ShownText {
    std::string text;
    float left, top, right, bottom;

    bool Overlaps(const ShownText& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

std::vector<ShownText> ShownTexts(const Json& ui) {
    std::vector<ShownText> texts;
    for (const Json& text : ui["texts"].Items()) {
        const Json& rect = text["rect"];
        const float x = rect.At(0).AsFloat();
        const float y = rect.At(1).AsFloat();
        texts.push_back({text["text"].AsString(), x, y, x + rect.At(2).AsFloat(), y + rect.At(3).AsFloat()});
    }
    return texts;
}

// The party's modes show the local player's name over its head; the share that a loop wins rises clear of it.
TEST_F(MatchJourney, AShareWonRisesClearOfTheLocalPlayersName) {
    Boot(5);
    SwitchToLocalPaintBrawl(5, /*botCount=*/1);
    const auto position = [] {
        const Frame* frame = VerifiedMatchFrame();
        const Entity me = LocalPlayerIn(frame);
        return me && frame->Has<Transform2D>(me) ? std::optional(EntityHelpers::PositionOf(*frame, me)) : std::nullopt;
    };
    // The player stands in the middle of its zone until the countdown ends.
    ASSERT_TRUE(_game->WaitUntil([&] { return position().has_value(); }, 20.f));
    const FixedVector2 home = *position();
    ASSERT_TRUE(_game->WaitUntil(HasPartyMatchStarted, 20.f));
    const auto gains = std::make_shared<int>(0);
    ServiceController::Get<FlyingTextController>()->FlyingTextTriggered.Subscribe(
        [gains](const FlyingTextData& data) { *gains += data.Type == GameplayFlyingTextType::PercentageGain; });
    int looked = 0;
    for (int loop = 0; loop < 4 && looked < 2; ++loop) {
        // Out of the zone, across, and straight back to where the player began.
        for (const float heading : {0.f, 90.f, 180.f}) {
            _game->Steer(heading + 90.f * static_cast<float>(loop));
            _game->Wait(0.7f);
        }
        const int before = *gains;
        for (int step = 0; step < 40 && *gains == before && position(); ++step) {
            const FixedVector2 from = *position();
            _game->Steer(std::atan2((home.Y - from.Y).AsFloat(), (home.X - from.X).AsFloat()) * Math::Rad2Deg);
            _game->Wait(0.1f);
        }
        _game->Steer(std::nullopt);
        if (*gains == before) {
            _game->Wait(4.f);
            continue;
        }
        for (int moment = 0; moment < 6; ++moment) {
            _game->Wait(0.12f);
            const std::vector<ShownText> texts = ShownTexts(_game->Ui());
            const auto name = std::ranges::find(texts, std::string("You"), &ShownText::text);
            ASSERT_NE(name, texts.end()) << "the local player's name";
            for (const ShownText& text : texts) {
                if (text.text.starts_with("+") && text.text.find('%') != std::string::npos) {
                    EXPECT_FALSE(text.Overlaps(*name)) << text.text << " over the name at moment " << moment;
                }
            }
            Look(fmt::format("gain{}-{}", looked, moment));
        }
        ++looked;
    }
    EXPECT_GT(looked, 0) << "no loop won ground";
    Stop();
}

// The local player heads for the nearest rival until it has caught a few.
TEST_F(MatchJourney, AKillIsAnnouncedClearOfTheShareItWins) {
    Boot(11);
    SwitchToLocalPaintBrawl(11, /*botCount=*/7);
    const auto verified = VerifiedMatchFrame;
    ASSERT_TRUE(_game->WaitUntil(HasPartyMatchStarted, 20.f));
    const auto announcing = [] { return ServiceController::Get<GamePlayTextEffectController>()->IsShowing(); };
    const auto overlaps = std::make_shared<int>(0);
    const auto gains = std::make_shared<int>(0);
    ServiceController::Get<FlyingTextController>()->FlyingTextTriggered.Subscribe(
        [overlaps, gains, announcing](const FlyingTextData& data) {
            if (data.Type == GameplayFlyingTextType::PercentageGain) {
                ++*gains;
                *overlaps += announcing();
            }
        });
    const auto local = [&] { return LocalPlayerIn(verified()); };
    const auto kills = [&] {
        const auto* count = verified()->TryGet<KillCount>(local());
        return count ? count->Value : 0;
    };
    int looked = 0;
    for (int step = 0; step < 1200 && looked < 3; ++step) {
        const Frame& frame = *verified();
        const Entity me = local();
        if (!me || !frame.Has<Transform2D>(me)) {
            _game->Wait(0.1f);
            continue;
        }
        const FixedVector2 from = EntityHelpers::PositionOf(frame, me);
        float best = 1e9f;
        float heading = 0.f;
        for (const Entity other : frame.Filter<PlayerOwnedEntities>()) {
            if (other == me || !frame.Has<Transform2D>(other)) {
                continue;
            }
            const FixedVector2 to = EntityHelpers::PositionOf(frame, other);
            const float dx = (to.X - from.X).AsFloat();
            const float dy = (to.Y - from.Y).AsFloat();
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                heading = std::atan2(dy, dx) * Math::Rad2Deg;
            }
        }
        _game->Steer(heading);
        const int before = kills();
        _game->Wait(0.1f);
        if (kills() > before) {
            // Just caught, in the announcement, and as it goes.
            for (const auto [wait, moment] : {std::pair{0.2f, "caught"}, {0.3f, "announced"}, {0.4f, "after"}}) {
                _game->Wait(wait);
                Look(fmt::format("kill{}-{}", looked, moment));
            }
            ++looked;
        }
    }
    _game->Steer(std::nullopt);
    _game->Wait(2.f);
    ASSERT_GT(looked, 0);
    EXPECT_GT(*gains, 0);
    EXPECT_EQ(*overlaps, 0) << "a share won rose through the kill's announcement";
    Stop();
}

TEST_F(MatchJourney, ACaughtPlayersBannerStandsClearOfEveryShareWon) {
    Boot(12);
    SwitchToLocalPaintBrawl(12, /*botCount=*/7);
    const auto verified = VerifiedMatchFrame;
    ASSERT_TRUE(_game->WaitUntil(HasPartyMatchStarted, 20.f));
    const auto local = [&] { return LocalPlayerIn(verified()); };
    const Entity me = local();
    ASSERT_TRUE(me);
    const auto caught = [&] { return verified()->Has<RespawnState>(me); };
    const auto texts = ServiceController::Get<FlyingTextController>();
    const auto risingTexts = [&] {
        return std::ranges::count_if(texts->Owner().GetAllInChildren<GameplayFlyingTextView>(Search::IncludeInactive),
                                     [](const Handle<GameplayFlyingTextView>& text) { return text->IsRunning(); });
    };
    const auto gainsWhileCaught = std::make_shared<int>(0);
    texts->FlyingTextTriggered.Subscribe([gainsWhileCaught, caught](const FlyingTextData& data) {
        *gainsWhileCaught += data.Type == GameplayFlyingTextType::PercentageGain && caught();
    });
    const auto gain = [&] {
        const Entity zone = EntityHelpers::ZoneOf(*verified(), me);
        ServiceController::Get<LockstepMatchRunner>()->Events().Dispatch(
            EventOnPlayerCapturedArea{.Player = me, .ZoneEntity = zone, .Percentage = Fixed::FromFloat(0.1f)});
    };

    // Wandering far from home until somebody cuts the trail, with a share just won rising as it happens.
    bool wasCaught = false;
    for (int step = 0; step < 600 && !wasCaught; ++step) {
        _game->Steer(static_cast<float>((step / 12) * 97 % 360));
        if (step % 5 == 0 && !caught()) {
            gain();
        }
        _game->Wait(0.1f);
        wasCaught = caught();
    }
    _game->Steer(std::nullopt);
    ASSERT_TRUE(wasCaught) << "nobody caught the wandering player";
    EXPECT_EQ(risingTexts(), 0) << "a share won before rises through the banner";
    // A share that the caught player's zone wins meanwhile goes unsaid.
    gain();
    _game->Wait(0.5f);
    Look("caught");
    ASSERT_TRUE(caught());
    EXPECT_EQ(risingTexts(), 0);
    EXPECT_EQ(*gainsWhileCaught, 0) << "a share rose through the banner";
    Stop();
}

TEST_F(MatchJourney, OnlineTeamBattleTurnsTheViewForTheTopTeam) {
    Boot(7);
    auto properties = PartyModeProperties::LocalMatch(MultiplayerGameMode::TeamBattle, 7, /*botCount=*/5);
    // Trade seats with a bot of the other team.
    RuntimePlayer& human = properties->RuntimePlayer;
    for (BotInfo& bot : properties->RuntimeConfig.Bots) {
        if (bot.TeamId != human.TeamId) {
            std::swap(bot.TeamId, human.TeamId);
            std::swap(bot.TeamSlotIndex, human.TeamSlotIndex);
            break;
        }
    }
    const int team = human.TeamId;
    ServiceController::Get<GameFlowController>()->GameFsm().SwitchToState<PartyModeState>(std::move(properties));
    ASSERT_TRUE(_game->WaitUntil(HasPartyMatchStarted, 20.f));
    bool rolled = false;
    ServiceController::Get<EntityViewUpdater>()->ForEachView([&](Online::VandorEntityView& view) {
        if (const auto camera = view.Owner().Get<Online::CameraEntityViewComponent>()) {
            rolled |= camera->HasViewRoll();
        }
    });
    const Frame& frame = *ServiceController::Get<LockstepMatchRunner>()->VerifiedFrame();
    EXPECT_EQ(rolled, PlayerSpawnUtils::TeamSideDirection(team, 2).Y > 0) << "team " << team;
    Look("team-start");
    _game->Steer(90.f);
    _game->Wait(1.f);
    Look("team-up");
    (void)frame;
    Stop();
}

/// An arrow laid for points all round the middle of the screen, near and off screen, is drawn on the side of each
/// point and points at it; one for a point inside its circle is hidden.
void ExpectTheArrowToPointAllRound(const Online::TeamReviveArrowView& arrows, Node& arrow) {
    const Camera& camera = *ServiceController::Get<MainCameraController>()->GetCamera();
    const Canvas& canvas = *Canvas::Above(arrows.Owner());
    const Vector2 middle = canvas.WorldToScreen(RectTransform::Of(arrows.Owner()).WorldCenter());
    const auto headingOf = [](Vector2 way) { return std::atan2(way.y, way.x) * Math::Rad2Deg; };
    const auto degreesBetween = [](float a, float b) { return std::abs(std::remainder(a - b, 360.f)); };
    for (int degrees = 0; degrees < 360; degrees += 30) {
        for (const float pixels : {40.f, 200.f, 700.f}) {
            const Vector2 screen = middle + pixels * FromHeading(static_cast<float>(degrees));
            arrows.Point(arrow, camera.ScreenPointToRay(screen).PointAtZ(0.f), camera, canvas);
            const std::string where = fmt::format("{} px away at {} degrees", pixels, degrees);
            if (pixels < 100.f) {
                EXPECT_FALSE(arrow.ActiveSelf()) << where;
                continue;
            }
            EXPECT_TRUE(arrow.ActiveSelf()) << where;
            const Vector2 drawn = canvas.WorldToScreen(arrow.Position());
            const Vector2 tip = canvas.WorldToScreen(arrow.Position() + arrow.Up());
            EXPECT_LT(degreesBetween(headingOf(drawn - middle), static_cast<float>(degrees)), 1.f) << where;
            EXPECT_LT(degreesBetween(headingOf(tip - drawn), static_cast<float>(degrees)), 1.f) << where;
        }
    }
}

TEST_F(MatchJourney, UnderTheReviveOverlayTheKilledWaitAtGravesForTheirTeam) {
    ConfigureVariant("team-revive");
    Boot(11);
    auto properties = PartyModeProperties::LocalMatch(MultiplayerGameMode::TeamBattle, 11, /*botCount=*/5);
    ASSERT_TRUE(properties->RuntimeConfig.TeamBattleReviveEnabled);
    // Time enough for a teammate to come by before the timer brings the dead back.
    properties->RuntimeConfig.RespawnTimeSeconds = 9;
    properties->RuntimeConfig.MatchTimeSeconds = 180;
    properties->RuntimeConfig.TeamBattleWinTerritoryPercent = 100;
    const int localTeam = properties->RuntimePlayer.TeamId;
    ServiceController::Get<GameFlowController>()->GameFsm().SwitchToState<PartyModeState>(std::move(properties));
    const auto verified = VerifiedMatchFrame;
    ASSERT_TRUE(_game->WaitUntil(HasPartyMatchStarted, 20.f));
    Node& scene = ServiceController::Get<LockstepMatchRunner>()->Owner().GetScene()->Root();
    const auto graves = scene.GetInChildren<Online::TeamReviveCollectibleView>();
    const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<Online::PartyGameplayView>();
    ASSERT_TRUE(screen);
    const auto arrows = screen->Owner().GetInChildren<Online::TeamReviveArrowView>(Search::IncludeInactive);
    ASSERT_TRUE(graves);
    ASSERT_TRUE(arrows);
    // A teammate of the local player falls, and a grave in his team's colour stands where he died.
    Entity dead;
    Entity grave;
    ASSERT_TRUE(_game->WaitUntil(
        [&] {
            const Frame* frame = verified();
            if (!frame) {
                return false;
            }
            for (const Entity player : frame->Filter<AwaitingTeamRevive>()) {
                const auto& waiting = frame->Get<AwaitingTeamRevive>(player);
                if (frame->Exists(waiting.Collectible) && frame->Get<PlayerTeam>(player).TeamId == localTeam &&
                    !EntityHelpers::IsLocalPlayer(*frame, player)) {
                    dead = player;
                    grave = waiting.Collectible;
                    return true;
                }
            }
            return false;
        },
        90.f));
    const FixedVector2 spot = verified()->Get<AwaitingTeamRevive>(dead).DeathPosition;
    EXPECT_EQ(EntityHelpers::PositionOf(*verified(), grave), spot);
    EXPECT_EQ(verified()->Get<TeamReviveCollectible>(grave).TeamId, localTeam);
    _game->Wait(0.1f);
    const Handle<Node> shown = graves->GraveOf(grave.Packed());
    ASSERT_TRUE(shown);
    EXPECT_NEAR(shown->Position().x, spot.X.AsFloat(), 0.01f);
    EXPECT_NEAR(shown->Position().y, spot.Y.AsFloat(), 0.01f);
    const auto& marks = ServiceController::Get<MinimapController>()->Enemies();
    EXPECT_TRUE(std::ranges::any_of(marks, [&](const auto& mark) { return mark.Actor == shown; }));
    // The local team's grave has its arrow on the circle round the middle of the screen.
    const Handle<Node> arrow = arrows->ArrowOf(grave.Packed());
    ASSERT_TRUE(arrow);
    EXPECT_NEAR(Magnitude(RectTransform::Of(*arrow).AnchoredPosition()), Online::TeamReviveArrowView::AnchorRadius,
                0.5f);
    Look("grave");
    ExpectTheArrowToPointAllRound(*arrows, *arrow);
    // He comes back, and his grave and its arrow go.
    ASSERT_TRUE(_game->WaitUntil(
        [&] { return !verified()->Has<AwaitingTeamRevive>(dead) && verified()->Has<ActiveState>(dead); }, 15.f));
    _game->Wait(0.1f);
    EXPECT_FALSE(verified()->Exists(grave));
    EXPECT_FALSE(graves->GraveOf(grave.Packed()));
    EXPECT_FALSE(arrows->ArrowOf(grave.Packed()));
    // Before the match is out a teammate reaches a grave: the dead stands up on it, inside his team's new ground.
    std::optional<EventOnTeamPlayerRevived> revival;
    const auto listening = ServiceController::Get<LockstepMatchRunner>()->Events().Subscribe<EventOnTeamPlayerRevived>(
        [&](const EventOnTeamPlayerRevived& revived) { revival = revived; });
    // The local player runs to each grave of his team that he sees, as the arrows show him.
    const Handle<Camera> camera = ServiceController::Get<MainCameraController>()->GetCamera();
    bool lookedOnTheWay = false;
    for (float left = 150.f; left > 0.f && !revival && verified(); left -= 0.1f) {
        const Frame& now = *verified();
        Entity me;
        for (const Entity player : now.Filter<PlayerTeam>()) {
            me = EntityHelpers::IsLocalPlayer(now, player) ? player : me;
        }
        std::optional<FixedVector2> target;
        for (const Entity standing : now.Filter<TeamReviveCollectible, Transform2D>()) {
            if (now.Get<TeamReviveCollectible>(standing).TeamId == localTeam) {
                target = EntityHelpers::PositionOf(now, standing);
            }
        }
        if (target && me && now.Has<ActiveState>(me)) {
            const auto onScreen = [&](FixedVector2 point) {
                const Vector3 screen = camera->WorldToScreenPoint(ToVector3(Online::ViewUtils::ToView(point), 0.f));
                return Vector2{screen.x, screen.y};
            };
            const Vector2 way = onScreen(*target) - onScreen(EntityHelpers::PositionOf(now, me));
            _game->Steer(std::atan2(way.y, way.x) * Math::Rad2Deg);
            if (!std::exchange(lookedOnTheWay, true)) {
                Look("on-the-way");
            }
        } else {
            _game->Steer(std::nullopt);
        }
        _game->Wait(0.1f);
    }
    ASSERT_TRUE(revival) << "nobody reached a grave";
    _game->Steer(std::nullopt);
    Look("reached");
    _game->Wait(0.5f);
    const Entity revived = revival->PlayerEntity;
    const Frame& frame = *verified();
    const FixedVector2 at = revival->Position;
    const int team = frame.Get<PlayerTeam>(revived).TeamId;
    bool onTeamGround = false;
    for (const Entity zone : frame.Filter<ZoneTeam>()) {
        onTeamGround |=
            frame.Get<ZoneTeam>(zone).TeamId == team && ZoneUtils::ContainsPoint(frame.ZonesGrid().GetPoints(zone), at);
    }
    EXPECT_TRUE(onTeamGround) << "the rescue claims the ground round the grave";
    Look("revived");
    Stop();
}

TEST_F(MatchJourney, OnlineBotsInTheLocalSkinEachTakeALookOfTheirOwn) {
    Boot(9);
    auto properties = PartyModeProperties::LocalMatch(MultiplayerGameMode::PaintBrawl, 9, /*botCount=*/3);
    const std::string worn = properties->RuntimePlayer.SkinId;
    // Two others in the player's skin, as when three friends all wear the first one.
    properties->RuntimeConfig.Bots[0].SkinId = worn;
    properties->RuntimeConfig.Bots[1].SkinId = worn;
    ServiceController::Get<GameFlowController>()->GameFsm().SwitchToState<PartyModeState>(std::move(properties));
    ASSERT_TRUE(_game->WaitUntil(HasPartyMatchStarted, 20.f));
    _game->Wait(0.5f);
    const Frame& frame = *ServiceController::Get<LockstepMatchRunner>()->VerifiedFrame();
    const Handle<SkinModel> skin = ServiceController::Get<SkinController>()->GetSkinById(worn);
    std::vector<Color> zones;
    for (const Entity player : frame.Filter<Simulation::Skin, DuplicatedSkin>()) {
        const auto view = ServiceController::Get<EntityViewUpdater>()->FindViewComponent<Online::PlayerView>(player);
        ASSERT_TRUE(view);
        const auto zone = ServiceController::Get<EntityViewUpdater>()->FindViewComponent<Online::ZoneView>(
            EntityHelpers::ZoneOf(frame, player));
        ASSERT_TRUE(zone);
        if (EntityHelpers::IsLocalPlayer(frame, player)) {
            // The local player keeps its own zone, and its name turns white.
            EXPECT_EQ(view->HudColor(), Colors::White);
            EXPECT_EQ(zone->ZoneColor(), Online::ZoneView::GetFillColor(nullptr, *skin, 0));
            continue;
        }
        const int variant = EntityHelpers::SkinVariantOf(frame, player);
        EXPECT_GE(variant, 1);
        EXPECT_EQ(view->HudColor(), skin->TwinColors(variant).Text);
        EXPECT_EQ(zone->ZoneColor(), skin->TwinColors(variant).Zone);
        zones.push_back(zone->ZoneColor());
    }
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_NE(zones[0], zones[1]) << "the two twins must not look alike";
    EXPECT_NE(zones[0], Online::ZoneView::GetFillColor(nullptr, *skin, 0));
    EXPECT_NE(zones[1], Online::ZoneView::GetFillColor(nullptr, *skin, 0));
    Look("duplicate");
    Stop();
}

// The name tags are pooled with the offline match's, whose bots wear pictures.
TEST_F(MatchJourney, AfterAnOfflineMatchThePartysNameTagsShowNamesAlone) {
    StartMatch(3);
    const auto pictured = [](const Handle<PlayerHudView>& tag) {
        return tag && tag->ProfilePictureContainer()->ActiveInHierarchy();
    };
    ASSERT_TRUE(_game->WaitUntil([&] { return std::ranges::any_of(Scenes::FindAll<PlayerHudView>(), pictured); }, 20.f))
        << "the offline bots' tags were to wear pictures";
    _game->Tap("PauseButton");
    ASSERT_TRUE(_game->WaitUntil([] { return CanvasQuery::FindButton("Panel/Leave").has_value(); }, 5.f));
    _game->Tap("Panel/Leave");
    ASSERT_TRUE(_game->WaitUntil([] { return CanvasQuery::FindButton("Body/Continue").has_value(); }, 10.f));
    _game->Tap("Body/Continue");
    ASSERT_TRUE(_game->WaitUntil(
        [] { return ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>() != nullptr; }, 10.f));

    SwitchToLocalPaintBrawl(3, /*botCount=*/5);
    ASSERT_TRUE(_game->WaitUntil(HasPartyMatchStarted, 20.f));
    // Tags come and go as players enter and leave the view.
    int tags = 0;
    for (int step = 0; step < 40; ++step) {
        _game->Steer(static_cast<float>(step / 5 * 90 % 360));
        _game->Wait(0.4f);
        const Frame& frame = *ServiceController::Get<LockstepMatchRunner>()->VerifiedFrame();
        for (const Entity player : frame.Filter<Simulation::Skin, NameTag>()) {
            const auto view =
                ServiceController::Get<EntityViewUpdater>()->FindViewComponent<Online::PlayerView>(player);
            const Handle<PlayerHudView> tag = view ? view->Hud() : Handle<PlayerHudView>();
            if (tag && tag->Owner().ActiveInHierarchy()) {
                ++tags;
                ASSERT_FALSE(pictured(tag)) << view->HudName() << "'s tag wears a picture";
                EXPECT_EQ(tag->GetName(), view->HudName());
            }
        }
    }
    _game->Steer(std::nullopt);
    EXPECT_GT(tags, 0);
    Look("party-tags");
    Stop();
}

TEST_F(MatchJourney, ASkinPreloaderThatGoesWhileItsLooksLoadKeepsNoneOfThem) {
    Boot(3);
    SwitchToLocalPaintBrawl(3, /*botCount=*/5);
    Handle<Online::MatchSkinPreloader> preloader;
    // The looks start to load once every player is in, and most land in a later frame.
    ASSERT_TRUE(_game->WaitUntil([&] {
        const auto runner = ServiceController::TryGet<LockstepMatchRunner>();
        if (runner && !preloader) {
            preloader = runner->Owner().GetScene()->Root().GetInChildren<Online::MatchSkinPreloader>();
        }
        return preloader && preloader->IsPreloaded();
    }));
    // Its part of the scene goes before they land; the match plays on without it.
    const Ref<Online::MatchSkinPreloader> held(preloader.Get());
    Destroy(held->Owner());
    Lifetimes::DestroyPending();
    ASSERT_TRUE(held->IsDestroyed());
    _game->Wait(0.5f);
    EXPECT_EQ(held->LoadCount(), 0);
    Stop();
}

/// A match played on this machine alone, and the application sent away in the middle of it.
class AwayFromAPartyMatch : public OnlineMatchJourney {
protected:
    static PartyModeGameplayController& Controller() { return *ServiceController::Get<PartyModeGameplayController>(); }
    static int Tick() { return Verified()->Number(); }
};

TEST_P(AwayFromAPartyMatch, AShortAbsenceIsCaughtUpSecondBySecondAndALongOneEndsTheMatch) {
    StartLocalMatch(GetParam(), 6);
    EXPECT_TRUE(ServiceController::Get<GameManager>()->IsInGame());
    EXPECT_TRUE(ServiceController::Get<GameManager>()->CurrentGameModeController()->LocalPlayer());
    const int before = Tick();
    const int rate = Verified()->UpdateRate();
    _game->Suspend(5.0);
    // A second of the match each frame, behind the overlay.
    EXPECT_TRUE(Controller().IsPaused());
    EXPECT_TRUE(ServiceController::Get<LoadingView>()->IsVisible());
    ASSERT_TRUE(_game->WaitUntil([] { return !Controller().IsPaused(); }, 2.f));
    EXPECT_GE(Tick() - before, 5 * rate - 1);
    EXPECT_LE(Tick() - before, 6 * rate);
    const float played = Controller().MatchDurationInSeconds();
    _game->Wait(1.f);
    EXPECT_GT(Controller().MatchDurationInSeconds(), played) << "the clock runs again";

    _game->Suspend(PartyModeGameplayController::AwayDisconnectThreshold + 1.0);
    ASSERT_TRUE(_game->WaitUntil(
        [] { return ServiceController::Get<GameManager>()->CurrentGameMode() == GameMode::Default; }, 10.f));
    Stop();
}

INSTANTIATE_TEST_SUITE_P(Local, AwayFromAPartyMatch, testing::Values(MultiplayerGameMode::PaintBrawl),
                         OnlineMatchJourney::NameOf);
INSTANTIATE_TEST_SUITE_P(Modes, OnlineMatchJourney,
                         testing::Values(MultiplayerGameMode::PaintBrawl, MultiplayerGameMode::TeamBattle),
                         OnlineMatchJourney::NameOf);

} // namespace
} // namespace Corvel
