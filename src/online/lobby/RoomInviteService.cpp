#include "online/lobby/RoomInviteService.h"

#include "core/services/ServiceController.h"
#include "online/lobby/bonus/PartyForceUpdatePopup.h"
#include "ui/framework/UIController.h"

namespace Corvel {

void RoomInviteService::ShowIncompatiblePopup() {
    const auto ui = ServiceController::TryGet<UIController>();
    if (!ui) {
        return;
    }
    ui->OpenPopup<PartyForceUpdatePopup>({}, PartyForceUpdatePopupData(/*friendHasNewerVersion=*/false),
                                         {.Origin = UINavigationOrigin::Neutral})
        .Forget();
}

} // namespace Corvel
