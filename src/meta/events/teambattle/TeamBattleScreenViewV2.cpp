/*
 * Fills the screen's pictures on opening and then picks what to show: the prize, the running race,
 * or the choice of a team, which leads to the race through a callback.
 */
#include "meta/events/teambattle/TeamBattleScreenViewV2.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/Image.h"
#include "engine/data/FormatText.h"
#include "meta/events/teambattle/TeamBattleChooseTeamPanelV2.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "meta/events/teambattle/TeamBattleMainPanelV2.h"
#include "meta/world/ProfileController.h"

namespace Corvel {

void TeamBattleScreenViewV2::FillPictures() const {
    const auto profiles = ServiceController::TryGet<ProfileController>();
    if (!profiles) {
        return;
    }
    const std::vector<Ref<Sprite>> pictures =
        profiles->GetRandomOpponentProfilePictures(static_cast<int>(_pictures.size()));
    // All or nothing: with 8 pictures for 10 images none is replaced, since the loop below would
    // read past the end of the shorter list.
    if (pictures.size() < _pictures.size()) {
        VandorLogger::LogWarning(FormatText("[{0}] Not enough profile pictures in the pool. [{1}/{2}]", TypeName(),
                                            pictures.size(), _pictures.size()),
                                 LogCategory::General);
        return;
    }
    for (std::size_t index = 0; index < _pictures.size(); ++index) {
        _pictures[index]->SetSprite(pictures[index]);
    }
}

void TeamBattleScreenViewV2::OnOpen() {
    FillPictures();
    const auto battle = ServiceController::Get<TeamBattleController>();
    // Tested before the team, so a prize to redeem is shown whether or not a team is set.
    if (TeamBattleController::Redeem) {
        _mainPanel->Show(battle->EndDate(), /*redeem=*/true);
        return;
    }
    if (TeamBattleController::JustPlayed || TeamBattleController::Team() != TeamBattleController::NoTeam) {
        _mainPanel->Show(battle->EndDate(), /*redeem=*/false);
        return;
    }
    _mainPanel->Hide();
    _chooseTeamPanel->Show([this] {
        // Looked up again because the callback runs later, when the service may no longer be
        // there.
        if (const auto controller = ServiceController::TryGet<TeamBattleController>()) {
            _mainPanel->Show(controller->EndDate(), /*redeem=*/false);
        }
    });
}

} // namespace Corvel
