#include "online/lobby/bonus/PartyForceUpdatePopup.h"

#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "meta/offers/UpdateWall.h"

namespace Corvel {

std::string PartyForceUpdatePopup::GetStoreLink() {
    return UpdateWall::UpdatePage({});
}

void PartyForceUpdatePopup::Initialize(const PartyForceUpdatePopupData& data) {
    SetFriendHasNewerVersion(data.FriendHasNewerVersion);
}

void PartyForceUpdatePopup::SetFriendHasNewerVersion(bool friendHasNewerVersion) {
    // A game installed from its package has no store page: the popup says how to update, and only closes.
    const bool offersThePage = friendHasNewerVersion && !GetStoreLink().empty();
    _updateButton->Owner().SetActive(offersThePage);
    _noThanksButton->SetActive(offersThePage);
    _closeButton->Owner().SetActive(!offersThePage);
    if (_titleText) {
        _titleText->SetText(Localization::Translate(friendHasNewerVersion
                                                        ? "Multiplayer/pa_update_required_title"
                                                        : "Multiplayer/pa_friend_version_outdated_title"));
    }
    if (_messageText) {
        const char* message = !friendHasNewerVersion ? "Multiplayer/pa_friend_version_outdated_body"
                              : offersThePage        ? "Multiplayer/pa_update_required_body"
                                                     : "Multiplayer/pa_update_required_body_no_page";
        _messageText->SetText(Localization::Translate(message));
    }
}

void PartyForceUpdatePopup::OnEnable() {
    UIPopupViewWith<PartyForceUpdatePopupData>::OnEnable();
    _updateButton->Clicked.Subscribe(this, &PartyForceUpdatePopup::OnUpdateClicked);
    _closeButton->Clicked.Subscribe(this, &PartyForceUpdatePopup::ClosePopup);
    _noThanksView->Clicked.Subscribe(this, &PartyForceUpdatePopup::ClosePopup);
}

void PartyForceUpdatePopup::OnDisable() {
    _updateButton->Clicked.Unsubscribe(this, &PartyForceUpdatePopup::OnUpdateClicked);
    _closeButton->Clicked.Unsubscribe(this, &PartyForceUpdatePopup::ClosePopup);
    _noThanksView->Clicked.Unsubscribe(this, &PartyForceUpdatePopup::ClosePopup);
    UIPopupViewWith<PartyForceUpdatePopupData>::OnDisable();
}

void PartyForceUpdatePopup::OnUpdateClicked() {
    // The popup stays, so that the player still knows why after coming back from the store.
    UpdateWall::OpenUpdatePage({});
}

} // namespace Corvel
