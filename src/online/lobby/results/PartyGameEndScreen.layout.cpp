/*
 * Builds the node trees of the podium, the results row and the whole screen, and stores in each
 * component the handles its other methods work on. The constants form one vertical budget: the
 * podiums' height sets where the list starts, and what remains above the button is shared among
 * six rows. Changing a step or character height therefore changes the row height too.
 */
#include "online/lobby/results/PartyGameEndScreen.h"

#include "engine/scene/Template.h"
#include "online/lobby/PlayerAvatar.h"
#include "online/lobby/results/GameEndPodium.h"
#include "online/lobby/results/GameResultsCell.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Sizes.h"
#include "ui/kit/parts/Plate.h"
#include "utils/timeline/TweenAnimation.h"
#include "utils/timeline/ValueTweens.h"

#include <algorithm>
#include <array>

namespace Corvel {

using namespace Kit;

namespace {

// The podium's number and name are lifted one above this, and the list with its button two above.
constexpr int CharacterOrder = UISortingOrder::Screens + 1;
constexpr float CharacterHeight = 200.f;
constexpr float ModelHeight = 2.f;
constexpr float LeanDegrees = -10.f;
constexpr float StepWidth = 280.f;
constexpr float RiseSeconds = 0.35f;
constexpr float ToastSeconds = 0.5f;
// The values are shares of the way from scale 1 to 1.25: 1 gives 1.25, -0.55 gives about 0.86 and
// 0.3 gives 1.075. The last key must be 0, or the box would not come to rest at its own size.
constexpr std::array ToastSwings{Keyframe{0.f, 0.f},    Keyframe{0.15f, 1.f},    Keyframe{0.35f, -0.55f},
                                 Keyframe{0.55f, 0.3f}, Keyframe{0.75f, -0.12f}, Keyframe{1.f, 0.f}};
/// First place in the middle, highest; second on its left, third on its right.
constexpr float StepHeights[] = {240.f, 190.f, 155.f};
// Steps 280 wide at -300, 0 and 300 leave gaps of 20 and span 880 of the stage's 1080.
constexpr float StepX[] = {0.f, -StepWidth - 20.f, StepWidth + 20.f};
constexpr Tone StepTones[] = {Tones::Reward, Tones::Neutral, Tones::Pink};
constexpr float StageTop = 220.f;
/// The first place's podium: its step, its character and the name above it.
constexpr float TallestPodium = StepHeights[0] + CharacterHeight + 90.f;
// 220 + (240 + 200 + 90) + 14 = 764.
constexpr float ListTop = StageTop + TallestPodium + 14.f;
constexpr float ContinueBottom = 60.f;
/// A large button's height with its lip and shadow, and a gap, so that no row scrolls under it.
constexpr float ContinueClearance = Sizes::LargeButtonHeight + 24.f;
constexpr float ListGap = 12.f;
constexpr float ListPaddingY = 16.f;
/// A full party's six rows stand between the podiums and Continue at once, the winner's at the top.
constexpr float RowHeight =
    (Theme::ScreenHeight - ListTop - ContinueBottom - ContinueClearance - 2.f * ListPaddingY - 5.f * ListGap) / 6.f;
// At 120 the insets leave 120 - 2 * 14 = 92, just enough for the 90 high medal, kills and points
// boxes.
static_assert(RowHeight >= 120.f, "a row holds its avatar, its name and its share");
constexpr float RowInsetY = 14.f;
constexpr float AvatarSide = 110.f;

} // namespace

Ref<GameEndPodium> GameEndPodium::Build(Node& parent, int place, int sortingOrder, bool showsPlace) {
    Draft root(parent, "Podium" + std::to_string(place));
    // Only the height and tone are clamped: place 5 gets the third step's look but still shows a
    // 5.
    const std::size_t index = static_cast<std::size_t>(std::clamp(place, 1, 3) - 1);
    const float height = StepHeights[index];
    auto& podium = Place(*root).Size(StepWidth, height + CharacterHeight + 90.f).Add<GameEndPodium>();
    podium._sortingOrder = sortingOrder;
    const auto step = Group(root, "Step").Size(StepWidth, height).At(Anchor::Bottom, 0.f, 0.f);
    // With the pivot at the bottom centre, scaling the height from 0 lifts the top while the foot
    // stays on the ground.
    step.GetRect().SetPivot({0.5f, 0.f});
    podium._step = step.GetNode();
    auto& rise = root->Add<TweenAnimation>(TimelineOptions{.ignoreTimeScale = true});
    // Only what hangs under the step scales with it, meaning its face and number. The shadow,
    // character and name belong to the root, which is why Hide shrinks the shadow by itself.
    // OutBack overshoots full height a little before settling.
    rise.Add(TweenLocalScale(step.GetNode(), {1.f, 0.f, 1.f}, Vector3{1.f},
                             {.duration = RiseSeconds, .ease = Ease::OutBack}));
    podium._scaleUpAnimation = rise;
    podium._stepFace = Card(step, StepTones[index]).Fill();
    if (showsPlace) {
        // In front of the character, whose feet may reach over the step.
        Title(step, Literal(std::to_string(place)), 90.f)
            .Size(StepWidth, 100.f)
            .At(Anchor::Bottom, 0.f, 8.f)
            .Lift(sortingOrder + 1);
    }
    podium._shadow = GroundShadow(root, StepWidth * 0.7f).On(Anchor::Bottom, 0.f, height);
    // The character stands at the back of the step's top, so that the step's number shows below it.
    const auto stand = Group(root, "Stand").Size(0.f).On(Anchor::Bottom, 0.f, height - 10.f);
    Node& holder = stand.GetNode().CreateChild("Character");
    holder.SetLocalPosition({0.f, 0.f, -CharacterHeight});
    // 200 / 2 = 100, so a model two units tall stands 200 high. Scaling the holder sizes whichever
    // character is loaded into it.
    holder.SetLocalScale(Vector3(CharacterHeight / ModelHeight));
    holder.SetLocalRotation(AngleAxis(LeanDegrees, Axis::Right));
    podium._characterContainer = holder;
    podium._playerName =
        Title(root, {}, 44.f).Size(StepWidth + 40.f, 70.f).At(Anchor::Top, 0.f, 0.f).Lift(sortingOrder + 1);
    return root.Wake(podium);
}

Ref<GameResultsCell> GameResultsCell::Build(Node& parent, float height) {
    const auto card = Card(parent).Height(height).Named("Result");
    auto& cell = card.Add<GameResultsCell>();
    cell._background = card.GetNode().Get<Plate>();
    cell._outline = Frame(card, Tones::Reward.face, Theme::Corner, 8.f).Fill(-4.f).Named("Outline").GetNode();
    const auto row = Row(card, 18.f).Fill(Insets::Sides(24.f, RowInsetY));
    const auto rank = Group(row, "Rank").Size(90.f);
    cell._rank = rank.GetNode();
    cell._placeLabel = Text(rank, {}, 54.f).Fill();
    cell._medal = Icon(rank, {}, 90.f).On(Anchor::Center);
    // The default height of 150 leaves 122 and keeps the full 110; a row of 120 leaves 92, and the
    // avatar shrinks to that. Full size needs a row of at least 138.
    const float avatarSide = std::min(AvatarSide, height - 2.f * RowInsetY);
    const auto avatarRoot = Group(row, "AvatarRoot").Size(avatarSide);
    cell._avatar = PlayerAvatar::Build(avatarRoot, avatarSide);
    Kit::Place(cell._avatar->Owner()).On(Anchor::Center);
    // The name and share take the width that the fixed parts leave: 90 + 110 + 130 + 170, four
    // gaps of 18 and two sides of 24 use up 620 with a full-size avatar.
    const auto words = Column(row, 0.f).Grow().Tall();
    cell._playerName = Text(words, {}, 46.f).Align(Anchor::Left).Wide().Grow().Named("Name");
    cell._result = Note(words).Align(Anchor::Left).Wide().Grow().Named("Score");
    const auto kills = Box(row, Theme::Tray, 30.f).Size(130.f, 90.f).Named("Kills");
    cell._killCountBack = kills;
    Icon(kills, "skull", 50.f).At(Anchor::Left, 12.f, 0.f);
    // The text starts where the icon ends, 12 + 50.
    cell._killCountLabel = Text(kills, {}, 44.f).Fill({.left = 62.f});
    const auto points = Box(row, Theme::Tray, 30.f).Size(170.f, 90.f).Named("Points");
    cell._pointsBack = points;
    cell._toast = points.GetNode();
    // The player's own trophies pop up: a quarter larger at once, then a few smaller swings back to rest.
    auto& pop = card.Add<TweenAnimation>(TimelineOptions{.ignoreTimeScale = true});
    // The animation belongs to the card but scales the whole points box, so icon and number swell
    // together. It waits here until SetHighlighted plays it.
    pop.Add(TweenLocalScale(
        points.GetNode(), Vector3{1.f}, Vector3{1.25f},
        {.duration = ToastSeconds, .curve = AnimationCurve::Smooth({ToastSwings.begin(), ToastSwings.end()})}));
    cell._toastAnimation = pop;
    cell._rewardIcons.push_back(Icon(points, "trophy", 56.f).At(Anchor::Left, 12.f, 0.f));
    cell._points = Text(points, {}, 44.f).Fill({.left = 70.f});
    return cell;
}

Ref<PartyGameEndScreen> PartyGameEndScreen::Build(Node& parent) {
    Draft root(parent, "PartyGameEnd");
    Place(*root).Fill();
    auto& view = root->Add<PartyGameEndScreen>();
    Node& content = view.CreateContent(UITransitions::Fade());
    Sea(content);
    Ribbon(content, "Multiplayer/pa_results_title").Width(720.f).At(Anchor::Top, 0.f, 60.f);
    const auto stage = Group(content, "Podiums").Size(1080.f, ListTop - StageTop).At(Anchor::Top, 0.f, StageTop);
    for (int place = 1; place <= 3; ++place) {
        const auto podium = GameEndPodium::Build(stage, place, CharacterOrder);
        Place(podium->Owner()).At(Anchor::Bottom, StepX[place - 1], 0.f);
        // Stored at place - 1, the same index FillPodiums uses for the leaderboard, so the winner
        // lands on the middle step.
        view._podiums[static_cast<std::size_t>(place - 1)] = podium;
    }
    // The rows keep to a phone's width in the middle of a wider window.
    const auto front = Group(content, "Front").Fill().Width(Theme::ScreenWidth).Lift(CharacterOrder + 2);
    // The list starts exactly where the stage ends, and its bottom inset keeps it clear of the
    // Continue button.
    const auto list = Kit::List(front, ListGap, Insets::Sides(Theme::Margin, ListPaddingY))
                          .Fill({.bottom = ContinueBottom + ContinueClearance, .top = ListTop});
    view._scroller = list;
    // Both the list's cell size and the rows built for it use this value, so the two agree.
    view._rowHeight = RowHeight;
    const auto close = TextButton(front, "Continue", "Multiplayer/pa_continue", Tones::Go, ButtonSize::Large);
    Place(close.GetNode()).Width(640.f).At(Anchor::Bottom, 0.f, ContinueBottom);
    PressOnEnter(close.GetNode());
    view._closeButton = close;
    // The scroller, podiums and button must be in place before the screen is enabled and opened,
    // as OnEnable and OnOpen use them unchecked.
    return root.Wake(view);
}

} // namespace Corvel
