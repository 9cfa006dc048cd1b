/*
 * Leaves at once or opens a confirmation popup, depending on how many active players the room
 * holds.
 */
#include "online/lobby/ready/LeavePartyQuestion.h"

#include "core/services/ServiceController.h"
#include "online/party/MultiplayerRoomService.h"
#include "ui/framework/UIController.h"
#include "ui/widgets/GenericConfirmationPopup.h"

namespace Corvel {

void AskBeforeLeavingTheParty(const Object& asker, CancellationToken token, Action leave) {
    const auto rooms = ServiceController::TryGet<MultiplayerRoomService>();
    const auto ui = ServiceController::TryGet<UIController>();
    // A missing service also leaves at once, so the player is not held in a party when the
    // question cannot be put.
    if (!rooms || rooms->ActivePlayersInRoom() < 2 || !ui) {
        leave();
        return;
    }
    GenericConfirmationPopupData data;
    data.Title = "Multiplayer/pa_leave_confirmation_title";
    data.Body = "Multiplayer/pa_leave_confirmation_body";
    // The roles are turned round: confirming means staying. Escape confirms and so passes true,
    // while pressing "Multiplayer/pa_leave" passes false, which runs leave.
    data.ConfirmText = "Multiplayer/pa_leave_cancel";
    data.CancelText = "Multiplayer/pa_leave";
    data.LocalizeText = true;
    data.EscapeConfirms = true;
    // The match plays on behind the question: the player keeps it in sight.
    data.ShowsLiveGame = true;
    // Bound to the asker's life, since leave may refer to it.
    data.ResultCallback = WhileAlive(&asker, [leave = std::move(leave)](bool stays) {
        if (!stays) {
            leave();
        }
    });
    ui->OpenPopup<GenericConfirmationPopup>(std::move(token), std::move(data), {.Origin = UINavigationOrigin::Neutral})
        .Forget();
}

} // namespace Corvel
