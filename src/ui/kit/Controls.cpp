/*
 * Assembles the interactive controls from plates, boxes and groups, and wires the moving parts
 * into the component that drives them. Toggles share one path: AsToggle puts the Toggle and its
 * ToggleLook on a node, OnLayer adds what shows in the on state, and the builder hangs its own
 * parts on these. AsToggle has to come first, since the other helpers fetch the look from the node
 * without a check. The slider, the field and the joystick are handed references to graphics built
 * here.
 */
#include "ui/kit/Controls.h"

#include "engine/canvas/CanvasGroup.h"
#include "ui/behaviours/UiInputFieldView.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Containers.h"
#include "ui/kit/parts/ToggleLook.h"

namespace Corvel::Kit {
namespace {

constexpr PlateStyle KnobStyle{.radius = RoundedBox::Round, .lip = 6.f, .hasGloss = false, .hasShadow = false};
constexpr PlateStyle RaisedStyle{.radius = Theme::SmallCorner, .lip = 8.f, .hasShadow = false};

constexpr float SwitchWidth = 168.f;
constexpr float SwitchHeight = 92.f;
constexpr float SwitchRim = 9.f;
constexpr float CheckboxSize = 88.f;
constexpr float TabsHeight = 124.f;
constexpr float TabsRim = 9.f;
constexpr float SliderKnob = 80.f;
constexpr float SliderThickness = 40.f;
constexpr float FieldHeight = 120.f;
constexpr float StickKnob = 130.f;

Widget<Toggle> AsToggle(const Placement& placement) {
    Node& node = placement.GetRect().Owner();
    auto& toggle = node.Add<Toggle>();
    node.Add<ToggleLook>(toggle);
    MakePressable(toggle);
    return {toggle, placement};
}

/// A switch or a box that cannot be changed now fades, where it would look like one that is merely off.
void DimWhenLocked(const Widget<Toggle>& toggle) {
    Node& node = toggle.GetNode();
    node.Get<ToggleLook>()->DimWhenLocked(node.Add<CanvasGroup>());
}

/// A layer over the toggle that shows while it is on.
Node& OnLayer(const Widget<Toggle>& toggle) {
    const auto layer = FadeGroup(toggle, "On");
    // A new toggle starts with its layer hidden; from then on the look decides when it shows.
    layer->SetAlpha(0.f);
    toggle.GetNode().Get<ToggleLook>()->ShowWhenOn(*layer);
    return layer;
}

} // namespace

Widget<Toggle> Switch(Node& parent, std::string name) {
    auto track = Box(parent, Tones::Locked.face, RoundedBox::Round).Named(std::move(name));
    const auto toggle = AsToggle(track.Size(SwitchWidth, SwitchHeight).GetPlacement());
    // One unit larger than the track on all sides, so that the track's colour does not show round
    // the edge of the on state.
    Box(OnLayer(toggle), Tones::Go.face, RoundedBox::Round).Fill(-1.f);
    const auto knob = Make<Plate>(toggle, "Knob", Tones::Paper, KnobStyle).Size(SwitchHeight - SwitchRim * 2.f);
    // The distance is (168 - 92) / 2 = 38 from the middle of the track. The knob is 92 - 2 * 9 =
    // 74 wide, so at 38 its edge is 84 - 38 - 37 = 9 from the end, the same rim as above and below
    // it.
    toggle.GetNode().Get<ToggleLook>()->Slide(knob.GetRect(), (SwitchWidth - SwitchHeight) * 0.5f);
    DimWhenLocked(toggle);
    return toggle;
}

Widget<Toggle> Checkbox(Node& parent, std::string name) {
    const auto toggle = AsToggle(Box(parent, Theme::Groove).Named(std::move(name)).Size(CheckboxSize).GetPlacement());
    const auto plate = Make<Plate>(OnLayer(toggle), "Plate", Tones::Go, RaisedStyle).Fill(-1.f);
    // Half the lip, 4 units, lifts the mark to the middle of the face that lies above the lip.
    Symbol(plate, "check", CheckboxSize * 0.6f).On(Anchor::Center, 0.f, RaisedStyle.lip * 0.5f);
    DimWhenLocked(toggle);
    return toggle;
}

Widget<ToggleGroup> Tabs(Node& parent, Ground ground) {
    const Color color = ground == Ground::Panel ? Theme::Groove : Theme::Glass;
    // The outer radius is a tab's radius plus the rim, so both curves share a centre and the gap
    // of 9 stays even round the corners.
    const auto strip = Box(parent, color, RaisedStyle.radius + TabsRim).Named("Tabs").Height(TabsHeight);
    AsRow(strip, TabsRim, Insets::All(TabsRim));
    return {strip.Add<ToggleGroup>(), strip.GetPlacement()};
}

TabWidget Tab(const Widget<ToggleGroup>& tabs, std::string name, const Caption& caption, const Tone& tone) {
    // Asked before the new tab is added: afterwards the strip has a child in any case, and no tab
    // would start selected.
    const bool isFirst = tabs.GetNode().Children().empty();
    const auto toggle = AsToggle(Group(tabs, std::move(name)).Grow().Tall().GetPlacement());
    toggle->SetGroup(*tabs);
    toggle->SetOnWithoutNotify(isFirst);
    Make<Plate>(OnLayer(toggle), "Plate", tone, RaisedStyle).Fill();
    const auto label = Title(toggle, caption, 46.f).Named("Label").Fill({18.f, RaisedStyle.lip * 0.5f, 18.f, 0.f});
    return {{*toggle, toggle.GetPlacement()}, label};
}

Widget<Slider> SliderBar(Node& parent, std::string name, const Tone& tone) {
    const auto area = Group(parent, std::move(name)).Height(Theme::TouchTarget);
    auto& slider = area.Add<Slider>();
    // This graphic draws nothing but spans the area, so the slider can be pressed over the full
    // touch height and not just on its 40 units of bar.
    slider.SetTargetGraphic(area.Add<NonDrawingGraphic>());
    // Half a knob, 40 units, is kept free at both ends, so the knob's centre can reach the ends of
    // the track while the knob stays inside the area.
    const auto track = Group(area, "Track").Fill(Insets::Sides(SliderKnob * 0.5f, 0.f));
    slider.SetFill(*Bar(track, tone, Ground::Panel, SliderThickness).fill);
    slider.SetKnob(Make<Plate>(track, "Knob", tone, KnobStyle).Size(SliderKnob).GetRect());
    return {slider, area.GetPlacement()};
}

Widget<TextInput> TextField(Node& parent, std::string name, const Caption& placeholder) {
    const auto field = Box(parent, Theme::Tray, Theme::SmallCorner).Named(std::move(name)).Height(FieldHeight);
    Frame(field, Theme::Groove, Theme::SmallCorner, 5.f);
    const auto window = Group(field, "Window").Fill(Insets::Sides(Theme::Gap, 0.f)).Clip();
    // The window clips at its edges. The 8 units on both sides leave room for the caret, 5 wide,
    // when it stands at the very start or end of the text.
    const Insets caretRoom = Insets::Sides(8.f, 0.f);
    const auto hint = Text(window, placeholder).Named("Placeholder").Align(Anchor::Left).Fill(caretRoom);
    hint->SetColor(Tones::Locked.face);
    // The same insets and alignment as the hint, so typed text begins where the hint stood.
    const auto label = Text(window).Align(Anchor::Left).Fill(caretRoom);
    label->SetAutoSize(0.f, Theme::BodyText);
    const auto caret = Box(label, Tones::Neutral.face, RoundedBox::Round).Named("Caret").Size(5.f, 60.f);

    auto& input = field.Add<TextInput>(*label, caret.GetRect());
    input.SetPlaceholder(*hint);
    input.SetTargetGraphic(*field);
    field.Add<UiInputFieldView>();
    return {input, field.GetPlacement()};
}

Widget<Joystick> Stick(Node& parent) {
    const auto area = Blocker(parent, "Joystick");
    // The base's radius is the joystick's radius plus a quarter of the knob, 32.5. A knob whose
    // centre is a full radius out therefore reaches 65 - 32.5 = 32.5 past the rim.
    const auto base = Disc(area, Theme::Ink.WithAlpha(0.14f), Joystick::DefaultRadius * 2.f + StickKnob * 0.5f);
    Frame(base, Colors::White.WithAlpha(0.6f), RoundedBox::Round, 7.f);
    const auto knob = Make<Plate>(base, "Knob", Tones::Paper, KnobStyle).Size(StickKnob);
    knob->SetAlpha(0.9f);
    auto& joystick = area.Add<Joystick>();
    joystick.SetLook(base.GetRect(), knob.GetRect());
    return Widget<Joystick>(joystick);
}

} // namespace Corvel::Kit
