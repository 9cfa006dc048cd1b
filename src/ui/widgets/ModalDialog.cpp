#include "ui/widgets/ModalDialog.h"

#include "economy/display/RewardView.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

#include <algorithm>
#include <vector>

namespace Corvel {

using namespace Kit;

namespace {

/// Over the loading screens and an advertisement, whichever came first, and under the privacy notice.
constexpr int SortingOrder = 30800;
constexpr float PopScale = 0.8f;
constexpr float PopSeconds = 0.25f;

/// The choice that Escape answers: the first that closes the dialog, other than its main action; a lone choice is
/// both. A dialog whose every choice keeps it open, as the one that stops a version too old to play, has none.
const ModalChoice* WayOut(const std::vector<ModalChoice>& choices) {
    if (choices.size() == 1) {
        return choices.front().KeepsOpen ? nullptr : &choices.front();
    }
    for (std::size_t i = 0; i + 1 < choices.size(); ++i) {
        if (!choices[i].KeepsOpen) {
            return &choices[i];
        }
    }
    return nullptr;
}

/// The dialogs shown so far that may still stand; a destroyed one's handle tests false.
std::vector<Handle<ModalDialog>>& Shown() {
    static std::vector<Handle<ModalDialog>> dialogs;
    return dialogs;
}

} // namespace

Ref<ModalDialog> ModalDialog::Build(Node& parent, const ModalDialogSpec& spec) {
    Draft root(parent, "Dialog");
    auto& dialog = root->Add<ModalDialog>();
    const auto canvas = ScreenCanvas(root, "Canvas");
    canvas->SetSortingOrder(SortingOrder);

    const auto panel = Popup(canvas);
    // A title of two lines evens them out, so that no word or letter is left alone on the second.
    Paragraph(panel, Literal(spec.Title), Theme::HeadingText).Named("Title")->SetBalancedLines(true);
    if (!spec.Art.empty()) {
        Icon(Tray(panel).Height(260.f), spec.Art, 190.f);
    }
    // So does the message, whose last line would otherwise hold a word alone ("بلائے۔", "مجموعة.").
    Paragraph(panel, Literal(spec.Message), 46.f).Named("Message")->SetBalancedLines(true);
    // An address has no breaks to wrap at: it shrinks to the panel instead.
    Paragraph(panel, {}, Theme::SmallText).Named("Detail").Tint(Tones::Neutral.shade).Hidden();

    const auto buttons = Row(panel);
    const ModalChoice* wayOut = WayOut(spec.Choices);
    for (const ModalChoice& choice : spec.Choices) {
        const bool isMain = &choice == &spec.Choices.back();
        const Tone tone = isMain ? Tones::Go : Tones::Neutral;
        const auto button = TextButton(buttons, choice.Name, Literal(choice.Text), tone).Grow();
        // Each answer keeps to one line while it reads there, and takes a second rather than shrink past that ("U
        // yerda o‘ynash", "Retour à mon serveur" in half a row).
        button.label->SetWrapping(true);
        button.label->SetWrapsBelow(Theme::LeastText);
        button.label->SetBalancedLines(true);
        // Enter takes the main action and Escape the way out, as a desktop's dialogs do.
        if (isMain) {
            PressOnEnter(button);
        }
        if (&choice == wayOut) {
            PressOnEscape(button);
        }
        const Handle<UIButtonView> view = button;
        view->Click.Subscribe(&dialog, [&dialog, choice] { dialog.Choose(choice); });
    }
    Tween::Scale(panel, 1.f, PopSeconds).From(PopScale).Ease(Ease::OutBack).Unscaled();
    return root.Wake(dialog);
}

Handle<ModalDialog> ModalDialog::Show(const ModalDialogSpec& spec) {
    return Build(Scenes::Active().Root(), spec);
}

bool ModalDialog::AnyStands() {
    std::erase_if(Shown(), [](const Handle<ModalDialog>& dialog) { return !dialog; });
    return std::ranges::any_of(Shown(), [](const Handle<ModalDialog>& dialog) { return dialog->IsActiveAndEnabled(); });
}

void ModalDialog::OnEnable() {
    if (std::ranges::find(Shown(), Handle<ModalDialog>(*this)) == Shown().end()) {
        Shown().emplace_back(*this);
    }
}

void ModalDialog::Dismiss() const {
    Owner().SetActive(false);
    Destroy(Owner());
}

void ModalDialog::ShowDetail(const std::string& text) const {
    const Handle<Node> detail = Owner().Find("Canvas/Panel/Detail");
    if (!detail) {
        return;
    }
    detail->SetActive(!text.empty());
    detail->Get<Label>()->SetText(text);
}

void ModalDialog::Choose(const ModalChoice& choice) const {
    if (!choice.KeepsOpen) {
        Dismiss();
    }
    if (choice.OnChosen) {
        choice.OnChosen();
    }
}

} // namespace Corvel
