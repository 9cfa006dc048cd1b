#include "ui/widgets/SaveFailureAlert.h"

#include "engine/data/Preferences.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Localization.h"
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

void SaveFailureAlert::Show(const std::string& reason) {
    if (_shown) {
        return;
    }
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
