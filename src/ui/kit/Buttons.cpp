/*
 * Builds buttons out of a plate, a content row, a picture and a label. BuildButton assembles the
 * nodes for both kinds: TextButton takes its measures from MetricsBySize, while SquareButton
 * derives them from one side length and hides the label. AsButton turns an existing node into a
 * button, and MakePressable gives a control its target graphic and press feedback. The keyboard
 * helpers add KeyShortcut or RingAround components to nodes that already exist.
 */
#include "ui/kit/Buttons.h"

#include "engine/art/Art.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "ui/kit/Containers.h"
#include "ui/kit/Sizes.h"
#include "ui/kit/parts/InputPrompt.h"
#include "ui/kit/parts/KeyShortcut.h"
#include "ui/kit/parts/KeyboardFocus.h"
#include "ui/kit/parts/LockedLook.h"
#include "ui/kit/parts/RowSigns.h"

namespace Corvel::Kit {
namespace {

struct ButtonMetrics {
    float width;
    float height;
    float fontSize;
    float iconSize;
    float padding;
    PlateStyle style;
};

// Indexed by the value of ButtonSize, so the rows must keep the order Small, Medium, Large.
constexpr std::array<ButtonMetrics, 3> MetricsBySize{{
    {260.f, Sizes::SmallButtonHeight, 46.f, 62.f, 22.f, {.radius = 32.f, .lip = 12.f}},
    {380.f, Sizes::MediumButtonHeight, 64.f, 92.f, 30.f, {.radius = 42.f, .lip = 14.f}},
    {580.f, Sizes::LargeButtonHeight, Theme::DisplayText, 120.f, 44.f, {.radius = 58.f, .lip = 16.f}},
}};

/// Shares of a square button's side.
constexpr float SquareCorner = 0.25f;
constexpr float SquareIcon = 0.7f;
constexpr float SquareSymbol = 0.52f;

constexpr UIButtonViewSettings PressSettings{.RaycastPadding = Insets::All(-8.f),
                                             .ScaleDuration = 0.09f,
                                             .ShrinkScale = 0.92f,
                                             .ReleaseScale = 1.06f,
                                             .AudioClip = "Tap",
                                             .AudioClipLocked = "Tap_Locked"};
constexpr Color LinkColor = Color::Hex(0xDDE3F7);

using PictureBuilder = Widget<Image> (*)(Node&, std::string_view, float);

// The icon starts hidden and the label empty, and the callers fill in what they need. The row's
// gap follows the icon: a small button's 62 gives 12.4.
PlateButton BuildButton(Node& parent, std::string name, const Tone& tone, const ButtonMetrics& metrics,
                        PictureBuilder buildPicture) {
    const auto plate = Make<Plate>(parent, std::move(name), tone, metrics.style).Size(metrics.width, metrics.height);
    const auto content = Group(plate, "Content").Fill({metrics.padding, metrics.style.lip, metrics.padding, 0.f});
    AsRow(content, metrics.iconSize * 0.2f);
    const auto icon = buildPicture(content, "", metrics.iconSize).Hidden();
    const auto label = Title(content, {}, metrics.fontSize).Named("Label");
    Button& button = *AsButton(plate);
    plate.Add<LockedLook>(button, *plate, content.Add<CanvasGroup>());
    return {{button, plate.GetPlacement()}, plate, content, icon, label};
}

// A side of 140 with SquareIcon gives a picture of 98 and a corner radius of 35. The lip stays 12
// whatever the side.
PlateButton SquareButton(Node& parent, std::string name, const Tone& tone, float side, float pictureShare,
                         PictureBuilder buildPicture) {
    const ButtonMetrics metrics{
        side, side, Theme::BodyText, side * pictureShare, 0.f, {.radius = side * SquareCorner, .lip = 12.f}};
    PlateButton button = BuildButton(parent, std::move(name), tone, metrics, buildPicture);
    // Built all the same, so `label` refers to a real widget on square buttons too.
    button.label.Hidden();
    return button;
}

} // namespace

// An empty `art` leaves the sprite as it is but still shows the icon.
PlateButton PlateButton::WithIcon(std::string_view art) {
    if (!art.empty()) {
        icon->SetSprite(Art::Get(art));
    }
    TurnWithTheRow(icon.GetNode(), art);
    icon.GetNode().SetActive(true);
    return *this;
}

PlateButton TextButton(Node& parent, std::string name, const Caption& caption, const Tone& tone, ButtonSize size) {
    PlateButton button =
        BuildButton(parent, std::move(name), tone, MetricsBySize[static_cast<std::size_t>(size)], Icon);
    caption.ShowOn(*button.label);
    return button;
}

PlateButton IconButton(Node& parent, std::string name, std::string_view art, const Tone& tone, float size) {
    return SquareButton(parent, std::move(name), tone, size, SquareIcon, Icon).WithIcon(art);
}

PlateButton SymbolButton(Node& parent, std::string name, std::string_view art, const Tone& tone, float size) {
    return SquareButton(parent, std::move(name), tone, size, SquareSymbol, Symbol).WithIcon(art);
}

PlateButton CloseButton(Node& parent) {
    auto button = SymbolButton(parent, "Close", "close", Tones::Danger).On(Anchor::TopRight, -26.f, -26.f);
    PressOnEscape(button);
    return button;
}

void PressOnEnter(Node& button) {
    button.Add<KeyShortcut>(Key::Enter);
}

// Can be called again for the same area: the existing RingAround gets the further words added.
void RingAroundWords(Node& area, Node& words) {
    const auto around = area.Get<RingAround>();
    (around ? *around : area.Add<RingAround>()).words.push_back(words);
    // Inactive labels are included, so one that is shown later has its prompt too. The check keeps
    // a second call from adding another InputPrompt to the same label.
    for (const Handle<Label>& label : words.GetAllInChildren<Label>(Search::IncludeInactive)) {
        if (!label->Owner().Get<InputPrompt>()) {
            label->Owner().Add<InputPrompt>();
        }
    }
}

// Each call adds another KeyShortcut. CloseButton and BackButton already call this, so their
// buttons need no second one.
void PressOnEscape(Node& button) {
    button.Add<KeyShortcut>(Key::Escape);
}

void PressOnEscapeWhenNothingElseDoes(Node& button) {
    button.Add<KeyShortcut>(Key::Escape, /*isFallback=*/true);
}

PlateButton BackButton(Node& parent) {
    auto button = SymbolButton(parent, "Back", "arrow-left").At(Anchor::TopLeft, Theme::Margin, Theme::Margin);
    PressOnEscape(button);
    return button;
}

WordsButton LinkButton(Node& parent, std::string name, const Caption& caption) {
    // The group is the press area, and its size is fixed, so a short caption is no harder to hit
    // than a long one.
    const auto area = Group(parent, std::move(name)).Size(560.f, Theme::TouchTarget);
    const auto label = Text(area, caption, 54.f).Named("Label").Tint(LinkColor);
    return {{*AsButton(area), area.GetPlacement()}, label};
}

// Adds a new Button each time, so call it once per node.
Widget<Button> AsButton(Node& node) {
    auto& button = node.Add<Button>();
    MakePressable(button);
    return Widget<Button>(button);
}

void MakePressable(Selectable& control) {
    Node& node = control.Owner();
    // A graphic that the control should use must be on the node before this call, or an undrawn
    // one is added and targeted instead.
    const auto graphic = node.Get<Graphic>();
    control.SetTargetGraphic(graphic ? *graphic : node.Add<NonDrawingGraphic>());
    node.Add<UIButtonView>(PressSettings);
}

} // namespace Corvel::Kit
