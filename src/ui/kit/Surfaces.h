#pragma once

#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "ui/effects/ShapedImages.h"
#include "ui/kit/Texts.h"
#include "ui/kit/parts/Plate.h"
#include "ui/kit/parts/SeaBackdrop.h"

#include <string_view>

// Pictures, and what other things stand on. Whatever takes no size here fills its parent until it is placed.
namespace Corvel::Kit {

/// A sprite of the baked art, unstretched. With an empty name it shows nothing until it is given a sprite.
Widget<Image> Icon(Node& parent, std::string_view art, float size = 96.f);
/// The hourglass of a countdown, which turns over every second.
Widget<Image> Hourglass(Node& parent, float size = 96.f);
/// One of the white signs, such as "close" or "play", with an ink outline to match a title.
Widget<Image> Symbol(Node& parent, std::string_view art, float size = 64.f);
/// Shows a texture, such as a camera's.
Widget<RawImage> Picture(Node& parent);

/// A flat rounded rectangle.
Widget<Image> Box(Node& parent, const Color& color, float radius = Theme::SmallCorner);
Widget<Image> Disc(Node& parent, const Color& color, float diameter);
/// Only the border of a rounded rectangle: the mark of what is selected.
Widget<Image> Frame(Node& parent, const Color& color, float radius = Theme::Corner, float width = 8.f);
/// A blurred disc: a light behind a reward.
Widget<Image> Glow(Node& parent, const Color& color, float diameter);
/// A light along the inside of its parent's edges, full at the edge and gone `depth` inside: a screen's vignette.
Widget<Image> EdgeGlow(Node& parent, const Color& color, float depth);
/// The flat oval under a figure.
Widget<Image> GroundShadow(Node& parent, float width);
/// A line across a column.
Widget<Image> Divider(Node& parent);
/// A divider with a jewel in its middle, between a popup's parts.
Widget<CenterFixedImage> Ornament(Node& parent);

/// A large white slab that stops the pointer.
Widget<Plate> Panel(Node& parent, const Tone& tone = Tones::Paper);
/// A small slab: a row of a list, a tile of a grid.
Widget<Plate> Card(Node& parent, const Tone& tone = Tones::Paper);
/// A pale well inside a panel.
Widget<Image> Tray(Node& parent);

/// A plate with a text on it.
struct LabelledPlate : BasicWidget<LabelledPlate, Plate> {
    Widget<Label> label;
};

/// The glossy heading of a panel or a screen.
LabelledPlate Ribbon(Node& parent, const Caption& caption, const Tone& tone = Tones::Special);
/// A small flat pill as wide as its text: "NEW", "x2", a rarity.
LabelledPlate Tag(Node& parent, const Caption& caption, const Tone& tone = Tones::Pink);
/// A dot with a white rim on its parent's upper right corner, which widens for a long count.
LabelledPlate Badge(Node& parent, const Caption& caption = Literal("!"), const Tone& tone = Tones::Danger);

/// Darkens everything behind it, and stops the pointer.
Widget<Image> Dimmer(Node& parent);
/// The backdrop of a full screen. It stops the pointer.
Widget<SeaBackdrop> Sea(Node& parent);

} // namespace Corvel::Kit
