/*
 * Checks the views of an online match, from single formulas to whole widgets. Rules without state
 * are called directly with worked values, while views with state are built on bare nodes and
 * driven by repeated calls or by running time forward. The team bars read a real frame: their
 * fixture steps a sampled match once and then overwrites the team areas. Team colours are static
 * state, so the tests that install a theme reset it when they finish.
 */
#include "engine/scene/Node.h"
#include "gameplay/vfx/trails/PlayerTrailView.h"
#include "online/simulation/support/SampleMatch.h"
#include "online/views/camera/CameraEntityViewComponent.h"
#include "online/views/camera/ViewStencilIdService.h"
#include "online/views/common/TeamColors.h"
#include "online/views/common/TeamViewOrientation.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/effects/PlayerEdgeSparksVfxController.h"
#include "online/views/effects/PlayerEffectsView.h"
#include "online/views/input/LockstepInputPolling.h"
#include "online/views/player/PlayerView.h"
#include "online/views/screen/MatchIntroView.h"
#include "online/views/screen/MatchTimerView.h"
#include "online/views/screen/TeamBadge3DIconView.h"
#include "online/views/screen/TeamBarsView.h"
#include "online/views/trails/TrailView.h"
#include "online/views/zones/ZoneView.h"
#include "support/EngineTest.h"
#include "ui/kit/Kit.h"

#include <gtest/gtest.h>

