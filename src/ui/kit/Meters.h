#pragma once

#include "ui/kit/Surfaces.h"

namespace Corvel::Kit {

/// What a widget stands on, which decides the colour of its empty parts.
enum class Ground { Color, Panel };

/// Its main component is the track.
struct MeterWidget : BasicWidget<MeterWidget, Image> {
    /// Set its fill amount. It starts empty.
    Widget<Image> fill;
    /// In the middle, and empty at first.
    Widget<Label> label;
};

/// Its main component is the dark pill.
struct PillWidget : BasicWidget<PillWidget, Image> {
    Widget<Image> icon;
    Widget<Label> label;
};

/// A progress bar, as wide as its column or its parent until it is given a width. Its fill is a `Plate`.
MeterWidget Bar(Node& parent, const Tone& tone = Tones::Go, Ground ground = Ground::Color, float height = 60.f);
/// A ring that fills clockwise from the top.
MeterWidget Ring(Node& parent, float diameter, const Tone& tone = Tones::Reward, Ground ground = Ground::Panel);
/// An icon on the left end of a dark pill with a value: a currency, a timer, a score.
PillWidget Pill(Node& parent, std::string_view art, const Caption& caption = {}, float height = 76.f);

/// An icon beside a text, with nothing behind them: a price or a reward. Its main component is the row.
struct AmountWidget : BasicWidget<AmountWidget, RectTransform> {
    Widget<Image> icon;
    Widget<Label> label;
};

AmountWidget Amount(Node& parent, std::string_view art, const Caption& caption = {}, float size = Theme::BodyText,
                    Ground ground = Ground::Color);

} // namespace Corvel::Kit
