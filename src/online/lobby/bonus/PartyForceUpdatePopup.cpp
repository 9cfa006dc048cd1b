#include "online/lobby/bonus/PartyForceUpdatePopup.h"

#include "engine/canvas/controls/Button.h"
#include "engine/platform/Links.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/offers/UpdateAvailablePopupConfig.h"

namespace Corvel {

std::string PartyForceUpdatePopup::GetStoreLink() {
    return FeatureManager::Exists() ? FeatureManager::Configuration().UpdateAvailablePopup.Config().StoreLink
                                    : std::string();
}

void PartyForceUpdatePopup::Initialize(const PartyForceUpdatePopupData& data) {
    SetFriendHasNewerVersion(data.FriendHasNewerVersion);
}

void PartyForceUpdatePopup::SetFriendHasNewerVersion(bool friendHasNewerVersion) {
    _updateButton->Owner().SetActive(friendHasNewerVersion);
    _noThanksButton->SetActive(friendHasNewerVersion);
    _closeButton->Owner().SetActive(!friendHasNewerVersion);
    if (_titleText) {
        _titleText->SetText(Localization::Translate(friendHasNewerVersion
                                                        ? "Multiplayer/pa_update_required_title"
                                                        : "Multiplayer/pa_friend_version_outdated_title"));
    }
    if (_messageText) {
        _messageText->SetText(Localization::Translate(friendHasNewerVersion
                                                          ? "Multiplayer/pa_update_required_body"
                                                          : "Multiplayer/pa_friend_version_outdated_body"));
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
    Links::Open(GetStoreLink());
}

} // namespace Corvel
