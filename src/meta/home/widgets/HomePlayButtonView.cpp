/*
 * Builds the play button and passes its clicks on to the home screen that is current at that
 * moment, so the button itself keeps no reference to the screen.
 */
#include "meta/home/widgets/HomePlayButtonView.h"

#include "appservices/haptics/HapticGroups.h"
#include "core/services/ServiceController.h"
#include "economy/display/RewardView.h"
#include "meta/home/HomeScreenView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<HomePlayButtonView> HomePlayButtonView::Build(Node& parent) {
    const auto button =
        TextButton(parent, "Play", "Home/Play", Tones::Go, ButtonSize::Large).On(Anchor::Center).Shine();
    PressOnEnter(button);
    auto& view = button.Add<HomePlayButtonView>();
    const Handle<UIButtonView> press = button;
    press->SetHapticGroup(HapticGroups::UiCtaClick);
    press->Click.Subscribe(&view, &HomePlayButtonView::OnPlayButtonClicked);
    return view;
}

void HomePlayButtonView::OnPlayButtonClicked() const {
    // Looked up on every click; when the current screen is not a HomeScreenView, the click is
    // dropped.
    if (const auto home = ServiceController::Get<UIController>()->TryGetCurrentScreen<HomeScreenView>()) {
        home->OnPlayButtonClicked();
    }
}

} // namespace Corvel
