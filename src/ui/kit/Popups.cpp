/*
 * Builds a popup as a dimmer with a column panel over it, and the decline links that go with it.
 * The dimmer is made first so that it lies beneath the panel. Both kinds of popup take the same
 * path, and the plain one then adjusts the result.
 */
#include "ui/kit/Popups.h"

#include "ui/kit/Containers.h"
#include "ui/kit/Theme.h"

namespace Corvel::Kit {
namespace {

constexpr float PanelWidth = 880.f;
constexpr float RowGap = 40.f;
constexpr Insets PaddingUnderRibbon{60.f, 84.f, 60.f, 132.f};
constexpr Insets PlainPadding{60.f, 84.f, 60.f, 64.f};
constexpr float DeclineDrop = 140.f;

} // namespace

PopupFrame Popup(Node& parent, const Caption& title, const Tone& tone) {
    const auto dimmer = Dimmer(parent);
    const auto panel = Panel(parent).Width(PanelWidth).At(Anchor::Center);
    AsColumn(panel, RowGap, PaddingUnderRibbon);
    // The ribbon is a child of the column, but pinning it takes it out of the layout, so it uses
    // up no row.
    return {{*panel, panel.GetPlacement()}, dimmer, Ribbon(panel, title, tone).On(Anchor::Top, 0.f, -6.f)};
}

PopupFrame Popup(Node& parent) {
    PopupFrame popup = Popup(parent, {});
    popup.ribbon.Hidden();
    // The ribbon still exists, so the frame's fields stay valid. With it hidden, the top padding
    // drops from 132 to 64.
    return popup.Pad(PlainPadding);
}

WordsButton DeclineButton(Node& panel, const Caption& caption) {
    // The negative offset puts the link below the panel's edge, and the pin keeps it out of the
    // column's height.
    return LinkButton(panel, "Decline", caption).On(Anchor::Bottom, 0.f, -DeclineDrop);
}

WordsButton DeclineRow(Node& panel, const Caption& caption) {
    WordsButton words = LinkButton(panel, "Decline", caption);
    words.label.Tint(Theme::SoftInk);
    return words;
}

} // namespace Corvel::Kit
