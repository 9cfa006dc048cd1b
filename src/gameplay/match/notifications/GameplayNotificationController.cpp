/*
 * Shows and plays added views on request, and listens to each one's completion to hide them
 * together. A view that ends early stays visible until the others have ended.
 */
#include "gameplay/match/notifications/GameplayNotificationController.h"

#include <algorithm>
#include <ranges>

namespace Corvel {

void GameplayNotificationController::AddView(GameplayNotificationView& view) {
    _views.emplace_back(view);
    view.Controller = this;
    view.Completed.Subscribe(this, &GameplayNotificationController::OnViewCompleted);
}

void GameplayNotificationController::Enqueue(GameplayNotificationView& view) const {
    if (std::find(_views.begin(), _views.end(), &view) == _views.end()) {
        return;
    }
    view.Parent().SetAsLastSibling();
    view.Show();
    view.Play();
}

void GameplayNotificationController::OnViewCompleted() {
    // Views that stay on screen are left out of both steps: they are not hidden, and their playing
    // holds up nobody.
    auto passing = _views | std::views::filter([](const auto& view) { return view && !view->ShouldStayOnScreen(); });
    if (std::ranges::any_of(passing, [](const auto& view) { return view->IsPlaying(); })) {
        return;
    }
    for (const auto& view : passing) {
        view->Hide();
    }
}

} // namespace Corvel
