#include "journeys/ChestReveal.h"

#include "chests/popup/PowersChestPopupView.h"
#include "core/services/ServiceController.h"
#include "drive/Driver.h"
#include "ui/framework/UIController.h"

#include <gtest/gtest.h>

namespace Corvel {

namespace {

Handle<PowersChestPopupView> Chest() {
    return ServiceController::Get<UIController>()->TryGetOpenPopup<PowersChestPopupView>();
}

bool Shows(const Driver& game, std::string_view path) {
    return game.Ui().Dump().find(path) != std::string::npos;
}

} // namespace

void LeaveSkinReveal(Driver& game) {
    ASSERT_TRUE(game.WaitUntil([] { return Chest() && Chest()->CanTap(); }, 5.f)) << "no chest stands over the screen";
    // The popup's own opening takes no taps; then one tap opens the chest and the next skips to its flash.
    game.Wait(0.5f);
    for (int frame = 0; !Shows(game, "Buttons/Continue"); ++frame) {
        ASSERT_LT(frame, 100) << "the chest never showed its skin";
        if (Chest() && Chest()->CanTap()) {
            game.Tap(Vector2{270.f, 480.f});
        }
        game.Wait(0.1f);
    }
    game.Wait(0.5f);
    game.Tap("Buttons/Continue");
    // Until it has faded away, the popup still stands in front of the screen, and its closing holds the input.
    ASSERT_TRUE(game.WaitUntil(
        [&game] {
            return !Chest() && !Shows(game, "UI/Popups/PowersChest") &&
                   !ServiceController::Get<UIController>()->IsInputBlocked();
        },
        5.f));
}

} // namespace Corvel
