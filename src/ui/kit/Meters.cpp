/*
 * Builds the widgets that show a value: bars, rings, pills and icon-and-text rows. Nearly all
 * their proportions are shares of one measure, a height, diameter or font size, so a widget scales
 * as a whole. The builders set the starting state and return the parts; the caller then changes
 * the fill, icon or label directly. The ground picks the colour of an empty track and the style of
 * some labels.
 */
#include "ui/kit/Meters.h"

#include "ui/kit/Containers.h"

#include <algorithm>

namespace Corvel::Kit {
namespace {

constexpr PlateStyle BarFillStyle{.radius = RoundedBox::Round, .lip = 0.f, .hasShadow = false};

/// Shares of a widget's height.
constexpr float BarRim = 0.09f;
constexpr float BarFont = 0.7f;
constexpr float RingThickness = 0.075f;
constexpr float RingFont = 0.36f;
constexpr float PillWidth = 3.5f;
constexpr float PillIcon = 1.16f;
constexpr float PillFont = 0.6f;

constexpr float ThinnestRing = 12.f;
constexpr float IconPerFontSize = 1.25f;

Color TrackColor(Ground ground) {
    return ground == Ground::Panel ? Theme::Groove : Theme::Glass;
}

Widget<Label> TextOn(Node& parent, Ground ground, const Caption& caption, float size) {
    return (ground == Ground::Panel ? Text(parent, caption, size) : Title(parent, caption, size)).Named("Label");
}

} // namespace

MeterWidget Bar(Node& parent, const Tone& tone, Ground ground, float height) {
    const auto track = Box(parent, TrackColor(ground), RoundedBox::Round).Named("Bar").Height(height);
    // At the default height of 60 the fill lies 5.4 inside the track, and the label below has a
    // font size of 42 and 30 units free on both sides, clear of the round ends.
    const auto fill = Make<Plate>(track, "Fill", tone, BarFillStyle).Fill(height * BarRim);
    fill->SetFillMethod(FillMethod::FromLeft);
    fill->SetFillAmount(0.f);
    const auto label = Title(track, {}, height * BarFont).Named("Label").Fill(Insets::Sides(height * 0.5f, 0.f));
    return {{*track, track.GetPlacement()}, Widget<Image>(*fill), label};
}

MeterWidget Ring(Node& parent, float diameter, const Tone& tone, Ground ground) {
    // The share gives way to the minimum below a diameter of 160: a ring of 200 is 15 thick, while
    // one of 100 would be 7.5 and gets 12.
    const float thickness = std::max(diameter * RingThickness, ThinnestRing);
    auto track = Make<Image>(parent, "Ring").Size(diameter).Tint(TrackColor(ground));
    track->SetBox(RoundedBox::Border(RoundedBox::Round, thickness));
    const auto fill = Frame(track, tone.face, RoundedBox::Round, thickness).Named("Fill");
    fill->SetFillMethod(FillMethod::Clockwise);
    fill->SetFillAmount(0.f);
    // The inset is the ring itself plus as much again as a gap. A ring of 200 leaves 200 - 4 * 15
    // = 140 for the label.
    const auto label = TextOn(track, ground, {}, diameter * RingFont).Fill(thickness * 2.f);
    return {{*track, track.GetPlacement()}, fill, label};
}

PillWidget Pill(Node& parent, std::string_view art, const Caption& caption, float height) {
    const auto pill = Box(parent, Theme::Glass, RoundedBox::Round).Named("Pill").Size(height * PillWidth, height);
    const auto icon = Icon(pill, art, height * PillIcon).On(Anchor::Left, height * 0.4f);
    const auto label = Text(pill, caption, height * PillFont).Named("Label").Tint(Colors::White);
    // At a height of 76 the pill is 266 wide and the icon, at about 88, is taller than the pill.
    // The label starts at 79.8 and ends 26.6 before the right end, which leaves it 159.6.
    label.GetRect().Stretch({.left = height * 1.05f, .right = height * 0.35f});
    return {{*pill, pill.GetPlacement()}, icon, label};
}

AmountWidget Amount(Node& parent, std::string_view art, const Caption& caption, float size, Ground ground) {
    const auto row = Row(parent, size * 0.2f).Named("Amount");
    const auto icon = Icon(row, art, size * IconPerFontSize);
    // The label is made after the icon, and the row lays its children out in that order.
    return {{row.GetRect(), row.GetPlacement()}, icon, TextOn(row, ground, caption, size)};
}

} // namespace Corvel::Kit