namespace Corvel {
namespace {

using namespace Online;
using Simulation::FixedVector2;
using Simulation::PointList;

using MatchViews = EngineTest;

TEST(PredictedDeath, IsMispredictedOnlyOnceTheVerifiedFramesPassIt) {
    PredictedDeathHelper death{.IsDeathVisualsSet = true, .PredictedDeathFrame = 100};
    EXPECT_FALSE(death.IsMispredicted(100));
    // One frame of slack: a death predicted for frame 100 still stands at 101, and 102 is the
    // first frame that refutes it.
    EXPECT_FALSE(death.IsMispredicted(101));
    EXPECT_TRUE(death.IsMispredicted(102));
    // Once verified, the death stands however far the frames run on.
    death.IsDeathVerified = true;
    EXPECT_FALSE(death.IsMispredicted(200));
    // After a reset the predicted frame is -1, which frame 200 is far past, yet there is no death
    // left to refute.
    death.Reset();
    EXPECT_FALSE(death.IsMispredicted(200));
    EXPECT_EQ(death.PredictedDeathFrame, -1);
}

TEST(PlayerSpawn, DropsInDuringTheLastSecondsOfTheCountdown) {
    struct Case {
        bool IsActive;
        bool HasCountdown;
        float Remaining;
        SpawnVisualsMode Expected;
    };
    // With a countdown, an inactive player waits at 3 seconds, animates at 1.55 and 1.4, and at
    // 1.2 appears at once, too late for the animation. An active player appears at once whatever
    // the clock says. Without a countdown, an inactive one animates straight away.
    const Case cases[] = {
        {false, true, 3.f, SpawnVisualsMode::Wait},     {false, true, 1.55f, SpawnVisualsMode::Animate},
        {false, true, 1.4f, SpawnVisualsMode::Animate}, {false, true, 1.2f, SpawnVisualsMode::Instant},
        {true, true, 3.f, SpawnVisualsMode::Instant},   {false, false, 0.f, SpawnVisualsMode::Animate},
        {true, false, 0.f, SpawnVisualsMode::Instant},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(PlayerView::ResolveSpawnVisuals(test.IsActive, test.HasCountdown, test.Remaining), test.Expected)
            << test.Remaining;
    }
}

TEST(MatchCamera, FramesTheArenaForTheScreensShape) {
    // The 40 gains a margin of 5 percent, which makes 42. A screen half as wide as it is high
    // needs 42 / 0.5 = 84 to fit the width.
    EXPECT_FLOAT_EQ(CameraEntityViewComponent::OverviewOrthoSize(40.f, 0.5f), 84.f);
    EXPECT_FLOAT_EQ(CameraEntityViewComponent::OverviewOrthoSize(40.f, 0.5f) *
                        CameraEntityViewComponent::EndOverviewExtraPadding,
                    92.4f);
    // From a square screen upwards the height is the limit, so a wider shape changes nothing.
    EXPECT_FLOAT_EQ(CameraEntityViewComponent::OverviewOrthoSize(40.f, 1.f), 42.f);
    EXPECT_FLOAT_EQ(CameraEntityViewComponent::OverviewOrthoSize(40.f, 1.8f), 42.f);
}

TEST(TeamOrientation, RollsOnlyPastATenthOfADegree) {
    EXPECT_FALSE(TeamViewOrientation::HasRoll({0.f, 1.f, 0.f}));
    // A zero vector has no direction and counts as upright.
    EXPECT_FALSE(TeamViewOrientation::HasRoll({0.f, 0.f, 0.f}));
    // Half of the tenth of a degree that is tolerated.
    const float almost = 0.05f * Math::Deg2Rad;
    EXPECT_FALSE(TeamViewOrientation::HasRoll({std::sin(almost), std::cos(almost), 0.f}));
    EXPECT_TRUE(TeamViewOrientation::HasRoll({0.f, -1.f, 0.f}));
    // Upside down may come out as 180 or -180, which are the same turn, so only the size is
    // compared.
    EXPECT_FLOAT_EQ(std::abs(TeamViewOrientation::GetRollDegrees({0.f, -1.f, 0.f})), 180.f);
    EXPECT_FLOAT_EQ(TeamViewOrientation::GetRollDegrees({0.f, 1.f, 0.f}), 0.f);
    // Positive roll is counter-clockwise: an up vector that points left is 90 degrees.
    EXPECT_FLOAT_EQ(TeamViewOrientation::GetRollDegrees({-1.f, 0.f, 0.f}), 90.f);
    EXPECT_FLOAT_EQ(TeamViewOrientation::GetRollDegrees({1.f, 0.f, 0.f}), -90.f);
}

TEST_F(MatchViews, StencilSlotsAreHandedOutInOrderAndCollideLoudlyPastThirtyOne) {
    ViewStencilIdService stencils;
    // The 31 ids from 100 to 130 take slots 1 to 31 in the order they ask, whatever their values.
    for (int id = 100; id < 131; ++id) {
        EXPECT_EQ(stencils.GetSlot(id), id - 99);
    }
    // An id that already has a slot gets the same one back.
    EXPECT_EQ(stencils.GetSlot(100), 1);
    // With the slots used up, the id itself picks one: 130 % 31 + 1 = 7, which id 106 already
    // holds.
    EXPECT_EQ(stencils.GetSlot(131), (131 - 1) % 31 + 1);
    EXPECT_TRUE(TakeError("More than 31 distinct player ids"));
    stencils.GetSlot(131);
    EXPECT_TRUE(TakeError("falling back to colliding stencil id"));
}

TEST_F(MatchViews, TeamColoursFallBackToWhite) {
    // A theme left by an earlier test would hide the fallback, as the colours are static.
    TeamColors::ResetStatics();
    Color color;
    EXPECT_FALSE(TeamColors::TryGet(0, color));
    EXPECT_EQ(color, Colors::White);
    EXPECT_TRUE(TakeError("TeamColors has no theme installed"));
    EXPECT_FALSE(TeamColors::TryGet(1, color));

    TeamColors::SetTheme(TeamBattleTheme::CreateDefault());
    EXPECT_TRUE(TeamColors::TryGet(1, color));
    EXPECT_EQ(color, Color::Hex(0xFF6161));
    // The default theme knows teams 0 and 1 only. A failed lookup must also overwrite the colour,
    // which still holds that of team 1 from above.
    EXPECT_FALSE(TeamColors::TryGet(-1, color));
    EXPECT_FALSE(TeamColors::TryGet(2, color));
    EXPECT_EQ(color, Colors::White);
    // Each colour channel is scaled by 0.6, so 0.5 becomes 0.3, and alpha is kept.
    EXPECT_EQ(TeamColors::GetShadow({1.f, 0.5f, 0.f, 0.8f}), (Color{0.6f, 0.3f, 0.f, 0.8f}));
    TeamColors::ResetStatics();
}

TEST(ZoneLook, PalesThePredictedPatch) {
    // Colour channels move 55 percent of the way to white: 0 becomes 0.55, and 0.5 becomes 0.5 +
    // 0.5 * 0.55 = 0.775. An alpha of 0 comes out as 0.55.
    EXPECT_EQ(Online::ZoneView::PaleForPatch({0.f, 1.f, 0.5f, 0.f}), (Color{0.55f, 1.f, 0.775f, 0.55f}));
}

TEST(InputCode, IsZeroForNoDirectionAndInRangeForAny) {
    // Zero is reserved for no direction, so a real direction must encode to 1 at least, or it
    // would read as no input.
    EXPECT_EQ(LockstepInputPolling::Encode({0.f, 0.f}), 0);
    for (const Vector2 direction : {Vector2{0.f, 1.f}, Vector2{1.f, 0.f}, Vector2{0.f, -1.f}, Vector2{-0.6f, 0.8f}}) {
        const int code = LockstepInputPolling::Encode(direction);
        EXPECT_GE(code, 1);
        EXPECT_LE(code, 3600);
    }
    EXPECT_NE(LockstepInputPolling::Encode({0.f, 1.f}), LockstepInputPolling::Encode({0.f, -1.f}));
}

TEST_F(MatchViews, InputSendsNothingBeforeTheLocalPlayerSpawns) {
    LockstepInputPolling polling;
    // No match runs here, so even a full push upwards must give zero.
    EXPECT_EQ(polling.ComputeDirection({0.f, 1.f}), Vector2(0.f));
}

TEST_F(MatchViews, TrailMirrorAppendsWhatIsNewAndRebuildsWhenTheDrawnPartChanged) {
    const Ref<TrailView> trail = TrailView::Build(Node::Create("Trail"));
    PointList points{{0, 0}, {1, 0}, {2, 0}};
    trail->UpdateSmoothTrail(points, 0);
    EXPECT_EQ(trail->DrawnPointCount(), 3);
    // Later checks compare against this count, so the first fill may count as a rebuild or not.
    const int rebuilds = trail->RebuildCount();

    points.insert(points.end(), {{3, 0}, {4, 0}, {5, 0}});
    trail->UpdateSmoothTrail(points, 0);
    EXPECT_EQ(trail->DrawnPointCount(), 6);
    // The three points already drawn are unchanged, so the new ones are appended without a
    // rebuild.
    EXPECT_EQ(trail->RebuildCount(), rebuilds);

    // Cut and started again, as long as it was.
    points.front() = {0, 5};
    // The length is still 6, so only the changed first point can tell the view that its drawn part
    // is stale.
    trail->UpdateSmoothTrail(points, 0);
    EXPECT_EQ(trail->DrawnPointCount(), 6);
    EXPECT_EQ(trail->RebuildCount(), rebuilds + 1);

    // A loop closing that the prediction expects hides what the zone will take.
    trail->UpdateSmoothTrail(points, 4);
    // Starting at index 4 of 6 leaves points 4 and 5.
    EXPECT_EQ(trail->DrawnPointCount(), 2);
    EXPECT_EQ(trail->StartIndex(), 4);

    points.resize(3);
    // The list is now shorter than before and the start is back at 0, so all three points show
    // again.
    trail->UpdateSmoothTrail(points, 0);
    EXPECT_EQ(trail->DrawnPointCount(), 3);
}

TEST_F(MatchViews, EdgeSparksWaitForContactAtSpeedAndOutlastABriefLoss) {
    auto& sparks = Node::Create("Sparks").Add<PlayerEdgeSparksVfxController>(nullptr);
    const Vector2 inward{1.f, 0.f};
    constexpr float Step = 0.05f;
    constexpr float Speed = 5.f;
    Vector2 position{-10.f, 0.f};
    // Slides along the edge, 0.25 units a step, since the sparks depend on movement as well as on
    // contact.
    const auto tick = [&](bool atEdge, int steps) {
        for (int step = 0; step < steps; ++step) {
            position.y += Speed * Step;
            sparks.Tick(position, inward, atEdge, 1.f, /*isLocalPlayer=*/false, Speed, 1, Step);
        }
    };
    // Four steps are 0.2 seconds of contact, not yet enough; the two after them make 0.3, and the
    // sparks start.
    tick(true, 4);
    EXPECT_FALSE(sparks.IsEmitting());
    tick(true, 2);
    EXPECT_TRUE(sparks.IsEmitting());
    // A loss of 0.1 seconds is bridged. Two more steps make it 0.2, and the sparks stop.
    tick(false, 2);
    EXPECT_TRUE(sparks.IsEmitting());
    tick(false, 2);
    EXPECT_FALSE(sparks.IsEmitting());

    // At a standstill against the edge there are none.
    for (int step = 0; step < 20; ++step) {
        // The position stays put although the speed passed in is still 5, so the sparks must judge
        // by real movement. Twenty steps are a full second, well past the delay for contact.
        sparks.Tick(position, inward, true, 1.f, false, Speed, 2, Step);
    }
    EXPECT_FALSE(sparks.IsEmitting());
    EXPECT_EQ(sparks.Tier(), 2);
    // Tier 2 was kept as given, but 4 falls back to 1.
    sparks.Tick(position, inward, true, 1.f, false, Speed, 4, Step);
    EXPECT_EQ(sparks.Tier(), 1);
}

TEST(PlayerEffects, SizesTheLoopBurstByTheCapturedArea) {
    EXPECT_EQ(PlayerEffectsView::LoopSizeFor(0.5f, 28.f, 450.f), -1);
    // Each limit belongs to the smaller size: 28 still gives 0 and 450 still gives 1, while 451
    // gives 2. A scrap of 0.5 gives -1.
    EXPECT_EQ(PlayerEffectsView::LoopSizeFor(28.f, 28.f, 450.f), 0);
    EXPECT_EQ(PlayerEffectsView::LoopSizeFor(450.f, 28.f, 450.f), 1);
    EXPECT_EQ(PlayerEffectsView::LoopSizeFor(451.f, 28.f, 450.f), 2);
}

TEST(MatchClock, ShowsMinutesAndSeconds) {
    EXPECT_EQ(MatchTimerView::Format(65), "01:05");
    EXPECT_EQ(MatchTimerView::Format(0), "00:00");
    EXPECT_EQ(MatchTimerView::Format(600), "10:00");
}

TEST(MatchIntro, SharesTheOthersBetweenTheColumns) {
    using Entry = MatchIntroViewBase::IntroEntry;
    std::vector<Entry> others;
    for (int index = 0; index < 5; ++index) {
        others.push_back({.Name = std::to_string(index)});
    }
    std::vector<Entry> left{{.Name = "local", .IsLocal = true}};
    std::vector<Entry> right;
    // The others alternate, starting on the left even though the local player already stands
    // there. With four rows the left column has room for 0, 2 and 4.
    PaintBrawlMatchIntroView::Distribute(others, 4, left, right);
    const auto names = [](const std::vector<Entry>& column) {
        std::vector<std::string> found;
        for (const Entry& entry : column) {
            found.push_back(entry.Name);
        }
        return found;
    };
    EXPECT_EQ(names(left), (std::vector<std::string>{"local", "0", "2", "4"}));
    EXPECT_EQ(names(right), (std::vector<std::string>{"1", "3"}));

    // The free-for-all's three rows: six players stand three and three.
    left = {{.Name = "local", .IsLocal = true}};
    right.clear();
    // With three rows the left column is full after local, 0 and 2, so 4 goes to the right out of
    // turn.
    PaintBrawlMatchIntroView::Distribute(others, 3, left, right);
    EXPECT_EQ(names(left), (std::vector<std::string>{"local", "0", "2"}));
    EXPECT_EQ(names(right), (std::vector<std::string>{"1", "3", "4"}));

    std::vector<Entry> team{
        {.Name = "b", .SlotIndex = 2}, {.Name = "you", .IsLocal = true, .SlotIndex = 1}, {.Name = "a", .SlotIndex = 0}};
    MatchIntroView::SortColumn(team);
    // The others sort by slot, and the local player comes last in spite of slot 1, which lies
    // between theirs.
    EXPECT_EQ(names(team), (std::vector<std::string>{"a", "b", "you"}));
}

TEST(TeamWinBanner, TurnsTheWinnersEmblemByWhoWonAndWhoLooks) {
    struct Case {
        int Winner;
        bool LocalWon;
        bool Blue;
        bool Flipped;
    };
    // The colour follows the winner alone: team 0 is blue. The flip follows the viewer: the emblem
    // turns when the local player is in team 1, which is so when team 0 won without them or team 1
    // won with them.
    for (const Case test : {Case{0, true, true, false}, Case{0, false, true, true}, Case{1, true, false, true},
                            Case{1, false, false, false}}) {
        const auto look = TeamWinBannerView::LookOf(test.Winner, test.LocalWon);
        EXPECT_EQ(look.IsBlue, test.Blue) << test.Winner << " " << test.LocalWon;
        EXPECT_EQ(look.IsFlipped, test.Flipped) << test.Winner << " " << test.LocalWon;
    }
}

class TeamBadge : public EngineTest {};

// Follows one badge through its phases in order: hidden, growing, swaying with rays out, swaying
// with rays gone, hidden. Each check depends on the time run before it.
TEST_F(TeamBadge, LandsWithItsEffectsAndThenSwaysUntilHidden) {
    Node& root = Node::Create("Badge");
    Node& content = root.CreateChild("Content");
    Node& spin = content.CreateChild("Spin");
    const Handle<TeamBadge3DIconView> badge = root.Add<TeamBadge3DIconView>(TeamBadge3DIconView::Parts{
        .Content = content,
        .SpinRoot = spin,
        .TeamImage = Kit::Box(spin, Colors::White),
        .GlowImage = Kit::Box(content, Colors::White),
        .RaysImage = Kit::Box(content, Colors::White),
        .Blue = {.TeamSprite = "teams/blue"},
        .Red = {.TeamSprite = "teams/red"},
    });
    EXPECT_FALSE(content.ActiveSelf()) << "hidden until a team wins";
    badge->SetTeam(/*isBlue=*/false, /*isFlipped=*/true);
    EXPECT_EQ(badge->ShownSprite(), "teams/red");
    // The flip shows as a negative x scale on the team image alone, so the scale of the root stays
    // free for the intro.
    EXPECT_LT(badge->GetParts().TeamImage->Owner().LocalScale().x, 0.f);
    badge->PlayIntro(/*isWinner=*/true);
    EXPECT_TRUE(content.ActiveSelf());
    // Stops halfway to the landing, where the badge has begun to grow but must not sway yet.
    RunSeconds(TeamBadge3DIconView::IntroLandSeconds() * 0.5f);
    EXPECT_GT(root.LocalScale().x, 0.f) << "it grows";
    EXPECT_FALSE(badge->IsIdling());
    RunSeconds(1.f);
    EXPECT_TRUE(badge->IsIdling()) << "landed, it sways";
    EXPECT_NEAR(root.LocalScale().x, 1.f, 0.01f);
    EXPECT_GT(badge->GetParts().RaysImage->Owner().LocalScale().x, 0.5f) << "the rays are out";
    // Runs past the end of the effects, so the rays must have shrunk to almost nothing.
    RunSeconds(TeamBadge3DIconView::EffectsSeconds + 1.f);
    EXPECT_LT(badge->GetParts().RaysImage->Owner().LocalScale().x, 0.01f) << "and folded away again";
    badge->HideImmediate();
    EXPECT_FALSE(content.ActiveSelf());
    EXPECT_FALSE(badge->IsIdling());
}

/// Two bars over a team battle's first tick, with the teams' areas as a test sets them.
class TeamBars : public EngineTest {
protected:
    // The match members are built before this body runs, so the frame is ready to be stepped. The
    // theme is installed before the bars are made.
    TeamBars() {
        TeamColors::SetTheme(TeamBattleTheme::CreateDefault());
        std::vector<Handle<TeamBar>> bars;
        for (int team = 0; team < 2; ++team) {
            Node& root = Node::Create("Bar");
            Node& content = root.CreateChild("Content");
            bars.push_back(root.Add<TeamBar>(TeamBar::Parts{.Content = content,
                                                            .Fill = Kit::Box(content, Colors::White),
                                                            .Crown = content.CreateChild("Crown"),
                                                            .Glow = content.CreateChild("Glow"),
                                                            .Emblem = Kit::Box(content, Colors::White),
                                                            .Percent = Kit::Title(content)}));
        }
        _view = Node::Create("Bars").Add<TeamBarsView>(bars);
        _match.Step();
        _match.State.GetOrAddSingleton<Simulation::MatchTimer>();
    }
    // Clears the static theme, so that it does not reach the next test.
    ~TeamBars() override { TeamColors::ResetStatics(); }

