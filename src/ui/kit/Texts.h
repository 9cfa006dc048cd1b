#pragma once

#include "engine/text/Label.h"
#include "ui/kit/Theme.h"
#include "ui/kit/Widget.h"

#include <string>

// Texts shrink to fit and never clip. They fill their parent until they are placed.
namespace Corvel::Kit {

/// What a text says. A plain string is a term of the string tables; an empty one leaves the text to the view's code.
struct Caption {
    std::string text;
    bool isTerm = true;

    Caption() = default;
    Caption(const char* term) : text(term) {}
    Caption(std::string term) : text(std::move(term)) {}

    void ShowOn(Label& label) const;
};

/// A caption that is not translated: a number, a sign, a name.
Caption Literal(std::string text);

/// White with an ink outline, for use over colour.
Widget<Label> Title(Node& parent, const Caption& caption = {}, float size = Theme::HeadingText);
/// Plain ink, for use on a panel.
Widget<Label> Text(Node& parent, const Caption& caption = {}, float size = Theme::BodyText);
/// Plain ink that wraps into lines.
Widget<Label> Paragraph(Node& parent, const Caption& caption = {}, float size = Theme::BodyText);
/// Smaller and paler, and it wraps: a hint or a detail on a panel.
Widget<Label> Note(Node& parent, const Caption& caption = {}, float size = Theme::SmallText);

} // namespace Corvel::Kit
