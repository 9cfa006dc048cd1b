#include "ui/kit/Surfaces.h"

#include "engine/art/Art.h"
#include "engine/canvas/effects/OutlineEffect.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/render/Sprite.h"
#include "ui/animations/ScaleOnEnable.h"
#include "ui/animations/ShakeComponent.h"
#include "ui/kit/Containers.h"
#include "ui/kit/Sizes.h"
#include "ui/kit/parts/RowSigns.h"
#include "ui/motion/Rotators.h"

namespace Corvel::Kit {
namespace {

constexpr PlateStyle PanelStyle{.radius = Theme::LargeCorner, .lip = 20.f, .hasGloss = false};
constexpr PlateStyle CardStyle{.radius = 36.f, .lip = 10.f, .hasGloss = false, .hasShadow = false};
constexpr PlateStyle RibbonStyle{.radius = 40.f, .lip = 14.f};
constexpr PlateStyle FlatPill{.radius = RoundedBox::Round, .lip = 0.f, .hasGloss = false, .hasShadow = false};

/// Shares of a widget's size.
constexpr float SymbolOutline = 0.075f;
constexpr float GlowSoftness = 0.3f;
/// Of an edge glow's depth.
constexpr float EdgeGlowRoundness = 2.5f;
constexpr float ShadowSoftness = 0.05f;
constexpr float ShadowFlatness = 0.32f;

/// Two half turns, one a second: the sand runs down and the glass is turned.
constexpr float HourglassTurnSeconds = 2.f;
constexpr int HourglassSteps = 2;
constexpr float TagHeight = 58.f;
constexpr float BadgeSize = 58.f;
constexpr float BadgeOverhang = 16.f;
constexpr float BadgeRim = 5.f;

template <class T, class... Arguments>
Widget<T> Filling(Node& parent, std::string name, Arguments&&... arguments) {
    return Widget<T>(Group(parent, std::move(name)).Add<T>(std::forward<Arguments>(arguments)...));
}

Widget<Image> Shaped(Node& parent, std::string name, const Color& color, const RoundedBox& box) {
    auto image = Filling<Image>(parent, std::move(name)).Tint(color);
    image->SetBox(box);
    return image;
}

/// A pill of one height that is as wide as the text which the caller puts in it.
Widget<Plate> HuggingPill(Node& parent, std::string name, const Tone& tone, float height, float padding) {
    auto pill = Make<Plate>(parent, std::move(name), tone, FlatPill).Height(height).HugWidth();
    AsRow(pill, 0.f, Insets::Sides(padding, 0.f));
    return pill;
}

} // namespace

Widget<Image> Icon(Node& parent, std::string_view art, float size) {
    auto icon = Make<Image>(parent, "Icon").Size(size);
    icon->SetPreserveAspect(true);
    if (!art.empty()) {
        icon->SetSprite(Art::Get(art));
        TurnWithTheRow(icon.GetNode(), art);
    }
    return icon;
}

Widget<Image> Hourglass(Node& parent, float size) {
    auto hourglass = Icon(parent, "hourglass", size);
    auto& turn = hourglass.Add<RotateSplitView>();
    turn.FullRotationTime = HourglassTurnSeconds;
    turn.SplitCount = HourglassSteps;
    return hourglass;
}

Widget<Image> Symbol(Node& parent, std::string_view art, float size) {
    auto symbol = Icon(parent, art, size);
    symbol.Add<OutlineEffect>(Theme::Ink, size * SymbolOutline, Vector2{0.f, -size * SymbolOutline * 0.25f});
    return symbol;
}

Widget<RawImage> Picture(Node& parent) {
    return Filling<RawImage>(parent, "Picture");
}

Widget<Image> Box(Node& parent, const Color& color, float radius) {
    return Shaped(parent, "Box", color, RoundedBox::Corners(radius));
}

Widget<Image> Disc(Node& parent, const Color& color, float diameter) {
    return Box(parent, color, RoundedBox::Round).Named("Disc").Size(diameter);
}

Widget<Image> Frame(Node& parent, const Color& color, float radius, float width) {
    return Shaped(parent, "Frame", color, RoundedBox::Border(radius, width)).Fill();
}

Widget<Image> Glow(Node& parent, const Color& color, float diameter) {
    return Shaped(parent, "Glow", color, RoundedBox::Blurred(RoundedBox::Round, diameter * GlowSoftness))
        .Size(diameter);
}

Widget<Image> EdgeGlow(Node& parent, const Color& color, float depth) {
    // A soft border that starts a depth outside the parent: its outer fade falls beyond the edge, and its inner one
    // runs from the edge to the depth. Its corners are round enough that the light bends round the parent's corners
    // instead of meeting in a seam, and still nearly full in them.
    const float halfFade = depth * 0.5f;
    const float radius = depth * EdgeGlowRoundness;
    return Shaped(parent, "EdgeGlow", color, {radius, radius, depth + halfFade, halfFade}).Fill(-depth);
}

Widget<Image> GroundShadow(Node& parent, float width) {
    auto shadow =
        Shaped(parent, "Shadow", Theme::Shadow, RoundedBox::Blurred(RoundedBox::Round, width * ShadowSoftness));
    shadow.GetNode().SetLocalScale({1.f, ShadowFlatness, 1.f});
    return shadow.Size(width);
}

Widget<Image> Divider(Node& parent) {
    return Box(parent, Theme::Groove, RoundedBox::Round).Named("Divider").Height(5.f);
}

Widget<CenterFixedImage> Ornament(Node& parent) {
    // The jewel keeps its shape however long the bar grows.
    const Rect Jewel = Rect::FromMinMax({0.4125f, 0.f}, {0.5875f, 1.f});
    constexpr float Height = 48.f;
    auto ornament = Make<CenterFixedImage>(parent, "Ornament", Jewel).Height(Height);
    ornament->SetSprite(Art::Get("ornaments/divider"));
    return ornament;
}

Widget<Plate> Panel(Node& parent, const Tone& tone) {
    auto panel = Filling<Plate>(parent, "Panel", tone, PanelStyle);
    panel->SetRaycastTarget(true);
    return panel;
}

Widget<Plate> Card(Node& parent, const Tone& tone) {
    return Filling<Plate>(parent, "Card", tone, CardStyle);
}

Widget<Image> Tray(Node& parent) {
    return Box(parent, Theme::Tray, Theme::Corner).Named("Tray");
}

LabelledPlate Ribbon(Node& parent, const Caption& caption, const Tone& tone) {
    auto plate = Make<Plate>(parent, "Ribbon", tone, RibbonStyle).Size(Sizes::RibbonWidth, Sizes::RibbonHeight);
    const auto label = Title(plate, caption).Fill({Theme::Corner, RibbonStyle.lip, Theme::Corner, 0.f});
    return {{*plate, plate.GetPlacement()}, label};
}

LabelledPlate Tag(Node& parent, const Caption& caption, const Tone& tone) {
    const auto plate = HuggingPill(parent, "Tag", tone, TagHeight, Theme::Gap);
    return {{*plate, plate.GetPlacement()}, Title(plate, caption, Theme::SmallText)};
}

LabelledPlate Badge(Node& parent, const Caption& caption, const Tone& tone) {
    auto plate = HuggingPill(parent, "Badge", tone, BadgeSize, 16.f);
    plate.GetNode().GetOrAdd<LayoutElement>().SetMin(HorizontalAxis, BadgeSize);
    plate.At(Anchor::TopRight, -BadgeOverhang, -BadgeOverhang).HugWidth();
    Frame(plate, Colors::White, RoundedBox::Round, BadgeRim + 1.f).Fill(-1.f);
    // Now and then it wobbles, to draw the eye; and it pops in each time it appears, in real time so that a paused
    // game still shows it.
    plate.Add<BadgeComponent>();
    plate.Add<ScaleOnEnable>().ScaledTime = false;
    return {{*plate, plate.GetPlacement()}, Text(plate, caption, Theme::SmallText).Tint(Colors::White)};
}

Widget<Image> Dimmer(Node& parent) {
    auto dimmer = Make<Image>(parent, "Dimmer").Fill().Tint(Theme::Dimming);
    dimmer->SetRaycastTarget(true);
    return dimmer;
}

Widget<SeaBackdrop> Sea(Node& parent) {
    auto sea = Make<SeaBackdrop>(parent, "Sea").Fill();
    sea->SetRaycastTarget(true);
    return sea;
}

} // namespace Corvel::Kit
