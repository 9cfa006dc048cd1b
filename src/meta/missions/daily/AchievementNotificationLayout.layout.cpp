/*
 * Builds the node tree of the achievement banner and fills in the handles that SetVisible and
 * PlayUpgrade animate. The card holds a row with the icon well on the left and, beside it, the
 * text above the badge, gauge and checkmark. The tree starts hidden, and SetVisible turns it on.
 */
#include "meta/missions/daily/AchievementNotificationLayout.h"

#include "engine/canvas/RectTransform.h"
#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float IconSize = 150.f;
constexpr float RankSize = 84.f;
constexpr float FlareWidth = 120.f;

} // namespace

Ref<AchievementNotificationLayout> AchievementNotificationLayout::Build(Node& parent) {
    auto root = Group(parent, "Achievement").Fill().Clip();
    auto& layout = root.Add<AchievementNotificationLayout>();
    const auto background = Card(root).Fill();
    layout._background = background;
    // The whole card is the tap target; SetVisible puts the request's action on this button.
    layout._backgroundButton = AsButton(background)->Owner().GetOrAdd<UIButtonView>();
    // The faintness sits on the group, not on the star, because SetVisible sets the star to opaque
    // white and would wipe out an alpha kept in its colour.
    const auto pattern = FadeGroup(background, "Pattern").Fill();
    pattern->SetAlpha(0.3f);
    layout._backgroundPattern = Icon(pattern, "star", 240.f).At(Anchor::Right, -20.f, 0.f);

    const auto row =
        Row(background, 24.f).Fill({.left = 26.f, .bottom = 20.f, .right = 26.f, .top = 20.f}).Align(Anchor::Left);
    const auto well = Disc(row, Theme::Tray, IconSize);
    layout._icon = Icon(well, {}, 110.f).On(Anchor::Center);

    const auto details = Column(row, 12.f).Grow().Align(Anchor::Left);
    layout._description = Text(details, {}, 44.f).Align(Anchor::Left);
    const auto gaugeRow = Row(details, 18.f).Align(Anchor::Left);
    const auto rank = Group(gaugeRow, "Rank").Size(RankSize);
    layout._rankBackground = Disc(rank, Colors::White, RankSize).On(Anchor::Center);
    // 84 less 16 is 68, which leaves a ring of 8 for the outer disc's colour.
    layout._rankInner = Disc(rank, Colors::White, RankSize - 16.f).On(Anchor::Center);
    layout._tierLabel = Title(rank, {}, 46.f).On(Anchor::Center);

    const auto track =
        Box(gaugeRow, Theme::Groove, 18.f).Named("Gauge").Size(layout.GaugeFullWidth, layout.GaugeFullHeight);
    // Anchored at the left of the track, since the animation changes only the width and the bar
    // should grow to the right. Both sizes come from the layout's own fields, which WidthForFill
    // uses too.
    const auto fill = Box(track, Tones::Go.face, 18.f)
                          .Named("Fill")
                          .Size(layout.GaugeFullWidth, layout.GaugeFullHeight)
                          .At(Anchor::Left);
    layout._gaugeFill = fill.GetRect();
    layout._neutralInline = Frame(background, Colors::White, Theme::Corner, 10.f).Named("Inline").Fill();
    layout._checkmark = Symbol(gaugeRow, "check", 64.f).Tint(Tones::Go.face);

    // Added last and directly to the root, so it passes over the card. The root's clip cuts off
    // what lies beyond the banner's edges.
    const auto flare =
        Box(root, Colors::White.WithAlpha(0.45f), 0.f).Named("Flare").Size(FlareWidth, 400.f).On(Anchor::Center);
    flare.GetNode().SetLocalEulerAngles({0.f, 0.f, -20.f});
    layout._flare = flare.GetRect();
    root.Hidden();
    return layout;
}

} // namespace Corvel
