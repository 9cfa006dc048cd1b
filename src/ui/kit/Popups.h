#pragma once

#include "ui/kit/Buttons.h"

namespace Corvel::Kit {

/// The panel of a popup. It is a column as high as what is built into it, in the middle of the screen.
struct PopupFrame : BasicWidget<PopupFrame, Plate> {
    Widget<Image> dimmer;
    /// Inactive when the popup has no title.
    LabelledPlate ribbon;
};

/// A dimmer over `parent`, and on it a panel under a ribbon. Add a `CloseButton` or a `DeclineButton` to the panel.
PopupFrame Popup(Node& parent, const Caption& title, const Tone& tone = Tones::Special);
/// The same without a ribbon.
PopupFrame Popup(Node& parent);

/// Named "Decline": words under a popup's panel.
WordsButton DeclineButton(Node& panel, const Caption& caption);
/// Named "Decline": words in ink as the panel's last row, for a panel so tall that words under it would fall on the
/// screen's own buttons behind the dimmer.
WordsButton DeclineRow(Node& panel, const Caption& caption);

} // namespace Corvel::Kit
