#include "meta/levelend/LevelEndScreenView.h"

#include "engine/scene/Template.h"
#include "gameplay/hud/milestones/GameplayMilestonesMultiplierButtonView.h"
#include "meta/home/AutoStartButtonView.h"
#include "meta/levelend/Celebration.h"
#include "meta/levelend/LevelEndPrizesView.h"
#include "meta/levelend/RewardMultiplierView.h"
#include "meta/levelend/country/CountryView.h"
#include "meta/missions/weekly/MissionsLevelEndView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/layout/BannerFitters.h"
#include "ui/motion/Rotators.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr int CharacterOrder = UISortingOrder::Screens + 1;
/// The pivot of what the view raises from the bottom edge.
constexpr Vector2 BottomMiddle{0.5f, 0.f};
/// A full turn in 24 seconds.
constexpr float RaysDegreesPerSecond = 15.f;
/// Under the island.
constexpr float MissionsBottom = 500.f;

Widget<Label> Statistic(Node& row, std::string name, std::string_view art, const Caption& caption) {
    const auto tile = Box(row, Theme::Glass, Theme::Corner).Named(std::move(name)).Size(300.f, 132.f);
    Icon(tile, art, 84.f).At(Anchor::Left, 20.f);
    Title(tile, caption, 36.f).Size(180.f, 46.f).At(Anchor::TopRight, 12.f, 10.f).Tint(Theme::Gold);
    return Title(tile, {}, 62.f).Size(180.f, 74.f).At(Anchor::BottomRight, 12.f, 8.f);
}

} // namespace

Ref<LevelEndScreenView> LevelEndScreenView::Build(Node& parent) {
    Draft root(parent, "LevelEnd");
    auto& view = root->Add<LevelEndScreenView>();
    Node& content = view.CreateContent(UITransitions::Fade());
    Sea(content);
    // All but the sea keeps clear of the advertisement banner while one shows.
    const auto body = Group(content, "Body").Fill();
    body.Add<BannerHeightAdjuster>();
    // In a window wider than the layout, the island and the rewards keep to a column of its width in the middle,
    // while a tap anywhere still counts.
    const auto column = [&body](std::string name) { return Page(body, std::move(name)); };
    const auto stage = column("Middle");
    view.BuildIsland(stage);
    view.BuildHeading(stage);
    // The weekly missions completed in the match fill it, where the prizes come later.
    view._missions = MissionsLevelEndView::Build(stage);
    Place(view._missions->Owner()).At(Anchor::Bottom, 0.f, MissionsBottom);
    view.BuildTapAreas(body);
    const auto controls = column("Controls");
    view.BuildRewards(controls);
    view._autoStart = AutoStartButtonView::Build(controls);
    Place(view._autoStart->Owner()).At(Anchor::Bottom).GetRect().SetPivot(BottomMiddle);
    view._confetti = Celebration::BuildConfetti(Group(content, "Foreground").Lift(CharacterOrder + 1));
    return root.Wake(view);
}

void LevelEndScreenView::BuildHeading(Node& parent) {
    _title = Title(parent, {}, Theme::DisplayText).Size(960.f, 130.f).At(Anchor::Top, 0.f, 150.f).Named("Name");
    const auto bar = Bar(parent, Tones::Danger, Ground::Color, 76.f).Width(700.f).At(Anchor::Top, 0.f, 292.f);
    _barFill = *bar.fill.GetNode().Get<Plate>();
    _percent = bar.label;

    const auto row = Row(parent).At(Anchor::Top, 0.f, 404.f);
    _painted = Statistic(row, "Painted", "brush", "LevelEnd/Painted");
    _kills = Statistic(row, "Kills", "skull", "LevelEnd/Kills");
    _best = Statistic(row, "Best", "trophy", "LevelEnd/Best");
}

void LevelEndScreenView::BuildIsland(Node& parent) {
    const auto stage = Group(parent, "Stage").Fill({.left = 50.f, .right = 50.f, .top = StageTop});
    _stage = stage;
    const auto rays = Icon(stage, "particles/rays", 1150.f).On(Anchor::Center).Tint(Theme::Gold.WithAlpha(0.6f));
    // They turn while they show, the same whether or not the match's time runs slow.
    rays.Add<RotateView>(RaysDegreesPerSecond, Axis::Forward);
    _rays = rays;
    _countryView = CountryView::Build(stage, CharacterOrder, 280.f);

    const auto front = Group(stage, "Front").Lift(CharacterOrder + 1);
    _gain = Title(front, {}, 104.f)
                .Size(420.f, 140.f)
                .On(Anchor::TopLeft, 180.f, -30.f)
                .Tint(Theme::Gold)
                .Tilt(6.f)
                .Named("Gain");
    // It stands over the island's far side from the flag, and the island keeps its sides.
    RectTransform::Of(_gain->Owner()).SetKeepsLeftToRight(true);
    const auto stamp = Ribbon(front, {}, Tones::Reward).Size(680.f, 140.f).On(Anchor::Bottom, 0.f, 120.f).Tilt(3.f);
    _stamp = stamp;
    _stampText = stamp.label;
    const auto overfill = Pill(front, "coin", {}, 84.f).Width(620.f).On(Anchor::Bottom, 0.f, -10.f).Named("Overfill");
    _overfill = overfill;
    _overfillText = overfill.label;
    _gainAt = RectTransform::Of(_gain->Owner()).AnchoredPosition();
    _stampAt = RectTransform::Of(*_stamp).AnchoredPosition();
    _overfillAt = RectTransform::Of(*_overfill).AnchoredPosition();
}

void LevelEndScreenView::BuildRewards(Node& parent) {
    const auto rewards = Group(parent, "Rewards").Dock(Anchor::Bottom, 700.f, 0.f, Theme::Margin);
    rewards.GetRect().SetPivot(BottomMiddle);
    _rewards = rewards;
    _prizes = LevelEndPrizesView::Build(Group(rewards, "Cards").Dock(Anchor::Top, 260.f));

    const auto choices = Group(rewards, "Choices").Dock(Anchor::Bottom, 420.f);
    _choices = choices;
    const auto buttons = Row(choices).Dock(Anchor::Bottom, 170.f, 60.f, 40.f);
    const auto video = GameplayMilestonesMultiplierButtonView::Build(buttons);
    Place(video->Owner()).Grow();
    const auto claim = TextButton(buttons, "Claim", "LevelEnd/Claim").Grow();
    // The way on, as the tap areas are before and after the choice.
    PressOnEnter(claim);
    PressOnEscape(claim);
    _claimButton = claim;
    _multiplier = RewardMultiplierView::Build(Group(choices, "Bar").Dock(Anchor::Top, 100.f, 10.f, 80.f), *video);
}

} // namespace Corvel
