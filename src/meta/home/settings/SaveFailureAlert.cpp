#include "meta/home/settings/SaveFailureAlert.h"

#include "core/async/VandorTask.h"
#include "core/services/ServiceController.h"
#include "engine/data/Preferences.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Localization.h"
#include "flow/PlayInProgress.h"
#include "ui/framework/UIController.h"
#include "ui/widgets/ModalDialog.h"

namespace Corvel {

void SaveFailureAlert::OnServiceInitialize() {
    Preferences::SavingFailed().Subscribe(this, &SaveFailureAlert::Show);
    // A write may have failed before this service came.
    if (const auto failure = Preferences::SaveFailure()) {
        Show(*failure);
    }
}

void SaveFailureAlert::OnDispose() {
    Preferences::SavingFailed().Unsubscribe(this, &SaveFailureAlert::Show);
    // It outlives the scenes, but not the service: a game started again in its process tells once more.
    if (_shown) {
        _shown->Dismiss();
    }
}

bool SaveFailureAlert::CanTell() {
    const auto ui = ServiceController::TryGet<UIController>();
    return ui && ui->CurrentScreen() && !ui->IsOpeningAView() && !PlayInProgress::Now();
}

void SaveFailureAlert::Show(const std::string& reason) {
    if (_shown || _isWaiting) {
        return;
    }
    _isWaiting = true;
    ShowWhenFreeAsync(reason).Forget();
}

Task<> SaveFailureAlert::ShowWhenFreeAsync(std::string reason) {
    // Also before the first screen: a new player's first is their first match's, whose end is where this is told.
    co_await VandorTask::WaitUntil([] { return CanTell(); }, LifetimeToken());
    _isWaiting = false;
    // Saved since: nothing is lost, and nothing to tell. Otherwise the latest reason.
    const std::optional<std::string> failure = Preferences::SaveFailure();
    if (!failure) {
        co_return;
    }
    reason = *failure;
    // The reason last, for whoever has to find out what stands in the way.
    const std::string message =
        Localization::TranslateOr("save_failed_message",
                                  "Corvel cannot save your progress, so what you win now is lost when the game ends. "
                                  "Free some space on the disk that holds the save: the game keeps trying, and saves "
                                  "everything once it can.") +
        "\n\n" + reason;
    // Over every scene, and so past the loading of the next: a failed write comes as often as not while a scene loads,
    // and one that went with it would leave the player unwarned.
    _shown = ModalDialog::Build(
        Scenes::Persistent().Root(),
        {.Title = Localization::TranslateOr("save_failed_title", "Progress not saved"),
         .Message = message,
         .Choices = {{"Continue", Localization::TranslateOr("save_failed_continue", "Keep playing"), {}}}});
}

} // namespace Corvel
