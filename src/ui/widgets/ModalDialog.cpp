#include "ui/widgets/ModalDialog.h"

#include "economy/display/RewardView.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

/// Over the loading screens and an advertisement, whichever came first, and under the privacy notice.
constexpr int SortingOrder = 30800;
constexpr float PopScale = 0.8f;
constexpr float PopSeconds = 0.25f;

} // namespace

Ref<ModalDialog> ModalDialog::Build(Node& parent, const ModalDialogSpec& spec) {
    Draft root(parent, "Dialog");
    auto& dialog = root->Add<ModalDialog>();
    const auto canvas = ScreenCanvas(root, "Canvas");
    canvas->SetSortingOrder(SortingOrder);

    const auto panel = Popup(canvas);
    Paragraph(panel, Literal(spec.Title), Theme::HeadingText).Named("Title");
    if (!spec.Art.empty()) {
        Icon(Tray(panel).Height(260.f), spec.Art, 190.f);
    }
    Paragraph(panel, Literal(spec.Message), 46.f).Named("Message");
    // An address has no breaks to wrap at: it shrinks to the panel instead.
    Paragraph(panel, {}, Theme::SmallText).Named("Detail").Tint(Tones::Neutral.shade).Hidden();

    const auto buttons = Row(panel);
    for (const ModalChoice& choice : spec.Choices) {
        const bool isMain = &choice == &spec.Choices.back();
        const Tone tone = isMain ? Tones::Go : Tones::Neutral;
        const auto button = TextButton(buttons, choice.Name, Literal(choice.Text), tone).Grow();
        // Enter takes the main action and Escape the first other one, as a desktop's dialogs do.
        if (isMain) {
            PressOnEnter(button);
        } else if (&choice == &spec.Choices.front()) {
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
