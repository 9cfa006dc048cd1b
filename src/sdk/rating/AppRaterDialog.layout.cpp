#include "sdk/rating/AppRaterDialog.h"

#include "engine/scene/Template.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"

#include <string>

namespace Corvel::Sdk {

using namespace Kit;

namespace {

/// Over the game's views, and under the modal dialogs of the system.
constexpr int SortingOrder = 29000;
constexpr float StarSize = 130.f;
constexpr float PopScale = 0.8f;
constexpr float PopSeconds = 0.25f;

} // namespace

Ref<AppRaterDialog> AppRaterDialog::Build(Node& parent) {
    Draft root(parent, "AppRater");
    auto& dialog = root->Add<AppRaterDialog>();
    const auto canvas = ScreenCanvas(root, "Canvas");
    canvas->SetSortingOrder(SortingOrder);

    const auto panel = Popup(canvas, "AppRater/Title", Tones::Reward);
    const auto content = Column(panel).Named("Content");
    dialog._question = Paragraph(content, "AppRater/Message").Named("Message");
    const auto stars = Row(content, 12.f).Named("Stars").Align(Anchor::Center);
    for (int star = 1; star <= StarCount; ++star) {
        const auto button = IconButton(stars, "Star" + std::to_string(star), "star", Tones::Paper, StarSize);
        Handle<UIButtonView>(button)->Click.Subscribe(&dialog, [&dialog, star] { dialog.Rate(star); });
        dialog._stars.emplace_back(button.icon.GetNode());
    }
    // Enter gives the most, as the row reads; Escape declines.
    PressOnEnter(*stars->Owner().Children().back());
    // In the panel: under it, the words fell on home's World switch.
    const auto decline = DeclineRow(panel, "AppRater/NotNow");
    Handle<Button>(decline)->Clicked.Subscribe(&dialog, [&dialog] { dialog.Decline(); });
    PressOnEscape(decline);
    dialog._decline = decline.GetNode();
    dialog._thanks = Paragraph(content, "AppRater/Thanks").Named("Thanks").Hidden();
    Tween::Scale(panel, 1.f, PopSeconds).From(PopScale).Ease(Ease::OutBack).Unscaled();
    return root.Wake(dialog);
}

} // namespace Corvel::Sdk
