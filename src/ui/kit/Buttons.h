#pragma once

#include "engine/canvas/controls/Button.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Surfaces.h"

// A button's node has the name that it is given, which is how the driver finds it.
namespace Corvel::Kit {

enum class ButtonSize { Small, Medium, Large };

/// A button on a plate, which greys while it is not interactable.
struct PlateButton : BasicWidget<PlateButton, Button> {
    Widget<Plate> plate;
    /// A row on the face that holds the icon and the label; add more to it as needed.
    Widget<> content;
    /// Whichever of these two the button was built without is inactive.
    Widget<Image> icon;
    Widget<Label> label;

    /// Shows a sprite before the label.
    PlateButton WithIcon(std::string_view art);
};

/// Only words, for the way out of an offer.
struct WordsButton : BasicWidget<WordsButton, Button> {
    Widget<Label> label;
};

PlateButton TextButton(Node& parent, std::string name, const Caption& caption, const Tone& tone = Tones::Go,
                       ButtonSize size = ButtonSize::Medium);
/// A square button with a coloured icon.
PlateButton IconButton(Node& parent, std::string name, std::string_view art, const Tone& tone = Tones::Neutral,
                       float size = 140.f);
/// A square button with one of the white signs.
PlateButton SymbolButton(Node& parent, std::string name, std::string_view art, const Tone& tone = Tones::Neutral,
                         float size = Theme::TouchTarget);
/// Named "Close", on its parent's upper right corner; Escape presses it whenever a click could.
PlateButton CloseButton(Node& parent);
/// Lets Enter, or a pad's A, press it whenever a click could: for the one main action of a screen.
void PressOnEnter(Node& button);
/// On a press area that covers the screen: the keys' ring shows it around `words`, which say what the press does, and
/// those words name Enter or the pad's A once the keys or a pad were used.
void RingAroundWords(Node& area, Node& words);
/// Lets Escape, or a pad's B, press it whenever a click could: for the way out of a popup that has no cross.
void PressOnEscape(Node& button);
/// Escape presses it only where no cross, back arrow or panel on screen would take the key.
void PressOnEscapeWhenNothingElseDoes(Node& button);
/// Named "Back", in its parent's upper left corner; Escape presses it whenever a click could.
PlateButton BackButton(Node& parent);
/// Pale, for use over a dimmer; tint its label for use on a panel.
WordsButton LinkButton(Node& parent, std::string name, const Caption& caption);

/// Makes any node a button: a card, an icon, or an empty group as an unseen area.
Widget<Button> AsButton(Node& node);
/// Gives a button or a toggle what all of the game's have: a hit area that a finger can find, and press feedback.
void MakePressable(Selectable& control);

} // namespace Corvel::Kit
