/*
 * Builds the kit's text widgets from one another: Title and Paragraph start from Text, and Note
 * from Paragraph. A change to the sizing in Text therefore reaches all four.
 */
#include "ui/kit/Texts.h"

#include "ui/kit/Containers.h"

namespace Corvel::Kit {
namespace {

// A share of the asked size: a body text of 50 gets 17.5 as its lower bound.
constexpr float SmallestShrink = 0.35f;
constexpr float OutlineEm = 0.105f;
/// Outlines would close the gaps between letters.
constexpr float OutlineSpacingEm = 0.012f;
constexpr float OutlineDropEm = 0.035f;

} // namespace

void Caption::ShowOn(Label& label) const {
    // An empty caption goes to SetText although isTerm is true by default, so SetTerm gets no
    // empty term from here.
    if (isTerm && !text.empty()) {
        label.SetTerm(text);
    } else {
        label.SetText(text);
    }
}

Caption Literal(std::string text) {
    Caption caption(std::move(text));
    // The constructor leaves isTerm true; without this line a number such as "12" would be set as
    // a term.
    caption.isTerm = false;
    return caption;
}

Widget<Label> Title(Node& parent, const Caption& caption, float size) {
    auto title = Text(parent, caption, size).Named("Title").Tint(Colors::White);
    title->SetOutline(Theme::Ink, OutlineEm);
    title->SetCharacterSpacing(OutlineSpacingEm);
    title->SetShadow(Theme::Ink, {0.f, -OutlineDropEm});
    return title;
}

Widget<Label> Text(Node& parent, const Caption& caption, float size) {
    auto& label = Group(parent, "Text").Add<Label>();
    label.SetAutoSize(size * SmallestShrink, size);
    label.SetLeastSize(Theme::LeastText);
    label.SetColor(Theme::Ink);
    caption.ShowOn(label);
    return Widget<Label>(label);
}

Widget<Label> Paragraph(Node& parent, const Caption& caption, float size) {
    auto paragraph = Text(parent, caption, size);
    paragraph->SetWrapping(true);
    return paragraph;
}

Widget<Label> Note(Node& parent, const Caption& caption, float size) {
    return Paragraph(parent, caption, size).Named("Note").Tint(Theme::SoftInk);
}

} // namespace Corvel::Kit