    /// Shares of the arena, in percent.
    void Show(float team0, float team1) {
        Simulation::Frame& frame = _match.State;
        const Simulation::Fixed area = frame.Arena().Area();
        auto& scores = frame.GetOrAddSingleton<Simulation::TeamScores>();
        // Turns a percentage into an area, the unit of the scores: 20 becomes a fifth of the
        // arena.
        scores.TeamAreas[0] = area * Simulation::Fixed::FromFloat(team0) / 100;
        scores.TeamAreas[1] = area * Simulation::Fixed::FromFloat(team1) / 100;
        _view->Refresh(&frame, false);
    }

    const TeamBar& Bar(int team) const { return *_view->Bars()[static_cast<std::size_t>(team)]; }

private:
    // Must be declared before _match, which is constructed from it.
    Simulation::SampleMatch _sample{{.Mode = Simulation::MultiplayerGameMode::TeamBattle, .Bots = 6}};
    Simulation::SteppedMatch _match{_sample};
    Handle<TeamBarsView> _view;
};

TEST_F(TeamBars, CrownTheLeaderAndGlowNearTheWin) {
    // 65 percent wins.
    Show(20.f, 20.f);
    // On a tie exactly one bar wears the crown, that of team 0.
    EXPECT_TRUE(Bar(0).IsLeader());
    EXPECT_FALSE(Bar(1).IsLeader());
    // 55 is ten points short of the win and already glows. 33.99 must be cut to 33 rather than
    // rounded to 34.
    Show(33.99f, 55.f);
    EXPECT_TRUE(Bar(1).IsLeader());
    EXPECT_TRUE(Bar(1).IsGlowing());
    EXPECT_EQ(Bar(0).PercentText(), "33%");
    // Team 1 still leads, but 54.9 lies just below the glow's limit, so the glow has to go out
    // again.
    Show(20.f, 54.9f);
    EXPECT_FALSE(Bar(1).IsGlowing());
}

} // namespace
} // namespace Corvel
